// libFuzzer target: the terms table reader on arbitrary bytes, through the file it reads.

#include "fuzz/FuzzEngine.h"

#include "engine/text/Localization.h"

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <unistd.h>

// Writes the input to a per-process file, loads it as the terms table, then looks up one key and
// switches through each language the table lists.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Engine();
    static const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("zuri-fuzz-terms-" + std::to_string(getpid()) + ".json");
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    // The inner block has closed the stream by now, so the reader finds the whole input flushed.
    engine::Localization::Initialize(file);
    std::string text;
    engine::Localization::TryTranslate("Menu/Play", text);
    for (const std::string& language : engine::Localization::Languages())
        engine::Localization::SetLanguage(language);
    return 0;
}
