// libFuzzer target: a chat answer's bytes through the line splitter, each "data: " line through the
// streamed piece reader, and the whole through the whole-answer reader.

#include "devtools/chat/ChatResponse.h"
#include "devtools/chat/DeepSeek.h"
#include "engine/services/HttpClient.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    engine::services::HttpLineSplitter splitter(4096);
    std::vector<std::string> lines;
    // Fed in two parts, so that a line split across reads is met too.
    const bool fits =
        splitter.Feed(bytes.substr(0, size / 2), lines) && splitter.Feed(bytes.substr(size / 2), lines);
    std::string last;
    if (fits && splitter.Finish(last))
        lines.push_back(last);
    for (const std::string& line : lines) {
        if (line.rfind("data: ", 0) != 0)
            continue;
        try {
            DeepSeek::StreamResponse::Parse(std::string_view(line).substr(6));
        } catch (const std::runtime_error&) {
        }
    }
    ChatResponse::Parse(bytes);
    return 0;
}
