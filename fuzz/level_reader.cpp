// libFuzzer target: the level file reader (save library and record reader) on arbitrary bytes. A
// level that reads must write back to bytes that read to the same bytes again, and must be the level
// the save library's document gives for the same bytes (the reader decodes most files straight from
// their text), with the same draws of the random sequence for uids a file lacks or repeats; a
// timestamp read from the file's head alone must be the one the whole read gives.

#include "fuzz/FuzzEngine.h"

#include "Vesk.LD.Runtime/model/LevelData.h"
#include "engine/math/Random.h"
#include "engine/save/SaveFile.h"
#include "engine/save/SaveReadError.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

namespace {

// The document's reading of the bytes, as the level reader took them before it decoded text.
std::optional<LevelData> ThroughTheDocument(std::string_view bytes) {
    try {
        const auto file = engine::save::SaveFile::FromBytes(bytes, engine::save::SaveSettings::Raw("fuzz"));
        if (file.TagOf("LevelData") != engine::save::SaveRecord<LevelData>::tag)
            return std::nullopt;
        return file.Load<std::optional<LevelData>>("LevelData", std::nullopt);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Engine();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    engine::Random::InitState(7);
    const auto level = LevelData::ReadFile(bytes, "fuzz input");
    engine::Random::InitState(7);
    const std::optional<LevelData> document = ThroughTheDocument(bytes);
    if ((level != nullptr) != document.has_value())
        std::abort();
    const std::optional<int32_t> stamp = LevelData::ReadTimestamp(bytes);
    if (!level)
        return 0;
    if (stamp && *stamp != level->timestamp)
        std::abort();
    const std::string written = level->WriteFile();
    // A file without a timestamp takes the clock's, which may have moved on between the two reads.
    LevelData expected(*document);
    expected.timestamp = level->timestamp;
    if (expected.WriteFile() != written)
        std::abort();
    const auto again = LevelData::ReadFile(written, "fuzz rewrite");
    if (!again || again->WriteFile() != written)
        std::abort();
    return 0;
}
