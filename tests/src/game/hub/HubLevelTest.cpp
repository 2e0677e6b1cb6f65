// The shipped hub level: committed in the stored format, every kind it holds has a template, and each
// building tells its "near "/"exit " pair once, with a key the flow knows.

#include "src/game/hub/HubLevel.h"
#include "Vesk.LD.Runtime/model/UnitSettings.h"
#include "game/gadgets/GadgetTemplates.h"
#include "game/hub/WorldBaseGameFlow.h"
#include "support/EngineTest.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace {

std::string ReadFileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class HubLevelTest : public engine::testing::EngineTest {};

TEST_F(HubLevelTest, TheShippedLevelIsCommittedInTheStoredFormat) {
    const std::filesystem::path file = std::filesystem::path(ZURI_SOURCE_DIR) / hub_level::kFile;
    const std::string bytes = hub_level::Build().WriteFile();
    if (const char* write = std::getenv("ZURI_WRITE_LEVELS"); write && std::string(write) == "1")
        std::ofstream(file, std::ios::binary) << bytes;
    EXPECT_EQ(ReadFileText(file), bytes) << hub_level::kFile << " (ZURI_WRITE_LEVELS=1 writes it)";
    auto again = LevelData::ReadFile(bytes, hub_level::kFile);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->WriteFile(), bytes);

    GadgetTemplates::Install();
    UnitSettings::InitSingleton();
    std::set<UnitType> kinds;
    for (const UnitData& record : again->unitDataList)
        kinds.insert(record.type);
    for (UnitType kind : kinds)
        EXPECT_TRUE(UnitSettings::GetPrefab(kind)) << static_cast<int>(kind);
}

TEST_F(HubLevelTest, EveryBuildingOfTheTableIsThereOnce) {
    std::set<std::string> keys;
    for (const auto& [key, x] : hub_level::Buildings()) {
        EXPECT_TRUE(keys.insert(key).second) << key;
        EXPECT_TRUE(WorldBaseGameFlow::BuildingToDialog().count(key)) << key;
    }
    EXPECT_EQ(keys.size(), WorldBaseGameFlow::BuildingToDialog().size());
}

} // namespace
