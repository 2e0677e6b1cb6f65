// The developer commands as typed into the console: each reaches its service, values out of range
// are refused with a warning and change nothing, and the flags' answers spell booleans the way the
// designers read them.

#include "../game/services/ProgressFixture.h"
#include "Drumel.Common/GameEnums.h"
#include "Drumel.Common/GameLauncher.h"
#include "Vesk.LD.Runtime/library/LevelCreator.h"
#include "Vesk.LD.Runtime/library/map/MdToolControl.h"
#include "Vesk.LD.Runtime/model/GameStats.h"
#include "devtools/LevelCheat.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayTrace.h"
#include "engine/events/BusObserver.h"
#include "engine/render/Camera.h"
#include "engine/render/OutlineRenderer.h"
#include "engine/render/Screen.h"
#include "engine/services/LogConsole.h"
#include "engine/ui/PerformanceOverlay.h"
#include "game/characters/ZuriCharacterHorizontalMovement.h"
#include "game/services/GameProgress.h"
#include "game/services/GameSettings.h"
#include "game/services/LevelTimer.h"
#include "game/services/PlayerSkinManager.h"
#include "game/services/VeskSave.h"
#include "game/ui/menus/MainMenu.h"

#include <any>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using engine::LogConsole;
using engine::LogLevel;

class LevelCheatCommandsTest : public progresstest::ProgressTest {
protected:
    // Prepares the console with the developer commands, a small set of skins and an observer that
    // writes down every event as text. The skin commands can succeed only for the names installed
    // here.
    void SetUp() override {
        ProgressTest::SetUp();
        progresstest::InstallWorlds({});
        progresstest::InstallSkins({{"Duvev Skin 0", true}, {"Duvev Skin 2", true}, {"Toast Skin 0", true}});
        LogConsole::SetExists(true);
        LevelCheat::RegisterCommands();
        // Turns an event into one string, its name followed by its arguments, so a test can
        // compare whole lists: a mirror event with a true flag reads "GameEvent.SetGameMirror
        // true".
        observer_ = engine::BusObserver::Add([this](engine::EventKey event, const engine::EventArgs& args) {
            std::string text = event.ToString();
            for (size_t i = 0; i < args.size(); ++i) {
                // The pointer form of any_cast gives null on another type instead of throwing, and
                // it matches exact types only, so a bool is never taken for a number. An argument
                // of a type not listed here is left out of the text.
                if (const int* number = std::any_cast<int>(&args[i]))
                    text += " " + std::to_string(*number);
                else if (const bool* flag = std::any_cast<bool>(&args[i]))
                    text += *flag ? " true" : " false";
                else if (const std::string* word = std::any_cast<std::string>(&args[i]))
                    text += " \"" + *word + "\"";
            }
            events.push_back(text);
        });
    }
    // The observer holds a pointer to this fixture, so it has to go before the fixture does. The
    // game mode and the loading flag are static and would carry over to the next test.
    void TearDown() override {
        engine::BusObserver::Remove(observer_);
        LogConsole::NotifyHidden();
        GameLauncher::GameMode = GameMode::Unknown;
        GameLauncher::InLoadingState = false;
        ProgressTest::TearDown();
    }
    // The line run as typed; the events it dispatched are in `events`.
    void Type(const std::string& line) {
        // Logs and events of the previous line are dropped first, so the checks that follow speak
        // of this line alone.
        ClearLogs();
        events.clear();
        LogConsole::Run(line);
    }
    std::vector<std::string> events;

private:
    int observer_ = 0;
};

// The code must match exactly: 314 leaves the flag alone, while 315 switches it on with one
// command and off with the other.
TEST_F(LevelCheatCommandsTest, TheFlagsAnswerWithTheirStateAndAWrongCodeSaysNothing) {
    Type("cheat 314");
    EXPECT_FALSE(LevelCheat::GetCheatState());
    EXPECT_TRUE(Messages().empty()) << "a wrong code prints nothing";
    Type("cheat 315");
    EXPECT_TRUE(LevelCheat::GetCheatState());
    EXPECT_TRUE(HasLog("Zuri free move: True"));
    Type("uncheat 315");
    EXPECT_FALSE(LevelCheat::GetCheatState());
    EXPECT_TRUE(HasLog("Zuri free move: False"));

    // The argument names the normal state, so 0 is what turns the developer mode on.
    Type("normal_state 0");
    EXPECT_TRUE(LevelCheat::InDevMode());
    Type("normal_state 7");
    EXPECT_FALSE(LevelCheat::InDevMode()) << "anything but 0 is the normal state";

    // Twice in a row restores the flag, and the title reloads both times.
    GameLauncher::GameMode = GameMode::TitleScreen;
    // Kept so that the end of the block can show that two toggles cancel out.
    const bool before = LevelCheat::GetLevelDesignMenu();
    Type("level_design");
    EXPECT_TRUE(HasLog("level design: True"));
    EXPECT_EQ(loads().size(), 1u);
    Type("level_design");
    EXPECT_TRUE(HasLog("level design: False"));
    EXPECT_EQ(LevelCheat::GetLevelDesignMenu(), before);
    // Type does not clear the recorded loads, so the count runs on from 1 to 2.
    EXPECT_EQ(loads().size(), 2u);
}

TEST_F(LevelCheatCommandsTest, TheStateRuleTogglesEachOutlineSwitchByItself) {
    // 1 switches on, 0 switches off and -1 flips the current state. The 2 gives no result, which
    // tells the caller to leave the switch as it is.
    for (auto [state, current, result] :
         {std::tuple{1, false, std::optional<bool>(true)}, std::tuple{0, true, std::optional<bool>(false)},
          std::tuple{-1, true, std::optional<bool>(false)}, std::tuple{-1, false, std::optional<bool>(true)},
          std::tuple{2, true, std::optional<bool>()}})
        EXPECT_EQ(LevelCheat::ApplyState(state, current), result) << state << " " << current;

    engine::GameObject* eye = engine::GameObject::Create("Main Camera");
    eye->tag = "MainCamera";
    eye->AddComponent<engine::Camera>();
    auto* first = eye->AddComponent<engine::OutlineRenderer>();
    auto* second = eye->AddComponent<engine::OutlineRenderer>();
    // The two renderers start out different, so a toggle worked out once and applied to both would
    // show: each must flip from its own state.
    second->SetEnabled(false);
    // Without an argument the command toggles, and on and off become off and on.
    Type("outline");
    EXPECT_FALSE(first->enabled());
    EXPECT_TRUE(second->enabled());
    // A state outside the rule changes neither renderer.
    Type("outline 5");
    EXPECT_FALSE(first->enabled());
    EXPECT_TRUE(second->enabled());
    // An explicit state brings both to the same value, wherever each of them stood.
    Type("outline 1");
    EXPECT_TRUE(first->enabled());
    EXPECT_TRUE(second->enabled());
}

TEST_F(LevelCheatCommandsTest, DisplayCommandsApplyOrRefuseWithAWarning) {
    engine::Screen::SetVirtualResolutions({{800, 600, 60}, {1024, 768, 60}, {1920, 1080, 60}});
    // Without arguments the command takes 1920 x 1080, here both the last and the largest mode in
    // the list, in full screen. The event carries the height.
    Type("resolution");
    EXPECT_EQ(engine::Screen::resolution().width, 1920);
    EXPECT_TRUE(engine::Screen::fullScreen());
    EXPECT_EQ(events, std::vector<std::string>{"GameEvent.OnGameResolutionChanged 1080"});
    // The third argument chooses the screen mode, and 3 gives a window.
    Type("resolution 1280 720 3");
    EXPECT_EQ(engine::Screen::resolution().width, 1280);
    EXPECT_EQ(engine::Screen::resolution().height, 720);
    EXPECT_FALSE(engine::Screen::fullScreen());
    // Each line has one argument out of range: a width of 0 or 16385, or a screen mode of 4 or -1.
    // The width of 1280 from the accepted line shows that nothing was applied.
    for (const char* refused :
         {"resolution 0 720", "resolution 16385 720", "resolution 1280 720 4", "resolution 1280 720 -1"}) {
        Type(refused);
        EXPECT_EQ(engine::Screen::resolution().width, 1280) << refused;
        EXPECT_TRUE(events.empty()) << refused;
        EXPECT_EQ(CountLogs("resolution:", LogLevel::Warning), 1) << refused;
    }
    Type("resolution_list");
    EXPECT_TRUE(HasLog("800 x 600 @ 60Hz\n1024 x 768 @ 60Hz\n1920 x 1080 @ 60Hz"));
    Type("resolution_current");
    EXPECT_TRUE(HasLog("Screen.currentResolution"));
    Type("pixel_res 5000");
    EXPECT_EQ(CountLogs("pixel_res:", LogLevel::Warning), 1);

    Type("fps 30");
    EXPECT_EQ(GameStats::FPS, 30);
    Type("fps 0");
    EXPECT_EQ(GameStats::FPS, -1) << "below 1 is the engine's no target";

    GameSettings* settings = GameSettings::instance();
    // The value stored before the command, the line typed and the value expected afterwards.
    struct Visual {
        int stored;
        const char* line;
        int result;
    };
    // With -1 a stored 1 becomes 0, and both 0 and 2 become 1, so the toggle is not a plain sign
    // or bit flip. An explicit value is stored as given, even 5.
    for (Visual c : {Visual{2, "scene_visual -1", 1}, Visual{1, "scene_visual -1", 0},
                     Visual{0, "scene_visual -1", 1}, Visual{1, "scene_visual 5", 5}}) {
        settings->SceneVisual = c.stored;
        Type(c.line);
        EXPECT_EQ(settings->SceneVisual, c.result) << c.stored << " " << c.line;
    }

    Type("speed_run");
    EXPECT_TRUE(LevelTimer::IsSpeedRunOn);
    EXPECT_EQ(LevelTimer::SpeedRunPastTime, 0);
    // The speed run flag is static, so it is reset here instead of staying on for later tests.
    LevelTimer::ResetStatics();

    // The first call makes the overlay and the second only hides it. Find still returns the hidden
    // one, which is how the command avoids making another.
    Type("perf_overlay");
    engine::ui::PerformanceOverlay* overlay = engine::ui::PerformanceOverlay::Find();
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(overlay->gameObject()->activeInHierarchy());
    Type("perf_overlay");
    EXPECT_FALSE(overlay->gameObject()->activeInHierarchy());
    EXPECT_EQ(engine::ui::PerformanceOverlay::Find(), overlay) << "one overlay, flipped";

    // The object has nothing but its name, so the name alone must be enough for the command to
    // find it.
    engine::GameObject* menu = engine::GameObject::Create("In-Game Menu");
    Type("disable_gui");
    EXPECT_FALSE(menu->activeSelf());
}

TEST_F(LevelCheatCommandsTest, EventCommandsDispatchWithTheirArguments) {
    // `events` is the full list expected for the line, so an empty one demands that nothing was
    // dispatched. A null `log` leaves the log unchecked.
    struct Case {
        const char* line;
        std::vector<std::string> events;
        const char* log;
    };
    // Some rows differ only in an argument: filter_run and filter_check send the same event and
    // are told apart by its flag, and a theme given without a tag sends an empty string in the
    // tag's place. For the mirror 1 means true, and 3 gives false.
    const Case cases[] = {
        {"kemoji 2", {"GameEvent.KittyEmoji 2"}, nullptr},
        {"mirror 1", {"GameEvent.SetGameMirror true"}, nullptr},
        {"mirror 3", {"GameEvent.SetGameMirror false"}, nullptr},
        {"toast_control 2", {"GameEvent.ToastControlSchemeChanged"}, nullptr},
        {"ld_clear_tags", {"LDEvent.ClearFolderTags"}, "Clear all tags in current folder"},
        {"ld_set_themes W02", {"LDEvent.SetFolderTheme \"W02\" \"\""}, "Set theme: W02"},
        {"ld_set_themes W02 easy",
         {"LDEvent.SetFolderTheme \"W02\" \"easy\""},
         "Set theme: W02 with tag: easy"},
        {"filter_run 3", {"LDEvent.RunLevelFolderFilter 3 false"}, nullptr},
        {"filter_check 0", {"LDEvent.RunLevelFolderFilter 0 true"}, nullptr},
        // Outside cart play the cart commands do nothing.
        {"cartlevel 0", {}, nullptr},
    };
    for (const Case& c : cases) {
        Type(c.line);
        EXPECT_EQ(events, c.events) << c.line;
        if (c.log) {
            EXPECT_TRUE(HasLog(c.log)) << c.line;
        }
    }
    // The event for toast_control carries no number, so the value set by that row is checked here
    // in the settings.
    EXPECT_EQ(GameSettings::instance()->ToastControlScheme, 2);

    // The same line did nothing in the table above; the mode alone makes the difference.
    GameLauncher::GameMode = GameMode::CartPlay;
    Type("cartlevel 0");
    EXPECT_EQ(events, std::vector<std::string>{"LDEvent.PlayCartLevel 1"}) << "0 plays the second level";
    // The mode still allows the command, so only the loading flag can hold it back.
    GameLauncher::InLoadingState = true;
    Type("cartlevel 0");
    EXPECT_TRUE(events.empty()) << "nothing while loading";
}

// The folder reorder renames level folders, so it runs on the browse screen only; the map commands
// need an open map. Every refusal answers, and none of them dispatches or renames anything.
TEST_F(LevelCheatCommandsTest, LibraryAndMapCommandsAnswerWhenTheirToolIsMissingOrElsewhere) {
    struct Case {
        const char* line;
        const char* warning;
    };
    // Nothing is in the scene yet, so the first three rows report their missing tool. The last
    // three pass an argument too many and must hear about that instead, which means the argument
    // count is checked before the tool is looked for.
    const Case nothingOpen[] = {
        {"reorder_level", "reorder_level: no level library is open"},
        {"print_map_data", "print_map_data: no map is open"},
        {"generate_test_table", "generate_test_table: no map is open"},
        {"reorder_level now", "reorder_level takes 0"},
        {"print_map_data 1", "print_map_data takes 0"},
        {"generate_test_table x", "generate_test_table takes 0"},
    };
    for (const Case& c : nothingOpen) {
        Type(c.line);
        EXPECT_TRUE(HasLog(c.warning, LogLevel::Warning)) << c.line;
        EXPECT_TRUE(events.empty()) << c.line;
    }

    engine::GameObject* editor = engine::GameObject::Create("Level Creator");
    // With the level library present, reorder_level gets past its first check, and the refusals
    // below have to come from the game mode.
    editor->AddComponent<LevelCreator>();
    // The designer's controller sits in the editor scene whether a map is open or not.
    editor->AddComponent<MdToolControl>();
    // Three modes other than browsing; each must give the same answer and dispatch nothing.
    for (GameMode mode : {GameMode::LdEditLevel, GameMode::LdPlayLevel, GameMode::MdEdit}) {
        GameLauncher::GameMode = mode;
        Type("reorder_level");
        EXPECT_TRUE(HasLog("reorder_level: only on the level library's browse screen", LogLevel::Warning))
            << static_cast<int>(mode);
        EXPECT_TRUE(events.empty()) << static_cast<int>(mode);
    }
    GameLauncher::GameMode = GameMode::MdEdit;
    // Mode and controller are both right now, so what is refused is the lack of an open map. A
    // check for the controller alone would let these commands through.
    for (const char* line : {"print_map_data", "generate_test_table"}) {
        Type(line);
        EXPECT_TRUE(HasLog(std::string(line) + ": no map is open", LogLevel::Warning)) << line;
        EXPECT_TRUE(events.empty()) << line;
    }

    GameLauncher::GameMode = GameMode::LdBrowse;
    Type("reorder_level");
    // The colon keeps this to the command's own refusals, which all begin with its name.
    EXPECT_FALSE(HasLog("reorder_level:", LogLevel::Warning));
    EXPECT_EQ(events, std::vector<std::string>{"LDEvent.DiskDataLoaded"}) << "the browse screen reloads";
}

TEST_F(LevelCheatCommandsTest, SoundAndSettingsCommandsClampAndRefuse) {
    GameSettings* settings = GameSettings::instance();
    // Volumes are limited to 0 to 100 and not refused: 150 becomes 100 and -5 becomes 0.
    Type("sfx 150");
    EXPECT_EQ(settings->SfxVolume, 100);
    Type("bgm -5");
    EXPECT_EQ(settings->BgmVolume, 0);
    // Sets both volumes at once, here away from the two limits reached above.
    Type("volume 40");
    EXPECT_EQ(settings->SfxVolume, 40);
    EXPECT_EQ(settings->BgmVolume, 40);

    auto& mixer = engine::audio::AudioMixer::Get();
    // The rows build on each other, so their order matters. 0 mutes, 7 is no valid state and
    // leaves the 0, the first -1 flips it to 1 and the second back to 0, and 1 sets full volume.
    // That also leaves the listener audible at the end.
    for (auto [line, volume] :
         {std::pair{"audio 0", 0.0f}, std::pair{"audio 7", 0.0f}, std::pair{"audio -1", 1.0f},
          std::pair{"audio -1", 0.0f}, std::pair{"audio 1", 1.0f}}) {
        Type(line);
        EXPECT_EQ(mixer.listenerVolume(), volume) << line;
    }

    Type("play_sfx_10 meow -1");
    EXPECT_EQ(CountLogs("play_sfx_10:", LogLevel::Warning), 1);

    Type("takes_two 1");
    EXPECT_TRUE(ZuriCharacterHorizontalMovement::ToastInterupt);
    Type("takes_two 0");
    EXPECT_FALSE(ZuriCharacterHorizontalMovement::ToastInterupt);
    Type("level_map_visible 1");
    EXPECT_TRUE(settings->LevelMapVisible);

    Type("offline_demo");
    EXPECT_TRUE(MainMenu::ClearSaveOnNewGame);
    EXPECT_TRUE(HasLog("Clear Save On New Game = true"));
    // A static flag, put back by hand so that it does not reach the next test.
    MainMenu::ClearSaveOnNewGame = false;

    // No frame is stepped after the line, so the start and the failure are both logged within the
    // command itself.
    Type("synclc");
    EXPECT_TRUE(HasLog("Waiting for Localization..."));
    EXPECT_TRUE(HasLog("Localization sync failed", LogLevel::Warning));
}

TEST_F(LevelCheatCommandsTest, ProgressCommandsRefuseWhatTheSlotCouldNotHold) {
    progress().LoadSave(1);
    // Each number is refused with a single warning while slot 1 stays loaded.
    for (const char* line : {"load_save 0", "load_save 4", "load_save 7"}) {
        Type(line);
        EXPECT_EQ(CountLogs("load_save:", LogLevel::Warning), 1) << line;
    }
    // The refusal must come before any file is touched, so no save file for slot 7 may turn up.
    EXPECT_FALSE(std::filesystem::exists(dataDir() / "Save V2/GameProgress7.es3"));

    auto* skins = engine::GameObject::Create("Skins")->AddComponent<PlayerSkinManager>();
    StepFrames(1);
    // The number completes the skin's name, so 2 selects "Duvev Skin 2". For 9 no skin is
    // installed, and the key keeps its earlier value instead of pointing at a missing one.
    Type("kitty_skin 2");
    EXPECT_EQ(skins->skinData.kittySkinKey, "Duvev Skin 2");
    Type("kitty_skin 9");
    EXPECT_EQ(skins->skinData.kittySkinKey, "Duvev Skin 2") << "no skin of that name";
    EXPECT_EQ(CountLogs("kitty_skin:", LogLevel::Warning), 1);
    // The only toast skin installed ends in 0, so 4 is refused in the same way.
    Type("toast_skin 4");
    EXPECT_EQ(CountLogs("toast_skin:", LogLevel::Warning), 1);

    Type("print_progress");
    EXPECT_TRUE(HasLog("Game Progress: "));
    Type("unlock_all_levels");
    EXPECT_TRUE(HasLog("unlock all levels"));
    // Unlocking the levels grants this feature along with them.
    EXPECT_TRUE(GameProgress::HasFeature("Pass Intro"));
    Type("unlock_all_skins");
    EXPECT_TRUE(HasLog("Unlock all skins"));
    EXPECT_TRUE(GameProgress::IsUnlock("Duvev Skin 2"));
}

TEST_F(LevelCheatCommandsTest, HelpListsTheCommandsWithTheirDescriptions) {
    Type("help");
    // Both the names and the descriptions are looked for, so a command registered without its text
    // would fail here.
    for (const char* line :
         {"level_design", "toggle level design menu", "perf_overlay", "toggle performance overlay"})
        EXPECT_TRUE(HasLog(line)) << line;
    // One name can stand for several forms. The help for it must list both, the one without
    // arguments that resets and the one that takes a width and a height.
    Type("help resolution");
    EXPECT_TRUE(HasLog("Reset Resolution"));
    EXPECT_TRUE(HasLog("Set Resolution width height"));
}

} // namespace
