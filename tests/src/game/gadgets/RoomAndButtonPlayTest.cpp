// The shipped rooms-and-buttons level: committed in the stored format, the same bytes when saved
// again, and every record built by its kind's template when the level model loads it.

#include "Vesk.LD.Runtime/model/LevelData.h"
#include "Vesk.LD.Runtime/model/UnitSettings.h"
#include "game/gadgets/GadgetTemplates.h"
#include "src/game/gadgets/RoomsLevel.h"
#include "support/EngineTest.h"

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace {

std::string ReadFileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class RoomAndButtonPlay : public engine::testing::EngineTest {};

TEST_F(RoomAndButtonPlay, TheShippedLevelIsCommittedInTheStoredFormat) {
    const std::filesystem::path file = std::filesystem::path(ZURI_SOURCE_DIR) / rooms_level::kFile;
    const std::string bytes = rooms_level::Build().WriteFile();
    if (const char* write = std::getenv("ZURI_WRITE_LEVELS"); write && std::string(write) == "1")
        std::ofstream(file, std::ios::binary) << bytes;
    EXPECT_EQ(ReadFileText(file), bytes) << rooms_level::kFile << " (ZURI_WRITE_LEVELS=1 writes it)";
    auto again = LevelData::ReadFile(bytes, rooms_level::kFile);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->WriteFile(), bytes);

    // Every kind it holds has a template of the catalogue.
    GadgetTemplates::Install();
    UnitSettings::InitSingleton();
    std::set<UnitType> kinds;
    for (const UnitData& record : again->unitDataList)
        kinds.insert(record.type);
    for (UnitType kind : kinds)
        EXPECT_TRUE(UnitSettings::GetPrefab(kind)) << static_cast<int>(kind);
}

} // namespace
