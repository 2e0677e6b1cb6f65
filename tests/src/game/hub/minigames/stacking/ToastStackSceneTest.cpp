// The toast-stacking game's level scene: its level file as the model writes it, its shipped
// scene.json in the mini-games' folder, and the fields its component refuses by name.

#include "game/flow/level/LevelSceneTable.h"
#include "game/hub/minigames/MiniGames.h"
#include "game/hub/minigames/stacking/ToastyStackScene.h"
#include "src/game/hub/minigames/stacking/StackLevel.h"
#include "support/EngineTest.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Guards the stacking game's shipped data without playing a round. The level built in code must
// match the committed bytes, the scene folder must read without warnings, and the settings reader
// must name the field at fault for each spoiled copy of the shipped component. Bytes are read in
// binary mode, so line ends reach the comparison untranslated.
std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class ToastStackSceneTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        MiniGames::Register();
    }
    static engine::save::Json Shipped() {
        const auto text = ReadText(std::filesystem::path(ZURI_SOURCE_DIR) /
                                   "content/levels/MiniGames/Toast Stack/scene.json");
        // Each call reads the file again, so callers may change the returned object freely.
        return engine::save::Json::parse(text)["components"][0];
    }
};

TEST_F(ToastStackSceneTest, TheLevelIsCommittedInTheStoredFormat) {
    const std::filesystem::path file = std::filesystem::path(ZURI_SOURCE_DIR) / stack_level::kFile;
    const std::string bytes = stack_level::Build().WriteFile();
    if (const char* write = std::getenv("ZURI_WRITE_LEVELS"); write && std::string(write) == "1") {
        // Creates the level's folder when it isn't there yet, because opening an output file
        // doesn't create folders.
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }
    EXPECT_EQ(ReadText(file), bytes) << stack_level::kFile << " (ZURI_WRITE_LEVELS=1 writes it)";
    auto again = LevelData::ReadFile(bytes, stack_level::kFile);
    // Stops here if the level can't be read back, as the next line uses the result.
    ASSERT_TRUE(again);
    EXPECT_EQ(again->WriteFile(), bytes);
}

TEST_F(ToastStackSceneTest, TheShippedSceneIsTheCabinetsAndItsFieldsRead) {
    std::string error;
    std::vector<std::string> warnings;
    const auto source = LevelSceneTable::ReadSource(
        std::filesystem::path(ZURI_SOURCE_DIR) / stack_level::kFile, error, warnings);
    ASSERT_TRUE(source) << error;
    // A field that is only warned about still lets the scene load, so the warnings are checked
    // apart from the error.
    EXPECT_TRUE(warnings.empty());
    EXPECT_EQ(LevelSceneTable::ScenePath(*source), "Assets/Scenes/_Mini Games/Toast Stack.scene");
    EXPECT_FALSE(source->settings.playBGM);
    EXPECT_FALSE(source->settings.playNextLevelOnSkip);
    const ToastyStackSettings settings = ToastyStackSettings::Read(MiniGameFields(Shipped()));
    EXPECT_EQ(settings.frame.miniGameKey, "ToastyStack");
    EXPECT_EQ(settings.totalTimer, 60);
    EXPECT_EQ(settings.deadlyPrefabs.size(), 2u);
}

TEST_F(ToastStackSceneTest, BadFieldsAreRefusedByName) {
    struct Case {
        const char* patch;
        const char* field;
    };
    // Ranges are tried both reversed, [10, 5], and starting at zero, [0, 5]. A single unknown name
    // among the hazards is charged to the whole list, deadlyPrefabs, without an index.
    const Case cases[] = {
        {R"({"stackHeight": 0})", "stackHeight"},
        {R"({"spawnGap": -1})", "spawnGap"},
        {R"({"fallTime": 0})", "fallTime"},
        {R"({"spawnRange": 0})", "spawnRange"},
        {R"({"spawnPos": [1e7, 3]})", "spawnPos"},
        {R"({"deadlySpawnGapRange": [10, 5]})", "deadlySpawnGapRange"},
        {R"({"deadlySpawnGapRange": [0, 5]})", "deadlySpawnGapRange"},
        {R"({"deadlyMoveTime": 0})", "deadlyMoveTime"},
        {R"({"removeToastCD": -0.3})", "removeToastCD"},
        {R"({"totalTimer": 0})", "totalTimer"},
        {R"({"totalTimer": 12.5})", "totalTimer"},
        {R"({"fallingToast": "MiniGames/ToastStack/Nothing"})", "fallingToast"},
        {R"({"deadlyPrefabs": []})", "deadlyPrefabs"},
        {R"({"deadlyPrefabs": ["MiniGames/ToastStack/Hazard Pan", "Nothing"]})", "deadlyPrefabs"},
    };
    // Shows that the shipped fields pass as they are, so each refusal below comes from its patch.
    ASSERT_EQ(MiniGameScene::Check(&ToastyStackSettings::Read, Shipped()), std::nullopt);
    for (const Case& c : cases) {
        engine::save::Json fields = Shipped();
        // A merge patch replaces arrays whole: "deadlyPrefabs": [] really leaves no hazards
        // instead of keeping the two shipped ones.
        fields.merge_patch(engine::save::Json::parse(c.patch));
        const auto why = MiniGameScene::Check(&ToastyStackSettings::Read, fields);
        ASSERT_TRUE(why) << c.patch;
        // Compares the name before the first colon, so a refusal for some other field fails the
        // case too.
        EXPECT_EQ(why->substr(0, why->find(':')), c.field) << *why;
    }
}

} // namespace
