/*
 * Tests how level folders on disk become playable scenes, from parsing a "scene.json" to playing
 * the built scene for a few frames. The usual path writes a level below a temporary root, reads it
 * with LevelSceneTable::ReadSource, registers the source and only then loads the scene by name,
 * since loading finds it through that registration. Folder-wide tests use ScanFolder and
 * CheckFolder instead, which gather errors per file rather than stopping at the first. Other tests
 * compare the committed content in the source tree with what the level model writes, byte for
 * byte. Several tests touch state that outlives a scene, such as builder parts, the game mode and
 * the logs, so the order of registering, clearing and loading matters.
 */
#include "game/flow/level/LevelScene.h"
#include "Drumel.Common/GameEvent.h"
#include "Drumel.Common/GameLauncher.h"
#include "Drumel.Common/LoadingManager.h"
#include "DrumelRunTime/GameUtil.h"
#include "engine/platformer/CharacterFile.h"
#include "game/bosses/BossScenes.h"
#include "game/bosses/gravity/BossGravityFlow.h"
#include "game/bosses/stove/BossStoveFlow.h"
#include "game/characters/PlayerToast.h"
#include "game/characters/PlayerZuri.h"
#include "game/characters/ZuriCharacterClasses.h"
#include "game/characters/abilities/KittyCharacterMeow.h"
#include "game/characters/abilities/ToastCharacterFlipJump.h"
#include "game/characters/presentation/PlayerAnimation.h"
#include "game/flow/level/LevelSceneSettings.h"
#include "game/flow/level/LevelSceneTable.h"
#include "game/flow/level/ZuriLdGameFlowControl.h"
#include "game/gadgets/KeyOrb.h"
#include "game/gadgets/KeyOrbUnit.h"
#include "game/gadgets/LevelCustomizer.h"
#include "game/gadgets/exits/ExitPortal.h"
#include "game/gadgets/exits/ExitSign.h"
#include "game/hub/WorldBaseGameFlow.h"
#include "game/hub/minigames/MiniGames.h"
#include "game/services/GameProgress.h"
#include "game/story/StoryComponents.h"

#include "Vesk.LD.Runtime/model/LayerGridManager.h"
#include "Vesk.LD.Runtime/model/LdDataManager.h"
#include "Vesk.LD.Runtime/model/LdToolControl.h"
#include "Vesk.LD.Runtime/model/PixelCamera.h"
#include "Vesk.LD.Runtime/model/TextNotification.h"
#include "Vesk.LD.Runtime/model/Unit.h"
#include "engine/core/ContentCheck.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "src/game/flow/level/LevelFiles.h"
#include "support/EngineTest.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Points at the source tree, not at a build copy, so the tests that write levels change the
// committed files themselves.
const fs::path kRoot = ZURI_SOURCE_DIR;

// A file that cannot be opened gives an empty string, so a missing file shows up as a failed
// comparison in the caller. Binary mode keeps line ends as stored, which the byte comparisons
// need.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

// Replaces what the file held. The stream is a temporary that closes at the end of its statement,
// so a read that follows sees the whole text.
void WriteText(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Gives each test its own temporary level root and takes back the builder parts that a test may
// have added.
class LevelSceneTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The first level's "scene.json" names its intro.
        StoryComponents::Register();
        // A random suffix keeps test processes that run side by side out of each other's folders.
        // The folder itself appears only when a test first writes into it.
        std::random_device device;
        temp_ = fs::temp_directory_path() / ("zuri-level-scene-" + std::to_string(device()));
    }
    // Runs for every test, including those that added no part or wrote no folder. The parts must
    // go because their callbacks hold references to local variables of the test that added them,
    // and a later scene build would call them after those are gone. The error code overload keeps
    // a failed delete from throwing.
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(temp_, ec);
        LevelScene::RemovePart("test first");
        LevelScene::RemovePart("test second");
        EngineTest::TearDown();
    }
    // A level folder below the temporary root with the walk level's bytes and an optional scene.json.
    fs::path AddLevel(const std::string& world, const std::string& level, const std::string& settings = {}) {
        // World and level folder names matter: without a scene name in the settings, "A" and "L1"
        // give the scene "Level A-L1". With empty settings no "scene.json" is written at all,
        // which is a different case from one holding "{}".
        const fs::path folder = temp_ / world / level;
        WriteText(folder / "main.zlv", level_test::WalkLevel(1, "t").WriteFile());
        if (!settings.empty())
            WriteText(folder / "scene.json", settings);
        return folder / "main.zlv";
    }
    std::vector<Unit*> Units() { return engine::GameObject::FindObjectsOfType<Unit>(true); }

    fs::path temp_;
};

// Compares three forms of each model level: the bytes the model writes now, the committed file,
// and the bytes after reading and writing once more. A change to the writer or to a model fails
// here until the files are written anew.
TEST_F(LevelSceneTest, TheModelBuiltLevelsAreCommittedInTheStoredFormat) {
    // Only the exact value "1" turns writing on. The variable is tested for null first because a
    // std::string cannot be made from a null pointer.
    const bool write =
        std::getenv("ZURI_WRITE_LEVELS") && std::string(std::getenv("ZURI_WRITE_LEVELS")) == "1";
    for (const level_test::ModelLevel& model : level_test::ModelLevels()) {
        const std::string bytes = model.level.WriteFile();
        if (write)
            WriteText(kRoot / model.file, bytes);
        // Comes after the optional write, so a run that writes also checks what reached the disk.
        EXPECT_EQ(ReadText(kRoot / model.file), bytes) << model.file << " (ZURI_WRITE_LEVELS=1 writes it)";
        auto again = LevelData::ReadFile(bytes, model.file.string());
        ASSERT_TRUE(again);
        // Reading and writing again must lose nothing and reorder nothing, or saving an untouched
        // level would change its file.
        EXPECT_EQ(again->WriteFile(), bytes);
    }
}

TEST_F(LevelSceneTest, TheW01FolderHeadListsItsLevelsInTheMapsOrder) {
    const bool write =
        std::getenv("ZURI_WRITE_LEVELS") && std::string(std::getenv("ZURI_WRITE_LEVELS")) == "1";
    // The head is first saved to a scratch folder through the real writer, so its bytes can be
    // compared without touching the committed file.
    const fs::path scratch = LdDataManager::ShortToFullPath("Head");
    fs::create_directories(scratch);
    ASSERT_TRUE(LdDataManager::SaveFolderData(level_test::W01Head(), scratch.string()));
    const std::string bytes = ReadText(scratch / "Folder Head.zfd");
    const fs::path committed = kRoot / "content/levels/W01/Folder Head.zfd";
    if (write)
        WriteText(committed, bytes);
    EXPECT_EQ(ReadText(committed), bytes) << "ZURI_WRITE_LEVELS=1 writes it";
    // Every level it lists is a folder of W01 with its level file, and every such folder is listed.
    std::vector<std::string> folders;
    for (const auto& entry : fs::directory_iterator(kRoot / "content/levels/W01"))
        if (entry.is_directory() && fs::exists(entry.path() / "main.zlv"))
            folders.push_back(entry.path().filename().string());
    std::vector<std::string> listed =
        LdDataManager::GetFolderData((kRoot / "content/levels/W01").string())->levelNameList;
    // Directory iteration has no fixed order, so both lists are sorted before comparing. The map's
    // own order is covered by the byte comparison above; this one finds missing, extra and doubled
    // names.
    std::sort(folders.begin(), folders.end());
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, folders);
}

TEST_F(LevelSceneTest, SettingsTakeTheirDefaultsAndTheirMembers) {
    std::string error;
    std::vector<std::string> warnings;
    // No component check is passed here, which is enough because the settings list no components.
    auto defaults = LevelSceneSettings::Parse("{}", "a/scene.json", nullptr, error, warnings);
    ASSERT_TRUE(defaults) << error;
    EXPECT_FALSE(defaults->scene);
    EXPECT_TRUE(defaults->playBGM && defaults->playTestRecord && defaults->useCameraBoundsOnAwake &&
                defaults->playNextLevelOnSkip);
    EXPECT_FALSE(defaults->stopBGM || defaults->forceDirectSpawn || defaults->placeholder);
    EXPECT_FLOAT_EQ(defaults->resetDelay, 1.5f);

    // Each value differs from its default, so a member that was read but not stored would show.
    // The zero delay is the lowest accepted value; a negative one is refused in the bad settings
    // test.
    auto full = LevelSceneSettings::Parse(
        R"({"scene": "Level W01-L01", "levelKey": "W01_L01", "extraLevelKey": "W03",
        "playBGM": false, "stopBGM": true, "resetDelay": 0, "world": "W01", "node": "L01", "placeholder": true,
        "colour": "red", "components": [{"type": "Story", "line": 3}]})",
        "a/scene.json", [](std::string_view type) { return type == "Story"; }, error, warnings);
    ASSERT_TRUE(full) << error;
    EXPECT_EQ(full->scene, "Level W01-L01");
    EXPECT_EQ(full->extraLevelKey, "W03");
    EXPECT_FALSE(full->playBGM);
    EXPECT_TRUE(full->stopBGM && full->placeholder);
    EXPECT_FLOAT_EQ(full->resetDelay, 0.0f);
    ASSERT_EQ(full->components.size(), 1u);
    // Members beyond the type stay in the component's raw fields, where the component's own reader
    // finds them.
    EXPECT_EQ(full->components[0].fields["line"], 3);
    // An unknown member only warns and the settings are still returned. The same list was passed
    // to both calls, so this also shows that the empty object warned about nothing.
    EXPECT_EQ(warnings, (std::vector<std::string>{"a/scene.json: colour: unknown member"}));
}

TEST_F(LevelSceneTest, TheThemeKeyIsTheFirstThreeCharactersOfTheLongerThanTwoKey) {
    struct Case {
        const char* levelKey;
        const char* extraLevelKey;
        std::optional<std::string> theme;
    };
    // The extra key wins only when it has more than two characters: "W9" is too short, so
    // "W02_L01" gives "W02", while "W03" replaces it. Characters are counted, not bytes: the
    // accented "Été" is three characters in five bytes, and cutting after three bytes would split
    // a letter.
    for (const Case& c :
         {Case{"W02_L01", "", "W02"}, Case{"W02_L01", "W9", "W02"}, Case{"W02_L01", "W03", "W03"},
          Case{"W1", "", std::nullopt}, Case{"", "", std::nullopt}, Case{"Été_L1", "", "Été"},
          Case{"", "W\xC3\xA9\xE2\x80\x94x", "W\xC3\xA9\xE2\x80\x94"},
          Case{"", "ab\xC3\xA9", "ab\xC3\xA9"}}) {
        LevelSceneSettings settings;
        settings.levelKey = c.levelKey;
        settings.extraLevelKey = c.extraLevelKey;
        EXPECT_EQ(settings.ThemeKey(), c.theme) << c.levelKey << " / " << c.extraLevelKey;
    }
}

TEST_F(LevelSceneTest, BadSettingsNameFileAndField) {
    struct Case {
        const char* text;
        const char* error;
    };
    // The cases run from the whole file down to single fields of a component, and each error names
    // the path to the spot, as in "components[0].type". The delay 1e300 is valid JSON and fits a
    // double but is far beyond the range of a float, so it is refused like a negative one.
    for (const Case& c : {
             Case{"{\"scene\": ", "a/scene.json: (file): not JSON"},
             Case{"[1]", "a/scene.json: (file): expected an object, found an array"},
             Case{R"({"scene": 3})", "a/scene.json: scene: expected a string, found a number"},
             Case{R"({"scene": ""})", "a/scene.json: scene: the scene name is empty"},
             Case{R"({"playBGM": "yes"})", "a/scene.json: playBGM: expected true or false"},
             Case{R"({"resetDelay": -0.5})", "a/scene.json: resetDelay: expected a finite number"},
             Case{R"({"resetDelay": 1e300})", "a/scene.json: resetDelay: expected a finite number"},
             Case{R"({"resetDelay": "1"})", "a/scene.json: resetDelay: expected seconds, found a string"},
             Case{R"({"components": {}})", "a/scene.json: components: expected an array"},
             Case{R"({"components": [{"type": "Boss"}]})",
                  "a/scene.json: components[0].type: no component type \"Boss\""},
             Case{R"({"components": [{"line": 1}]})", "a/scene.json: components[0].type: missing"},
             Case{R"({"components": [7]})", "a/scene.json: components[0]: expected an object"},
         }) {
        std::string error;
        std::vector<std::string> warnings;
        EXPECT_FALSE(LevelSceneSettings::Parse(c.text, "a/scene.json", LevelScene::IsComponentRegistered,
                                               error, warnings))
            << c.text;
        // Only the start of the message is compared, so the reader may add detail after it, such
        // as the parser's own words for broken JSON.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.text << " gave: " << error;
    }
}

// A level that cannot be taken costs only itself: the scan goes on and returns the remaining
// scenes beside the errors.
TEST_F(LevelSceneTest, TheTableNamesLevelsByFolderOrSettingsAndLeavesOutWhatCannotBeTaken) {
    AddLevel("A", "L1");
    AddLevel("A", "L2", R"({"scene": "Twin"})");
    // The second claim on a name loses. "A/L2" comes earlier in the scan and keeps "Twin", so
    // "B/L1" is the one reported.
    AddLevel("B", "L1", R"({"scene": "Twin"})");
    AddLevel("B", "L2", R"({"scene": 5})");
    AddLevel("B", "L3", R"({"scene": "Odd", "shade": 1})");
    // A folder without a level file is passed over: it adds neither a scene nor an error to the
    // counts below.
    fs::create_directories(temp_ / "B" / "Empty");
    const LevelSceneTable::Scan scan = LevelSceneTable::ScanFolder(temp_);
    std::vector<std::string> names;
    for (const auto& source : scan.scenes)
        names.push_back(source.name);
    // Scenes come in folder order, world first and then level, which also decides who keeps a
    // contested name. "Odd" stays in despite its unknown member, as that is only a warning.
    EXPECT_EQ(names, (std::vector<std::string>{"Level A-L1", "Twin", "Odd"}));
    ASSERT_EQ(scan.errors.size(), 2u);
    EXPECT_NE(scan.errors[0].find((temp_ / "B/L1/scene.json").string() +
                                  ": scene: the scene name \"Twin\" is taken"),
              std::string::npos)
        << scan.errors[0];
    EXPECT_EQ(scan.errors[1],
              (temp_ / "B/L2/scene.json").string() + ": scene: expected a string, found a number");
    EXPECT_EQ(scan.warnings,
              (std::vector<std::string>{(temp_ / "B/L3/scene.json").string() + ": shade: unknown member"}));
}

// Names and paths are both unique. "B/L1" collides on the full path, while "B/L2" has a path of
// its own in "Elsewhere" and is still refused, because its name belongs to "A/L1".
TEST_F(LevelSceneTest, AScenesFolderIsItsSettingsOrLevelsAndOnePathHoldsOneScene) {
    const fs::path plain = AddLevel("A", "L1");
    const fs::path games = AddLevel("A", "L2", R"({"scene": "Court", "sceneFolder": "_Mini Games"})");
    AddLevel("B", "L1", R"({"scene": "Court", "sceneFolder": "_Mini Games"})");
    AddLevel("B", "L2", R"({"scene": "Level A-L1", "sceneFolder": "Elsewhere"})");
    // A scene folder must be a plain folder name, so a step up to the parent is refused rather
    // than worked into the path.
    AddLevel("B", "L3", R"({"scene": "Up", "sceneFolder": ".."})");
    const LevelSceneTable::Scan scan = LevelSceneTable::ScanFolder(temp_);
    ASSERT_EQ(scan.scenes.size(), 2u);
    EXPECT_EQ(LevelSceneTable::ScenePath(scan.scenes[0]), "Assets/Scenes/Levels/Level A-L1.scene");
    EXPECT_EQ(LevelSceneTable::ScenePath(scan.scenes[1]), "Assets/Scenes/_Mini Games/Court.scene");
    ASSERT_EQ(scan.errors.size(), 3u);
    EXPECT_NE(scan.errors[2].find("B/L3/scene.json: sceneFolder: not a folder name"), std::string::npos)
        << scan.errors[2];

    // The same folder goes through the content check, whose reasons also name the level file that
    // already holds the path or name.
    engine::ContentReport report;
    LevelSceneTable::CheckFolder(temp_, report);
    std::vector<std::string> reasons;
    // Keeps only the two items under test, and makes the paths relative because the temporary root
    // differs on each run.
    for (const auto& problem : report.problems())
        if (problem.item == "scene" || problem.item == "sceneFolder")
            reasons.push_back(fs::path(problem.file).lexically_relative(temp_).generic_string() + ": " +
                              problem.reason);
    ASSERT_EQ(reasons.size(), 3u);
    EXPECT_EQ(reasons[0],
              "B/L1/scene.json: the scene path \"Assets/Scenes/_Mini Games/Court.scene\" is taken by " +
                  games.string());
    EXPECT_EQ(reasons[1], "B/L2/scene.json: the scene name \"Level A-L1\" is taken by " + plain.string());
    EXPECT_EQ(reasons[2].rfind("B/L3/scene.json: not a folder name", 0), 0u) << reasons[2];
}

TEST_F(LevelSceneTest, AComponentThatRefusesItsFieldsLeavesItsSceneOutNamingFileAndField) {
    // The checker returns nothing to accept the fields, or a text that starts with the member's
    // name. The reader puts the component's position in front, so "speed: ..." becomes
    // "components[1].speed: ...". It must be registered before the scan, since the settings are
    // checked while they are read.
    LevelScene::RegisterComponent(
        "Test Checked", [](LevelScene::Context&, const engine::save::Json&) {},
        [](const engine::save::Json& fields) -> std::optional<std::string> {
            // A component without a speed counts as 1.0 and passes. In "A/L2" the first component
            // is therefore fine and the second, with speed 0, is the one named.
            if (fields.value("speed", 1.0) > 0)
                return std::nullopt;
            return std::string("speed: expected a number above 0");
        });
    AddLevel("A", "L1", R"({"components": [{"type": "Test Checked", "speed": 2}]})");
    AddLevel("A", "L2",
             R"({"components": [{"type": "Test Checked"}, {"type": "Test Checked", "speed": 0}]})");
    const LevelSceneTable::Scan scan = LevelSceneTable::ScanFolder(temp_);
    ASSERT_EQ(scan.scenes.size(), 1u);
    EXPECT_EQ(scan.scenes[0].name, "Level A-L1");
    ASSERT_EQ(scan.errors.size(), 1u);
    EXPECT_EQ(scan.errors[0],
              (temp_ / "A/L2/scene.json").string() + ": components[1].speed: expected a number above 0");
    engine::ContentReport report;
    LevelSceneTable::CheckFolder(temp_, report);
    ASSERT_FALSE(report.problems().empty());
    // The content check keeps the field path apart from the reason, as the report's item.
    EXPECT_EQ(report.problems()[0].item, "components[1].speed");
}

// Each refusal has its own reason: no file, a folder in its place, a file cut short, and a file
// that parses but holds the wrong kind of value.
TEST_F(LevelSceneTest, AMissingOrDamagedLevelFileIsRefusedWithItsReason) {
    const fs::path good = AddLevel("A", "L1");
    std::string error;
    EXPECT_TRUE(LevelSceneTable::CheckLevelFile(good, error)) << error;
    EXPECT_FALSE(LevelSceneTable::CheckLevelFile(temp_ / "A/none/main.zlv", error));
    EXPECT_NE(error.find("no such file"), std::string::npos) << error;
    EXPECT_FALSE(LevelSceneTable::CheckLevelFile(temp_ / "A", error));
    EXPECT_NE(error.find("a folder"), std::string::npos) << error;
    std::string bytes = ReadText(good);
    // Half the bytes leave the outer JSON object open, so the damage is found wherever the level's
    // content happens to be cut.
    WriteText(good, bytes.substr(0, bytes.size() / 2));
    EXPECT_FALSE(LevelSceneTable::CheckLevelFile(good, error));
    EXPECT_NE(error.find(good.string()), std::string::npos) << error;
    // Well formed JSON with a number where the unit list belongs. The message has to name that
    // member, not just the file.
    WriteText(good, R"({"LevelData": {"type": "LevelData", "value": {"unitDataList": 3}}})");
    EXPECT_FALSE(LevelSceneTable::CheckLevelFile(good, error));
    EXPECT_NE(error.find("unitDataList"), std::string::npos) << error;
}

// Each stage writes a line into one shared list as it runs, and the number of units found at that
// moment tells whether the bake has already happened.
TEST_F(LevelSceneTest, TheBuilderMakesTheRuntimeThenThePartsThenTheBakeThenTheComponents) {
    std::vector<std::string> order;
    // Added first but with the higher number, so the test fails if parts run in the order they
    // were added instead of by number.
    LevelScene::AddPart("test second", 20, [&](LevelScene::Context& context) {
        order.push_back("second: " + std::to_string(Units().size()) + " units");
        // Parts may use these four without checking them, because the runtime is made before the
        // first part runs.
        EXPECT_TRUE(context.tool && context.layers && context.pixelCamera && context.notifications);
    });
    LevelScene::AddPart("test first", 10, [&](LevelScene::Context& context) {
        order.push_back("first: " + context.source->name);
    });
    // Components run after the bake and so can find the level's units. That is why this count must
    // differ from the two units that the parts see.
    LevelScene::RegisterComponent("Test Story", [&](LevelScene::Context&, const engine::save::Json& fields) {
        order.push_back("component " + fields.value("line", std::string()) + ": " +
                        std::to_string(Units().size()) + " units");
    });

    std::string error;
    std::vector<std::string> warnings;
    const fs::path file =
        AddLevel("W", "L", R"({"scene": "Built", "components": [{"type": "Test Story", "line": "a"}]})");
    auto source = LevelSceneTable::ReadSource(file, error, warnings);
    ASSERT_TRUE(source) << error;
    LevelSceneTable::Register(*source);
    engine::Scene* scene = LoadSceneNow("Built", engine::LoadSceneMode::Single);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->path(), "Assets/Scenes/Levels/Built.scene");

    // Checked as a hard stop, because the lines below index into the list.
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order[0], "first: Built");
    // Only the scene's own cat and toast units exist before the bake.
    EXPECT_EQ(order[1], "second: 2 units");
    EXPECT_NE(order[2], "component a: 2 units");
    std::vector<std::string> roots;
    for (engine::GameObject* root : scene->GetRootGameObjects())
        roots.push_back(root->name);
    for (const char* name : {"Main Camera", "Pixel Camera", "Ld Tool", "Visual", "Canvas"})
        EXPECT_NE(std::find(roots.begin(), roots.end(), name), roots.end()) << name;
    int walls = 0;
    for (Unit* unit : Units())
        walls += unit->type == UnitType::Wall;
    // Counts the walls of the walk level, which shows that the bake made units from the level's
    // data and not just the scene's own two.
    EXPECT_EQ(walls, 3);
    StepFrames(3);
}

// Runs the check twice: the checkout must give no problem at all, so each problem reported for the
// copy comes from the levels added to it.
TEST_F(LevelSceneTest, TheContentCheckPassesTheCheckoutAndNamesWhatIsBrokenInACopy) {
    // The hub's "scene.json" names its flow, the boss levels their boss components.
    WorldBaseGameFlow::Register();
    BossScenes::Register();
    BossStoveFlow::Register();
    BossGravityFlow::Register();
    MiniGames::Register();
    // The types above have to be registered by now, or the check would report each component that
    // names one as an unknown type.
    engine::ContentReport report;
    LevelSceneTable::CheckFolder(kRoot / "content/levels", report);
    EXPECT_TRUE(report.problems().empty()) << (report.Lines().empty() ? "" : report.Lines()[0]);

    fs::copy(kRoot / "content/levels", temp_, fs::copy_options::recursive);
    // Claims the name that the shipped level "S01" gets from its folders. "S01" sorts before
    // "Twin", so the added level is the one reported.
    AddLevel("Sandbox", "Twin", R"({"scene": "Level Sandbox-S01"})");
    AddLevel("Sandbox", "Typed", R"({"placeholder": "no"})");
    const fs::path damaged = AddLevel("Sandbox", "Damaged");
    WriteText(damaged, ReadText(damaged).substr(0, 40));
    const fs::path respaced = AddLevel("Sandbox", "Respaced");
    // A trailing newline does not change the data, yet the file no longer equals what the writer
    // would produce, and the check insists on the stored form.
    WriteText(respaced, ReadText(respaced) + "\n");
    // No toast, no room, and a portal onto a scene nobody registered.
    LevelData lone = level_test::PortalLevel(9, "Lone", "W01", "Level Nowhere");
    std::erase_if(lone.unitDataList, [](const UnitData& record) {
        return record.type == UnitType::PlayerToast || record.type == UnitType::CameraBounds;
    });
    WriteText(temp_ / "Sandbox" / "Lone" / "main.zlv", lone.WriteFile());
    // A theme without a palette, and a level that names no theme: both would play without walls.
    WriteText(temp_ / "Sandbox" / "Unthemed" / "main.zlv",
              level_test::PortalLevel(10, "Unthemed", "W77").WriteFile());
    LevelData unstamped = level_test::PortalLevel(11, "Unstamped", "W01");
    unstamped.themeKey.reset();
    WriteText(temp_ / "Sandbox" / "Unstamped" / "main.zlv", unstamped.WriteFile());
    engine::ContentReport broken;
    LevelSceneTable::CheckFolder(temp_, broken);
    std::vector<std::string> files;
    for (const auto& problem : broken.problems())
        files.push_back(fs::path(problem.file).lexically_relative(temp_).generic_string() + " " +
                        problem.item);
    // The list is exact, order included. Problems of single levels come first in folder order; the
    // portal of "Lone", unit 108, comes last, after the problems of all the levels.
    EXPECT_EQ(files, (std::vector<std::string>{
                         "Sandbox/Damaged/main.zlv LevelData", "Sandbox/Lone/main.zlv PlayerToast",
                         "Sandbox/Lone/main.zlv CameraBounds", "Sandbox/Respaced/main.zlv LevelData",
                         "Sandbox/Twin/scene.json scene", "Sandbox/Typed/scene.json placeholder",
                         "Sandbox/Unstamped/main.zlv themeKey", "Sandbox/Unthemed/main.zlv themeKey",
                         "Sandbox/Lone/main.zlv unit 108"}));
    const auto unthemed =
        std::find_if(broken.problems().begin(), broken.problems().end(),
                     [](const auto& problem) { return problem.file.find("Unthemed") != std::string::npos; });
    ASSERT_NE(unthemed, broken.problems().end());
    EXPECT_NE(unthemed->reason.find("\"W77\" has no palette"), std::string::npos) << unthemed->reason;
}

} // namespace

namespace {

// Loads the level without passing through the map. Its settings name a world and a node, and
// loading makes that node current, which is what lets the exit find "L02" as the next level.
TEST_F(LevelSceneTest, ADirectStartMakesItsNodeCurrentSoItsExitGoesOnAsFromTheMap) {
    std::string error;
    std::vector<std::string> warnings;
    auto source = LevelSceneTable::ReadSource(kRoot / "content/levels/W01/L01/main.zlv", error, warnings);
    ASSERT_TRUE(source) << error;
    LevelSceneTable::Register(*source);
    LoadSceneNow("Level W01-L01");
    EXPECT_EQ(GameProgress::CurrentLevel(), std::optional<std::string>("L01"));
    auto* flow = engine::GameObject::FindObjectOfType<ZuriLdGameFlowControl>();
    ASSERT_TRUE(flow);
    StepFrames(3);
    // This test has no loading screen to open; the request is what counts.
    ExpectError("\"Zuri Loading Screen\" is not registered");
    // The expected error is announced before this call because the call itself raises it. The path
    // of the next level is set all the same, and that is what is checked.
    flow->PostExitLevelAction(false);
    EXPECT_NE(LoadingManager::LoadingScenePath.find("Level W01-L02"), std::string::npos)
        << LoadingManager::LoadingScenePath;
    EXPECT_TRUE(GameProgress::ShouldSave);
}

// The level has no settings and so no node. Its exit must warn once and leave the loading path
// empty, rather than pick some level to go to.
TEST_F(LevelSceneTest, AnExitWithoutAWorldNodeWarnsOnce) {
    const fs::path file = AddLevel("Sandbox", "Lone");
    std::string error;
    std::vector<std::string> warnings;
    auto source = LevelSceneTable::ReadSource(file, error, warnings);
    ASSERT_TRUE(source) << error;
    LevelSceneTable::Register(*source);
    LoadSceneNow(source->name);
    StepFrames(3);
    engine::GameObject::FindObjectOfType<ZuriLdGameFlowControl>()->PostExitLevelAction(false);
    EXPECT_EQ(CountLogs("Level finished: no world node follows", engine::LogLevel::Warning), 1);
    EXPECT_TRUE(LoadingManager::LoadingScenePath.empty());
}

// A wrong world or node is not an error: the level still loads and plays, with one warning that
// names its settings file.
TEST_F(LevelSceneTest, AWorldOrNodeThatNamesNoMapNodeWarnsAndIsNotMadeCurrent) {
    struct Case {
        const char* settings;
        const char* warning;
    };
    const Case cases[] = {
        {R"({"world": "../../W01", "node": "L01"})", "world \"../../W01\" names no world setting"},
        {R"({"world": "W01", "node": "L99"})", "node \"L99\" is no node of world \"W01\""},
        {R"({"node": "L01"})", "node \"L01\" is given without a world"},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        // The running number gives each case its own folder and so its own scene name, "Level
        // Sandbox-Named0" and onwards, which keeps one registration from standing in for another.
        const fs::path file = AddLevel("Sandbox", "Named" + std::to_string(index++), c.settings);
        std::string error;
        std::vector<std::string> warnings;
        auto source = LevelSceneTable::ReadSource(file, error, warnings);
        ASSERT_TRUE(source) << error;
        LevelSceneTable::Register(*source);
        // Warnings are counted exactly, so those of the case before have to go first.
        ClearLogs();
        LoadSceneNow(source->name, engine::LoadSceneMode::Single);
        EXPECT_EQ(CountLogs(c.warning, engine::LogLevel::Warning), 1);
        EXPECT_TRUE(HasLog((file.parent_path() / "scene.json").string(), engine::LogLevel::Warning));
        // The unknown node must not become current, or progress would be recorded against a node
        // that the map does not have.
        EXPECT_NE(GameProgress::CurrentLevel(), std::optional<std::string>("L99"));
    }
    // The shipped levels name their nodes rightly.
    const fs::path shipped = kRoot / "content/levels/W01/L01/main.zlv";
    std::string error;
    std::vector<std::string> warnings;
    auto source = LevelSceneTable::ReadSource(shipped, error, warnings);
    ASSERT_TRUE(source) << error;
    LevelSceneTable::Register(*source);
    ClearLogs();
    LoadSceneNow(source->name, engine::LoadSceneMode::Single);
    // The counterpart to the cases above: a level with a valid world and node must not warn, so a
    // check that always warned would fail here.
    EXPECT_FALSE(HasLog("the level is played without a map node"));
}

// Follows one baked level through several results of the bake: the game mode, the host of a key
// group, the background colour and a closed portal.
TEST_F(LevelSceneTest, TheBakeWakesTheUnitsInTheLoadingModeThenHostsKeyGroupsAndColoursTheBackground) {
    LevelData level = level_test::PortalLevel(1, "Keys", "W02");
    // Three orbs of one tag; the second is the first wired one, to the portal and the sign.
    for (int32_t i = 0; i < 3; ++i) {
        UnitData orb =
            level_test::WithString(level_test::Record(120 + i, UnitType::KeyOrb, GridRect(50 + i * 2, 48)),
                                   KeyOrbUnit::TAG_INPUT, "a");
        // The first orb stays unwired on purpose. If the host were simply the first orb of the
        // tag, the expected list would start with true.
        if (i >= 1)
            orb.refUIDs = std::make_shared<std::vector<int32_t>>(std::vector<int32_t>{108, 130});
        level.AddUnit(orb);
    }
    level.AddUnit(level_test::Record(130, UnitType::ExitSign, GridRect(60, 48)));
    const fs::path folder = temp_ / "W" / "Keys";
    WriteText(folder / "main.zlv", level.WriteFile());
    std::string error;
    std::vector<std::string> warnings;
    auto source = LevelSceneTable::ReadSource(folder / "main.zlv", error, warnings);
    ASSERT_TRUE(source) << error;
    LevelSceneTable::Register(*source);
    // Set to another mode first, so that finding PlayLevel afterwards proves the load changed it.
    GameLauncher::GameMode = GameMode::LevelMap;
    LoadSceneNow(source->name, engine::LoadSceneMode::Single);
    EXPECT_EQ(GameLauncher::GameMode, GameMode::PlayLevel);

    std::vector<bool> hosts;
    int total = 0;
    for (KeyOrb* orb : engine::GameObject::FindObjectsOfType<KeyOrb>(true)) {
        hosts.push_back(orb->IsHost);
        if (orb->IsHost)
            total = orb->TotalCount;
    }
    // The second and third orbs are both wired, but one group has one host, the first wired one.
    // Its total is 3, so the unwired orb counts too.
    EXPECT_EQ(hosts, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(total, 3);
    auto* customizer = engine::GameObject::FindObjectOfType<LevelCustomizer>();
    ASSERT_TRUE(customizer);
    // The level's theme "W02" selects the second background colour, at index 1.
    EXPECT_EQ(customizer->mainCamera->backgroundColor, customizer->camBGColors[1]);
    // A wired portal starts closed until its source turns on.
    StepFrames(3);
    auto* portal = engine::GameObject::FindObjectOfType<ExitPortal>();
    ASSERT_TRUE(portal);
    EXPECT_NEAR(portal->transform()->localScale().x, 0.0f, 1e-6f);
}

} // namespace

namespace {

// Sends event names to a running level and checks both switches after each one, so an event that
// moved the wrong switch would be caught.
TEST_F(LevelSceneTest, TheLevelEventsSwitchTheToastsJumpAndTheCatsRandomIdlesAndIgnoreOtherNames) {
    ZuriCharacterClasses::Register();
    engine::platformer::CharacterFile::RegisterAll();
    std::string error;
    std::vector<std::string> warnings;
    // Not the first level: its intro holds the toast's jump back until the intro ends.
    auto source = LevelSceneTable::ReadSource(kRoot / "content/levels/W01/L02/main.zlv", error, warnings);
    ASSERT_TRUE(source) << error;
    LevelSceneTable::Register(*source);
    ASSERT_NE(LoadSceneNow(source->name, engine::LoadSceneMode::Single), nullptr);
    StepFrames(3);
    auto* flow = engine::GameObject::FindObjectOfType<ZuriLdGameFlowControl>();
    ASSERT_NE(flow, nullptr);
    ASSERT_TRUE(flow->playerToast && flow->playerZuri);
    ToastCharacterFlipJump* jump = flow->playerToast->FlipJumpAbility();
    PlayerAnimation* look = PlayerAnimation::Of(flow->playerZuri.Get());
    ASSERT_TRUE(jump && look);
    // Sends the name the way a level trigger does, through the global event and not by calling the
    // flow, so the flow's subscription is tested as well.
    const auto send = [](const char* name) {
        GameUtil::Dispatch(nullptr, GameEvent::TriggerTargetEvent, std::string(name));
    };
    // The two flags are the state expected after the event, not the change it makes. Steps build
    // on each other: the jump is off only after the third step and on again from the fourth.
    struct Step {
        const char* name;
        bool jumpPermitted;
        bool randomIdle;
    };
    // Names are compared exactly: a different case or a trailing space is another name.
    for (const Step& step :
         {Step{"Disable toast jump", true, true}, Step{"disable toast jump ", true, true},
          Step{"disable toast jump", false, true}, Step{"enable toast jump", true, true},
          Step{"disable kitty random idle", true, false}, Step{"enable kitty random idle", true, false}}) {
        SCOPED_TRACE(step.name);
        send(step.name);
        EXPECT_EQ(jump->AbilityPermitted, step.jumpPermitted);
        EXPECT_EQ(look->canPlayRandomIdle, step.randomIdle);
    }
    // Comparing the two alone would also pass if both were null, so the next line rules that out.
    EXPECT_EQ(flow->meowAbility.Get(), flow->playerZuri->meow());
    EXPECT_NE(flow->meowAbility.Get(), nullptr);
}

// Loading a scene over itself destroys and rebuilds it under the same name. The levels are chosen
// to differ: two shipped ones and one with a wall that the bake changes.
TEST_F(LevelSceneTest, ALevelSceneLoadsAgainOverItself) {
    std::string error;
    std::vector<std::string> warnings;
    // A blueprint wall hides its block when the bake puts it in container mode.
    LevelData blueprint = level_test::WalkLevel(1, "Blueprint");
    blueprint.AddUnit(level_test::Record(140, UnitType::Wall, GridRect({40, 50}, {42, 52})));
    WriteText(temp_ / "W" / "Blueprint" / "main.zlv", blueprint.WriteFile());
    for (const fs::path& file :
         {kRoot / "content/levels/W01/L02/main.zlv", kRoot / "content/levels/W01/B01/main.zlv",
          temp_ / "W" / "Blueprint" / "main.zlv"}) {
        auto source = LevelSceneTable::ReadSource(file, error, warnings);
        ASSERT_TRUE(source) << error;
        LevelSceneTable::Register(*source);
        for (int i = 0; i < 3; ++i) {
            ASSERT_NE(LoadSceneNow(source->name, engine::LoadSceneMode::Single), nullptr);
            // Runs 0, 1 and then 2 frames, so the first reload replaces a scene that has not yet
            // run a frame and the next one a scene that has run just one.
            StepFrames(i);
        }
    }
    // After nine loads one flow control is left; a second would mean that an earlier scene's
    // objects outlived it.
    EXPECT_EQ(engine::GameObject::FindObjectsOfType<ZuriLdGameFlowControl>().size(), 1u);
}

} // namespace
