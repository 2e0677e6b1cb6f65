// The shipped scrolling scenes: their levels committed in the stored format, their scene files taken
// by the scene table in the cabinet's folder, a refused field named with its file, and each scene
// built whole (the layer, the first obstacles, the variant characters the entry names).

#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/GameUtil.h"
#include "engine/core/GameObject.h"
#include "engine/platformer/CharacterFile.h"
#include "game/characters/PlayerToast.h"
#include "game/characters/PlayerZuri.h"
#include "game/characters/ZuriCharacterDeadlyDetection.h"
#include "game/characters/abilities/ToastCharacterFlipJump.h"
#include "game/characters/abilities/ZuriCharacterFloat.h"
#include "game/flow/level/LevelScene.h"
#include "game/flow/level/LevelSceneSettings.h"
#include "game/flow/level/LevelSceneTable.h"
#include "game/gadgets/players/PlayerUnit.h"
#include "game/hub/minigames/MiniGames.h"
#include "game/hub/minigames/scrolling/MiniGameFlowFlappyZuri.h"
#include "game/hub/minigames/scrolling/MiniGameFlowWallKick.h"
#include "src/game/hub/minigames/scrolling/ScrollingLevels.h"
#include "support/LevelPlay.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// The root comes from the build, not the working directory, so the cases read and write the
// committed content wherever the test binary is started.
const fs::path kRoot = ZURI_SOURCE_DIR;

// Binary mode keeps the bytes as stored, which the level comparison needs. A file that cannot be
// opened gives an empty string rather than an error, so the failure shows up at the caller: as a
// mismatch for a level, as a parse exception for a character file.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class ScrollingScenesTest : public engine::testing::LevelPlayTest {
protected:
    // Runs before each case of the fixture, base set-up first, so the mini games are registered
    // before any case checks a component by its type name or loads a scene.
    void SetUp() override {
        LevelPlayTest::SetUp();
        MiniGames::Register();
    }
};

TEST_F(ScrollingScenesTest, TheLevelsAreCommittedInTheStoredFormat) {
    // The variable is tested for null before a string is built from it, since a std::string from a
    // null pointer is undefined. Only the exact value 1 turns writing on.
    const bool write =
        std::getenv("ZURI_WRITE_LEVELS") && std::string(std::getenv("ZURI_WRITE_LEVELS")) == "1";
    // The first entry spells out std::pair because the list's element type is deduced from it; the
    // bare braces of the second are then converted to that type.
    for (auto [file, level] : {std::pair{scrolling_levels::kPipesFile, scrolling_levels::Pipes()},
                               {scrolling_levels::kWallKickFile, scrolling_levels::WallKick()}}) {
        const std::string bytes = level.WriteFile();
        // The temporary stream closes at the end of this statement, so the bytes are on disk
        // before the comparison below reads them back. A writing run therefore compares against
        // what it has just written.
        if (write)
            std::ofstream(kRoot / file, std::ios::binary) << bytes;
        // The comparison is byte for byte: a change to a level's builder, or to how levels are
        // serialised, fails here until the files are written again.
        EXPECT_EQ(ReadText(kRoot / file), bytes) << file << " (ZURI_WRITE_LEVELS=1 writes it)";
    }
}

TEST_F(ScrollingScenesTest, TheScenesLieInTheCabinetsFolder) {
    for (const char* folder : {"Flappy Zuri", "Wall Kick"}) {
        std::string error;
        std::vector<std::string> warnings;
        auto source = LevelSceneTable::ReadSource(kRoot / "content/levels/MiniGames" / folder / "main.zlv",
                                                  error, warnings);
        ASSERT_TRUE(source) << error;
        // The message is evaluated only when the check fails, so front() is never called on an
        // empty list.
        EXPECT_TRUE(warnings.empty()) << warnings.front();
        // The folder's name is also the scene's name: "Wall Kick" must give "Assets/Scenes/_Mini
        // Games/Wall Kick.scene". Renaming a folder changes the path its scene is found under.
        EXPECT_EQ(LevelSceneTable::ScenePath(*source),
                  std::string("Assets/Scenes/_Mini Games/") + folder + ".scene");
        EXPECT_FALSE(source->settings.playBGM);
        EXPECT_FALSE(source->settings.playNextLevelOnSkip);
    }
}

TEST_F(ScrollingScenesTest, ARefusedFieldNamesItself) {
    struct Case {
        const char* type;
        const char* field;
        nlohmann::ordered_json value;
    };
    // Each row breaks one field in one way: a zero or negative size or speed, an array of the
    // wrong length or element type, a direction of no length, or a prefab name that does not
    // exist.
    const Case cases[] = {
        {MiniGameFlowFlappyZuri::FullName, "movingSpeed", 0},
        {MiniGameFlowFlappyZuri::FullName, "movingSpeed", -1},
        {MiniGameFlowFlappyZuri::FullName, "generateGap", 0},
        {MiniGameFlowFlappyZuri::FullName, "startPoint", nlohmann::ordered_json::array({1, "x"})},
        {MiniGameFlowFlappyZuri::FullName, "pipe", "MiniGames/NoSuchPipe"},
        {MiniGameFlowFlappyZuri::FullName, "backgroundWidth", 0},
        {MiniGameFlowFlappyZuri::FullName, "perch", nlohmann::ordered_json::array({1})},
        {MiniGameFlowWallKick::FullName, "threatMovingSpeed", -5},
        {MiniGameFlowWallKick::FullName, "threatMovingDirection", nlohmann::ordered_json::array({0, 0})},
        {MiniGameFlowWallKick::FullName, "threat", "MiniGames/NoSuchRow"},
        {MiniGameFlowWallKick::FullName, "startingFloor", nlohmann::ordered_json::array({1, 2, 3})},
        {MiniGameFlowWallKick::FullName, "startingFloorWidth", -7},
        {MiniGameFlowWallKick::FullName, "deadlyWidth", 0},
    };
    for (const Case& test : cases) {
        nlohmann::ordered_json fields{{"type", test.type}, {"miniGameKey", "Key"}};
        // The same component must first pass without the field, so that the refusal below can only
        // come from the value added. An empty result means accepted; otherwise it holds the
        // message.
        EXPECT_FALSE(LevelScene::CheckComponent(test.type, fields))
            << test.type << " reads without the field";
        fields[test.field] = test.value;
        const auto refused = LevelScene::CheckComponent(test.type, fields);
        ASSERT_TRUE(refused) << test.type << " " << test.field;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test: a bad generateGap must give a message beginning "generateGap: ".
        EXPECT_EQ(refused->rfind(std::string(test.field) + ": ", 0), 0u) << *refused;
    }
    // A non-finite number cannot be written in JSON text; the reader still refuses one given.
    nlohmann::ordered_json fields{{"type", MiniGameFlowFlappyZuri::FullName},
                                  {"miniGameKey", "Key"},
                                  {"movingSpeed", std::numeric_limits<double>::infinity()}};
    EXPECT_TRUE(LevelScene::CheckComponent(MiniGameFlowFlappyZuri::FullName, fields));
}

TEST_F(ScrollingScenesTest, TheScenesBuildWithTheirVariantCharacters) {
    // Character files are registered before the load because the scene swaps in a variant, "Cat
    // Pipes", while the level is being built.
    engine::platformer::CharacterFile::RegisterAll();
    LoadLevelFile(kRoot / scrolling_levels::kPipesFile, true);
    StepFrames(4);
    auto* pipes = engine::GameObject::FindObjectOfType<MiniGameFlowFlappyZuri>();
    ASSERT_TRUE(pipes);
    EXPECT_EQ(pipes->ObstacleCount(), MiniGameScrollingFlow::kInitCount);
    ASSERT_TRUE(pipes->playerManager);
    PlayerZuri* cat = pipes->playerManager.Get()->playerZuri();
    ASSERT_TRUE(cat);
    auto* jump = cat->FindAbility<ZuriCharacterFloat>();
    ASSERT_TRUE(jump);
    EXPECT_FLOAT_EQ(jump->inputCD, 0) << "the pipe scene's cat jumps at each press";
    EXPECT_EQ(pipes->playerTF.Get(), cat->transform());
    EXPECT_EQ(cat->gameObject()->name, "Cat Pipes(Clone)");
    // The variant table is static, so an entry left behind after a load would carry over into the
    // next scene. The wall kick half below relies on this when it expects the shipped cat.
    EXPECT_TRUE(PlayerUnit::CharacterVariants().empty()) << "only for the bake";

    LoadLevelFile(kRoot / scrolling_levels::kWallKickFile, true);
    StepFrames(4);
    auto* walls = engine::GameObject::FindObjectOfType<MiniGameFlowWallKick>();
    ASSERT_TRUE(walls);
    EXPECT_TRUE(walls->initPlatform);
    PlayerToast* toast = walls->playerManager.Get()->playerToast();
    ASSERT_TRUE(toast);
    // The followed character differs by game: the toast here, the cat in the pipe scene.
    EXPECT_EQ(walls->playerTF.Get(), toast->transform());
    ASSERT_TRUE(toast->FindAbility<ToastCharacterFlipJump>());
    EXPECT_TRUE(toast->FindAbility<ToastCharacterFlipJump>()->jumpButtonJumps);
    PlayerZuri* shipped = walls->playerManager.Get()->playerZuri();
    ASSERT_TRUE(shipped);
    EXPECT_EQ(shipped->gameObject()->name, "Cat(Clone)") << "the shipped cat here";
    EXPECT_EQ(toast->gameObject()->name, "Toast Wall Kick(Clone)");
}

} // namespace

namespace {

nlohmann::ordered_json ReadJson(const char* file) {
    return nlohmann::ordered_json::parse(ReadText(kRoot / "content/characters" / file));
}

// A scene's variant is its shipped character but for its name and the settings that make the game.
TEST(CharacterVariants, DifferFromTheShippedFilesOnlyWhereTheGameNeedsIt) {
    nlohmann::ordered_json pipes = ReadJson("cat-pipes.json");
    nlohmann::ordered_json cat = ReadJson("cat.json");
    // The diff is a JSON Patch, one step per changed value, and its steps follow the key order of
    // the shipped file, which ordered_json keeps. The indexed checks below depend on that order.
    const nlohmann::ordered_json patch = nlohmann::ordered_json::diff(cat, pipes);
    std::vector<std::string> changed;
    for (const auto& step : patch)
        changed.push_back(step["path"].get<std::string>());
    // Asserted, not expected, because the lines below index the list. An edit to cat.json that is
    // not repeated in cat-pipes.json adds a step and fails here.
    ASSERT_EQ(changed.size(), 3u) << patch.dump();
    EXPECT_EQ(changed[0], "/name");
    EXPECT_NE(changed[1].find("/JumpHeight"), std::string::npos) << changed[1];
    EXPECT_NE(changed[2].find("/inputCD"), std::string::npos) << changed[2];

    const nlohmann::ordered_json toastPatch =
        nlohmann::ordered_json::diff(ReadJson("toast.json"), ReadJson("toast-wall-kick.json"));
    ASSERT_EQ(toastPatch.size(), 2u) << toastPatch.dump();
    EXPECT_EQ(toastPatch[0]["path"], "/name");
    EXPECT_NE(toastPatch[1]["path"].get<std::string>().find("/jumpButtonJumps"), std::string::npos);
}

} // namespace

namespace {

TEST(SceneCharacters, AreNamedByTheShippedCharactersNameAndRefusedOtherwise) {
    std::string error;
    std::vector<std::string> warnings;
    auto settings = LevelSceneSettings::Parse(R"({"characters": {"Cat": "Cat Pipes"}})", "scene.json", {},
                                              error, warnings);
    ASSERT_TRUE(settings) << error;
    // Parsing puts "Characters/" before both sides, so the short names "Cat" and "Cat Pipes" in
    // the scene file become full resource paths in the map.
    EXPECT_EQ(settings->characters.at("Characters/Cat"), "Characters/Cat Pipes");
    for (const char* text :
         {R"({"characters": ["Cat"]})", R"({"characters": {"Cat": 3}})", R"({"characters": {"Cat": ""}})"}) {
        EXPECT_FALSE(LevelSceneSettings::Parse(text, "scene.json", {}, error, warnings)) << text;
        EXPECT_NE(error.find("scene.json: characters"), std::string::npos) << error;
    }
}

} // namespace

namespace {

// The pipe game's end in its shipped scene: no second death from the deadly layer, and both characters
// frozen 1.5 s after the end; wall kick ends without either.
TEST_F(ScrollingScenesTest, ThePipeGamesEndWithdrawsDeathAndFreezesBothLater) {
    engine::platformer::CharacterFile::RegisterAll();
    using engine::platformer::CharacterConditions;
    for (const char* file : {scrolling_levels::kPipesFile, scrolling_levels::kWallKickFile}) {
        SCOPED_TRACE(file);
        // Compared as a string, since == on two const char pointers would compare addresses rather
        // than text.
        const bool pipes = std::string(file) == scrolling_levels::kPipesFile;
        LoadLevelFile(kRoot / file, true);
        auto* flow = engine::GameObject::FindObjectOfType<MiniGameScrollingFlow>();
        ASSERT_TRUE(flow);
        ASSERT_TRUE(StepUntil([&] { return flow->isReady(); }, 64));
        StepFrames(40);
        PlayerZuri* cat = flow->playerManager.Get()->playerZuri();
        PlayerToast* toast = flow->playerManager.Get()->playerToast();
        // Taken just before the round starts, as the baseline for the checks that nothing has
        // changed.
        const CharacterConditions catBefore = cat->ConditionState.CurrentState;
        GameUtil::Dispatch(nullptr, GameEvent::MiniGameStart);
        GameUtil::Dispatch(nullptr, GameEvent::MiniGameGameOver);
        // Checked before any frame is stepped: the pipe game must withdraw the ability during the
        // dispatch itself, while wall kick leaves it permitted. The casts give both list entries
        // one type.
        for (ZuriCharacter* character :
             {static_cast<ZuriCharacter*>(cat), static_cast<ZuriCharacter*>(toast)})
            EXPECT_EQ(character->FindAbility<ZuriCharacterDeadlyDetection>()->AbilityPermitted, !pipes);
        // At 64 frames a second 1.5 s is 96 frames, so 95 frames stop just short of the freeze and
        // the two more below pass it. A change to the delay or the frame rate must move both
        // counts.
        StepFrames(95);
        EXPECT_EQ(cat->ConditionState.CurrentState, catBefore) << "not before 1.5 s";
        StepFrames(2);
        if (pipes) {
            EXPECT_EQ(cat->ConditionState.CurrentState, CharacterConditions::Frozen);
            EXPECT_EQ(toast->ConditionState.CurrentState, CharacterConditions::Frozen);
        } else {
            EXPECT_EQ(cat->ConditionState.CurrentState, catBefore) << "the wall kick's cat as it was";
            // The toast need only not be frozen; unlike the cat, it may have changed state in some
            // other way since the round began.
            EXPECT_NE(toast->ConditionState.CurrentState, CharacterConditions::Frozen);
        }
    }
}

} // namespace
