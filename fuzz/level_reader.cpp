// libFuzzer target: the level file reader (save library and record reader) on arbitrary bytes. A
// level that reads must write back to bytes that read to the same bytes again, and a timestamp read
// from the file's head alone must be the one the whole read gives.

#include "fuzz/FuzzEngine.h"

#include "Vesk.LD.Runtime/model/LevelData.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Engine();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto level = LevelData::ReadFile(bytes, "fuzz input");
    const std::optional<int32_t> stamp = LevelData::ReadTimestamp(bytes);
    if (!level)
        return 0;
    if (stamp && *stamp != level->timestamp)
        std::abort();
    const std::string written = level->WriteFile();
    const auto again = LevelData::ReadFile(written, "fuzz rewrite");
    if (!again || again->WriteFile() != written)
        std::abort();
    return 0;
}
