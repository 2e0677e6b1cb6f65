// libFuzzer target: the level file reader (save library and record reader) on arbitrary bytes. A
// level that reads must write back to bytes that read to the same bytes again.

#include "fuzz/FuzzEngine.h"

#include "Vesk.LD.Runtime/model/LevelData.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Engine();
    const auto level =
        LevelData::ReadFile(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz input");
    if (!level)
        return 0;
    const std::string written = level->WriteFile();
    const auto again = LevelData::ReadFile(written, "fuzz rewrite");
    if (!again || again->WriteFile() != written)
        std::abort();
    return 0;
}
