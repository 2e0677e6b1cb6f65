// The shipped hub level: committed in the stored format, every kind it holds has a template, and each
// building tells its "near "/"exit " pair once, with a key the flow knows.

#include "src/game/hub/HubLevel.h"
#include "Drumel.Common/GameLauncher.h"
#include "Vesk.LD.Runtime/model/UnitSettings.h"
#include "engine/core/ContentCheck.h"
#include "game/flow/level/LevelSceneTable.h"
#include "game/gadgets/GadgetTemplates.h"
#include "game/hub/WorldBaseBuilding.h"
#include "game/hub/WorldBaseGameFlow.h"
#include "support/EngineTest.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace {

// Binary mode keeps line ends as they are, which the byte comparison with WriteFile needs. A file
// that cannot be opened reads as empty text, so the comparison fails instead of the read.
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
    // Only the value "1" writes. The write comes before the comparison, and the temporary stream
    // is closed at the end of the statement, so the read below sees the new bytes.
    if (const char* write = std::getenv("ZURI_WRITE_LEVELS"); write && std::string(write) == "1")
        std::ofstream(file, std::ios::binary) << bytes;
    EXPECT_EQ(ReadFileText(file), bytes) << hub_level::kFile << " (ZURI_WRITE_LEVELS=1 writes it)";
    auto again = LevelData::ReadFile(bytes, hub_level::kFile);
    ASSERT_TRUE(again);
    // Reading and writing again must give the same bytes, so nothing stored is lost or reordered
    // on the way through LevelData.
    EXPECT_EQ(again->WriteFile(), bytes);

    GadgetTemplates::Install();
    UnitSettings::InitSingleton();
    // A set, so each kind is looked up once: the eleven buildings add 22 units but only two kinds.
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
    // The loop shows that the table's keys are distinct and known to the flow. With equal sizes as
    // well, the flow cannot know a building that the table lacks.
    EXPECT_EQ(keys.size(), WorldBaseGameFlow::BuildingToDialog().size());
}

TEST_F(HubLevelTest, TheContentCheckNamesABuildingKeyTwiceAnUnpairedExitAndAnUnknownKey) {
    // The untouched level must pass first, so that the problems found later come from the edits.
    engine::ContentReport clean;
    WorldBaseGameFlow::CheckBuildings(hub_level::Build(), "hub", clean);
    EXPECT_TRUE(clean.problems().empty()) << (clean.Lines().empty() ? "" : clean.Lines()[0]);

    LevelData level = hub_level::Build();
    int changed = 0;
    for (UnitData& record : level.unitDataList) {
        if (record.type != UnitType::SceneEventTrigger)
            continue;
        // A reference into the record, so the edits change the level itself. W02's unit takes
        // W01's enter key, the TV keeps its enter key but gets a foreign exit, and W05 is renamed
        // on both sides, which leaves it paired but unknown.
        auto& strings = *record.stringDict;
        if (strings["enter event key"] == "near W02")
            strings["enter event key"] = "near W01", ++changed;
        else if (strings["enter event key"] == "near tv")
            strings["exit event key"] = "exit television", ++changed;
        else if (strings["enter event key"] == "near W05")
            strings["enter event key"] = "near W06", strings["exit event key"] = "exit W06", ++changed;
    }
    // Guards the test's own setup: if a key in the table is renamed, an edit would silently not
    // happen.
    ASSERT_EQ(changed, 3);
    engine::ContentReport broken;
    WorldBaseGameFlow::CheckBuildings(level, "hub", broken);
    const std::vector<std::string> lines = broken.Lines();
    // The moved W02 unit also keeps its old exit, so it is unpaired as well as a second W01.
    EXPECT_EQ(lines.size(), 4u);
    // Together with the count of four this is the full list, so an extra problem fails the test as
    // well.
    for (const char* expected : {"\"tv\" has no exit event \"exit tv\"", "\"W01\" has no exit event",
                                 "\"W01\" is used twice", "\"W06\" has no prompt"})
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find(expected) != std::string::npos;
        })) << expected;
}

TEST_F(HubLevelTest, TheContentCheckNamesTheSceneFileForABadAnchor) {
    const std::filesystem::path shipped =
        std::filesystem::path(ZURI_SOURCE_DIR) / "content/levels/Hub/Base/scene.json";
    engine::ContentReport clean;
    WorldBaseGameFlow::CheckAnchors(hub_level::Build(), shipped, clean);
    EXPECT_TRUE(clean.problems().empty()) << (clean.Lines().empty() ? "" : clean.Lines()[0]);

    const std::string text = ReadFileText(shipped);
    struct Case {
        std::string from, to;
        const char* problem;
    };
    // The number in a message is the entry's place in "hub", counted from 0: "W02" is the eighth
    // building, so hub[7]. The search takes the first match, which for the size [3, 0.5] has to be
    // entry 2. The last case puts an empty "hub" in front and leaves the old list under "x", so
    // the file is still valid JSON but the buildings have lost their anchors.
    const Case cases[] = {
        // A building key twice.
        {"\"building\": \"W02\"", "\"building\": \"W01\"",
         "hub[7].building: the building key \"W01\" is used twice"},
        {"\"building\": \"tv\"", "\"building\": \"television\"",
         "hub[3].building: no building \"television\""},
        {"\"at\": [100.5, 45]", "\"at\": [100.5]", "hub[6].at: expected two numbers"},
        {"\"size\": [3, 0.5]", "\"size\": [3, 0]", "hub[2].size: expected numbers above 0"},
        // A building of the level without its anchor.
        {",\n    {\"building\": \"W05\", \"at\": [120.5, 45], \"size\": [3, 4]}", "",
         "hub: the building \"W05\" has no anchor"},
        {"\"hub\": [", "\"hubs\": 1, \"hub\": [], \"x\": [", "the building \"W01\" has no anchor"},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.problem);
        const size_t at = text.find(c.from);
        ASSERT_NE(at, std::string::npos) << c.from;
        // Each case starts from the shipped text, so the damages do not add up.
        std::string broken = text;
        broken.replace(at, c.from.size(), c.to);
        // A numbered folder for each case lets the file keep the name scene.json without
        // overwriting the one before.
        const std::filesystem::path file = dataDir() / std::to_string(++index) / "scene.json";
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << broken;
        engine::ContentReport report;
        WorldBaseGameFlow::CheckAnchors(hub_level::Build(), file, report);
        const std::vector<std::string> lines = report.Lines();
        // Stops here when nothing was reported, since the next line reads the first entry.
        ASSERT_FALSE(lines.empty());
        EXPECT_NE(lines[0].find(file.string()), std::string::npos) << lines[0];
        // One damage can give several problems, as the empty "hub" does, so the expected one may
        // stand on any line.
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find(c.problem) != std::string::npos;
        })) << lines[0];
    }
}

} // namespace

namespace {

class HubFlowFieldTest : public engine::testing::EngineTest {};

TEST_F(HubFlowFieldTest, ANamedFlowIsMadeInsteadOfTheBaseAndAnUnknownOneLeavesTheSceneOut) {
    // The scan refuses a flow type it does not know, so the hub's own flow has to be registered
    // before it.
    WorldBaseGameFlow::Register();
    const std::filesystem::path root = dataDir() / "levels";
    // Writes a level folder with the same built level each time, so only the settings can make one
    // scene pass and another fail.
    const auto add = [&](const std::string& level, const std::string& settings) {
        const std::filesystem::path folder = root / "Hub" / level;
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "main.zlv", std::ios::binary) << hub_level::Build().WriteFile();
        std::ofstream(folder / "scene.json", std::ios::binary) << settings;
    };
    std::ifstream shipped(std::filesystem::path(ZURI_SOURCE_DIR) / "content/levels/Hub/Base/scene.json");
    std::stringstream settings;
    settings << shipped.rdbuf();
    add("Base", settings.str());
    add("Odd", R"({"scene": "Odd Hub", "flow": "NoSuchFlow"})");
    const LevelSceneTable::Scan scan = LevelSceneTable::ScanFolder(root);
    // The bad scene is reported and left out, and the good one beside it is still found.
    ASSERT_EQ(scan.scenes.size(), 1u);
    EXPECT_EQ(scan.scenes[0].settings.flow, "WorldBaseGameFlow");
    ASSERT_EQ(scan.errors.size(), 1u);
    EXPECT_NE(scan.errors[0].find("flow: no flow type \"NoSuchFlow\""), std::string::npos) << scan.errors[0];

    LevelSceneTable::Register(scan.scenes[0]);
    LoadSceneNow("World Base");
    // A few frames for the flow to start and set up the hub before its objects are looked for.
    StepFrames(4);
    EXPECT_NE(engine::GameObject::FindObjectOfType<WorldBaseGameFlow>(), nullptr);
    EXPECT_EQ(GameLauncher::GameMode, GameMode::WorldBase);
    EXPECT_EQ(LevelContainerFlow::LevelKey, "Nest");
    // The shipped hub has no scene-loading building area.
    EXPECT_EQ(engine::GameObject::FindObjectOfType<WorldBaseBuilding>(true), nullptr);
    // The looks stand where the scene's anchors put them.
    auto* door = engine::GameObject::Find("Entrance W03");
    ASSERT_NE(door, nullptr);
    // The door is placed by its centre while the anchor gives its foot: a height of 4 standing on
    // y 45 puts the centre at 47. The x is W03's button cell, 110, plus half a cell.
    EXPECT_EQ(door->transform()->position(), engine::Vector3(110.5f, 47, 1));
    EXPECT_EQ(door->transform()->localScale(), engine::Vector3(3, 4, 1));
    auto* wardrobe = engine::GameObject::Find("Toast Wardrobe");
    ASSERT_NE(wardrobe, nullptr);
    // The toast's wardrobe has its button in cell 46, and half a cell more gives 46.5.
    EXPECT_EQ(wardrobe->transform()->position(), engine::Vector3(46.5f, 46.5f, 1));
}

} // namespace
