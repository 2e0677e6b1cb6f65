// The snake game's level scene: its level file as the model writes it, its shipped scene.json in the
// mini-games' folder, and the fields its component refuses (the scene is then left out, one error
// naming file and field).

#include "game/flow/level/LevelSceneTable.h"
#include "game/hub/minigames/MiniGames.h"
#include "game/hub/minigames/snake/SnakeCatScene.h"
#include "src/game/hub/minigames/snake/SnakeLevel.h"
#include "support/EngineTest.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Takes the snake scene through three stages, each starting from the committed files under
// ZURI_SOURCE_DIR. The level built in code is compared with the stored bytes, the shipped folder
// is read by LevelSceneTable and the settings reader, and spoiled copies of the data have to be
// refused. The spoiled copies go through the component's own check first and then, as a whole
// folder under dataDir(), through the table's scan. A file that can't be opened reads as empty
// text here, so a missing level shows up as a failed comparison.
std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class SnakeSceneTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        MiniGames::Register();
    }
    static engine::save::Json Shipped() {
        const auto text = ReadText(std::filesystem::path(ZURI_SOURCE_DIR) /
                                   "content/levels/MiniGames/Zuri Snake/scene.json");
        // Parsed afresh on every call, so a patch made for one case can't reach the next. Only the
        // component's object is returned, without the scene's own keys such as "scene".
        return engine::save::Json::parse(text)["components"][0];
    }
};

TEST_F(SnakeSceneTest, TheLevelIsCommittedInTheStoredFormat) {
    const std::filesystem::path file = std::filesystem::path(ZURI_SOURCE_DIR) / snake_level::kFile;
    const std::string bytes = snake_level::Build().WriteFile();
    // Only the exact value "1" writes. The comparison below then reads back what this run has just
    // written.
    if (const char* write = std::getenv("ZURI_WRITE_LEVELS"); write && std::string(write) == "1") {
        std::filesystem::create_directories(file.parent_path());
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before ReadText opens the same file.
        std::ofstream(file, std::ios::binary) << bytes;
    }
    EXPECT_EQ(ReadText(file), bytes) << snake_level::kFile << " (ZURI_WRITE_LEVELS=1 writes it)";
    auto again = LevelData::ReadFile(bytes, snake_level::kFile);
    ASSERT_TRUE(again);
    // Reading and writing again must give the same bytes, so the reader drops nothing that the
    // writer stores.
    EXPECT_EQ(again->WriteFile(), bytes);
}

TEST_F(SnakeSceneTest, TheShippedSceneIsTheCabinetsAndItsFieldsRead) {
    std::string error;
    std::vector<std::string> warnings;
    const auto source = LevelSceneTable::ReadSource(
        std::filesystem::path(ZURI_SOURCE_DIR) / snake_level::kFile, error, warnings);
    ASSERT_TRUE(source) << error;
    EXPECT_TRUE(warnings.empty());
    EXPECT_EQ(LevelSceneTable::ScenePath(*source), "Assets/Scenes/_Mini Games/Zuri Snake.scene");
    EXPECT_FALSE(source->settings.playBGM);
    EXPECT_FALSE(source->settings.playNextLevelOnSkip);
    const SnakeCatSettings settings = SnakeCatSettings::Read(MiniGameFields(Shipped()));
    EXPECT_EQ(settings.frame.miniGameKey, "SnakeCat");
    EXPECT_EQ(settings.gridSize, 9);
    // Cells count from 0, so with a grid of 9 the valid ones are 0 to 8 and {4, 4} is the middle.
    EXPECT_EQ(settings.headStartPos, (engine::Vector2Int{4, 4}));
}

TEST_F(SnakeSceneTest, BadFieldsAreRefusedByName) {
    struct Case {
        const char* patch;
        const char* field;
    };
    const Case cases[] = {
        {R"({"gridSize": 1})", "gridSize"},
        {R"({"gridSize": 65})", "gridSize"},
        {R"({"gridSize": 8.5})", "gridSize"},
        {R"({"snake": {"gridSize": 10}})", "snake.gridSize"},
        {R"({"gridWidth": 0})", "gridWidth"},
        {R"({"gridWidth": -1})", "gridWidth"},
        {R"({"gridOrigin": [1e7, 0]})", "gridOrigin"},
        {R"({"snake": {"headStartPos": [2, 4], "buttStartPos": [2, 4]}})", "snake.buttStartPos"},
        {R"({"snake": {"headStartPos": [4, 4], "buttStartPos": [2, 2]}})", "snake.buttStartPos"},
        {R"({"snake": {"headStartPos": [9, 4]}})", "snake.headStartPos"},
        {R"({"snake": {"buttStartPos": [-1, 4]}})", "snake.buttStartPos"},
        {R"({"snake": {"headStartPos": [4.5, 4]}})", "snake.headStartPos"},
        {R"({"snake": {"moveInterval": 0}})", "snake.moveInterval"},
        {R"({"snake": {"swallowTime": -0.5}})", "snake.swallowTime"},
        {R"({"snake": {"meshSegmentLength": 0}})", "snake.meshSegmentLength"},
        {R"({"toastPrefab": "MiniGames/Snake/Nothing"})", "toastPrefab"},
        {R"({"bodySegment": "Units/Nothing"})", "bodySegment"},
    };
    // The unpatched fields have to pass first, or a fault in the shipped data could be taken for
    // the refusal a case expects.
    ASSERT_EQ(MiniGameScene::Check(&SnakeCatSettings::Read, Shipped()), std::nullopt);
    for (const Case& c : cases) {
        engine::save::Json fields = Shipped();
        // A merge patch goes into nested objects key by key. {"snake": {"gridSize": 10}} keeps the
        // snake's other fields and the outer gridSize of 9, so the two sizes disagree.
        fields.merge_patch(engine::save::Json::parse(c.patch));
        const auto why = MiniGameScene::Check(&SnakeCatSettings::Read, fields);
        ASSERT_TRUE(why) << c.patch;
        // The reason starts with the field's path and a colon; the part before the first colon
        // must be exactly the expected name.
        EXPECT_EQ(why->substr(0, why->find(':')), c.field) << *why;
    }
}

TEST_F(SnakeSceneTest, ASceneWithARefusedFieldIsLeftOutWithOneError) {
    const std::filesystem::path folder = dataDir() / "levels" / "MiniGames" / "Bad Snake";
    std::filesystem::create_directories(folder);
    // The level file is a good one, which leaves scene.json as the only cause for an error.
    std::ofstream(folder / "main.zlv", std::ios::binary) << snake_level::Build().WriteFile();
    engine::save::Json scene = engine::save::Json::parse(
        ReadText(std::filesystem::path(ZURI_SOURCE_DIR) / "content/levels/MiniGames/Zuri Snake/scene.json"));
    scene["scene"] = "Bad Snake";
    // The outer gridSize stays 9, so 12 is in conflict with it.
    scene["components"][0]["snake"]["gridSize"] = 12;
    std::ofstream(folder / "scene.json", std::ios::binary) << scene.dump(2);
    const LevelSceneTable::Scan scan = LevelSceneTable::ScanFolder(dataDir() / "levels");
    EXPECT_TRUE(scan.scenes.empty());
    ASSERT_EQ(scan.errors.size(), 1u);
    // The scan puts the file and the component's index before the component's own message, so this
    // searches within the text instead of comparing all of it.
    EXPECT_NE(scan.errors[0].find("scene.json: components[0].snake.gridSize: differs"), std::string::npos)
        << scan.errors[0];
}

} // namespace
