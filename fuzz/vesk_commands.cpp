// libFuzzer target: a chat answer's text through the tag scanner and the git argument check, which
// decide what would run; nothing is run.

#include "DrumelRunTime/GitUtil.h"
#include "devtools/Vesky.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto tags = Vesky::FindTags(text);
    for (const Vesky::Tag& tag : tags)
        if (tag.begin < tag.lineBegin || tag.end > tag.lineEnd || tag.lineEnd > text.size() ||
            text.find('\n', tag.begin) < tag.end)
            std::abort();
    const std::string rest = Vesky::RemoveTags(text);
    if (rest.size() > text.size())
        std::abort();
    const auto words = GitUtil::SplitArguments(rest);
    if (!Vesky::RefusedGitArgument(words) && !words.empty() && !words.front().empty() &&
        words.front()[0] == '-')
        std::abort();
    return 0;
}
