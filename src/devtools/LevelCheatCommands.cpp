/*
 * Fills the console's registry with the developer commands and holds the helpers their handlers
 * share. RegisterCommands runs one function per subject, and each of these calls Add with a name,
 * a description, the parameter types and a handler. A handler runs later, when its command is
 * entered, so it looks up scene objects and the game mode at that moment and copes with their
 * absence. The helpers check typed numbers and names before they change anything, and most
 * refusals go to the log as warnings. Handlers act through the game's settings, progress and sound
 * classes, through dispatched events, or through LevelCheat.
 */
#include "devtools/DebugConsoleHelper.h"
#include "devtools/LevelCheat.h"
#include "devtools/playtest/PlaytestAnalyzer.h"

#include "Drumel.Common/GameEnums.h"
#include "Drumel.Common/GameEvent.h"
#include "Drumel.Common/GameLauncher.h"
#include "Drumel.Common/LoadingManager.h"
#include "DrumelRunTime/GameUtil.h"
#include "Vesk.LD.Runtime/library/LevelCreator.h"
#include "Vesk.LD.Runtime/library/MDEvent.h"
#include "Vesk.LD.Runtime/library/map/MdToolControl.h"
#include "Vesk.LD.Runtime/model/GameStats.h"
#include "Vesk.LD.Runtime/model/HintObject.h"
#include "Vesk.LD.Runtime/model/LDEvent.h"
#include "Vesk.LD.Runtime/model/LdDataHelper.h"
#include "Vesk.LD.Runtime/model/LdDataManager.h"
#include "Vesk.LD.Runtime/model/PixelCamera.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/SoundEngine.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/OutlineRenderer.h"
#include "engine/render/Screen.h"
#include "engine/services/LogConsole.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/PerformanceOverlay.h"
#include "game/characters/ZuriCharacterHorizontalMovement.h"
#include "game/flow/editor/LdEditQuickActionControl.h"
#include "game/flow/level/PixelCameraControl.h"
#include "game/flow/screen/InstaNotification.h"
#include "game/services/GameProgress.h"
#include "game/services/GameSettings.h"
#include "game/services/LevelTimer.h"
#include "game/services/PlayerSkinManager.h"
#include "game/services/PlayerSkinSettings.h"
#include "game/services/VeskSave.h"
#include "game/services/VeskVibration.h"
#include "game/services/ZuriSoundManager.h"
#include "game/ui/keybinding/VeInputMapper.h"
#include "game/ui/menus/MainMenu.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using engine::ConsoleArgs;
using engine::ConsoleParam;
constexpr ConsoleParam kInt = ConsoleParam::Int;
constexpr ConsoleParam kFloat = ConsoleParam::Float;
constexpr ConsoleParam kString = ConsoleParam::String;

// The limits are inclusive, and the code that uses them refuses anything below 1, so save slots
// are numbered 1, 2 and 3.
constexpr int kMaxResolutionSide = 16384;
constexpr int kMaxPixelHeight = 4096;
constexpr int kSaveSlots = 3;

// One name may be added several times with different parameter lists, as "resolution" is with
// none, two and three numbers. The handler reads its arguments by position, so the list must cover
// each index it uses: args.Int(2) needs three entries.
void Add(const char* name, const char* description, std::vector<ConsoleParam> params,
         engine::ConsoleCommands::Handler handler) {
    engine::LogConsole::Commands().Register(name, description, std::move(params), std::move(handler));
}

// Gives text such as "1920 x 1080 @ 60Hz"; the list and the current-resolution command share it so
// that they read alike.
std::string ResolutionText(const engine::Resolution& mode) {
    return fmt::format("{} x {} @ {}Hz", mode.width, mode.height, mode.refreshRate);
}

// Types 0 and 1 are the two full-screen modes, 2 and 3 windows (maximised or not).
bool ApplyResolution(int width, int height, int type) {
    // A side of 16384 passes, while 0 and 16385 are refused. Both checks come before the first
    // change, so a refused call leaves the screen as it was and sends no event.
    if (width < 1 || height < 1 || width > kMaxResolutionSide || height > kMaxResolutionSide) {
        engine::Log::Warning("resolution: {} x {} is outside 1..{}", width, height, kMaxResolutionSide);
        return false;
    }
    if (type < 0 || type > 3) {
        engine::Log::Warning("resolution: the mode {} is not one of 0, 1, 2 or 3", type);
        return false;
    }
    // Only the outcome of type <= 1 reaches the screen, so 0 acts like 1 and 2 like 3. The refresh
    // rate in use is carried over.
    engine::Screen::SetResolution(width, height, type <= 1, engine::Screen::resolution().refreshRate);
    // Sent after the screen call, with the height as its only argument; listeners that need the
    // width have to ask for it.
    GameUtil::Dispatch(nullptr, GameEvent::OnGameResolutionChanged, height);
    return true;
}

PixelCameraControl* PixelControl() {
    return engine::GameObject::FindObjectOfType<PixelCameraControl>();
}

void ApplyPixelHeight(int height) {
    PixelCameraControl* control = PixelControl();
    // -1 is exempt from the range because it asks for a calculated height instead of naming one.
    // The check stands before the test for a control, so a bad number is reported even in a scene
    // that has none.
    if (height != -1 && (height < 1 || height > kMaxPixelHeight)) {
        engine::Log::Warning("pixel_res: the height {} is outside 1..{}", height, kMaxPixelHeight);
        return;
    }
    if (!control)
        return;
    if (height == -1) {
        // The height is calculated first and the pixel camera updated after it; the other way
        // round the update would run before the new calculation.
        control->CalculatePixelHeight();
        control->UpdatePixelCam();
    } else {
        control->SetPixelHeight(height);
    }
}

void ApplyPixelCam(int state) {
    PixelCameraControl* control = PixelControl();
    // Either the control or its camera may be absent, and both cases end quietly at the next test.
    PixelCamera* pixel = control ? control->pixelCamera.Get() : nullptr;
    if (!pixel)
        return;
    // -1 flips the camera's present state, which is what the command without an argument passes; a
    // number such as 5 gives no value and changes nothing.
    if (std::optional<bool> on = LevelCheat::ApplyState(state, pixel->enabled()))
        pixel->SetEnabled(*on);
}

// Out-of-range volumes are pulled to the nearest end instead of refused: 150 becomes 100 and -5
// becomes 0.
float Volume(float volume) {
    return std::clamp(volume, 0.0f, 100.0f);
}

// Null when the scene has no sound manager. PostSound passes that null on, while play_sfx_10
// stops, because its delayed call needs an owner.
engine::GameObject* SoundObject() {
    ZuriSoundManager* sound = engine::GameObject::FindObjectOfType<ZuriSoundManager>();
    return sound ? sound->gameObject() : nullptr;
}

void PostSound(const std::string& event) {
    engine::audio::SoundEngine::Get().PostEvent(event, SoundObject());
}

void UseSkin(bool kitty, int index) {
    // The key is the prefix, a space and the number, and has to match the wardrobe's own spelling
    // for the lookup below to find it.
    const std::string key = fmt::format(
        "{} {}", kitty ? PlayerSkinSettings::KITTY_KEY_PREFIX : PlayerSkinSettings::TOAST_KEY_PREFIX, index);
    // A key the wardrobe cannot show is never stored in the slot.
    const bool known = kitty ? PlayerSkinManager::GetKittySettings(key) != nullptr
                             : PlayerSkinManager::GetToastSettings(key) != nullptr;
    // Tested before the manager is fetched, so an unknown number is reported even when no manager
    // exists.
    if (!known) {
        engine::Log::Warning("{}: there is no skin \"{}\"", kitty ? "kitty_skin" : "toast_skin", key);
        return;
    }
    PlayerSkinManager* skins = PlayerSkinManager::instance.Get();
    if (!skins)
        return;
    if (kitty)
        skins->UseKittySkin(key);
    else
        skins->UseToastSkin(key);
    // Saved right after the change, so the choice does not wait for a later save.
    skins->Save();
}

void LoadHiddenConsole(const char* scene) {
    DebugConsoleHelper::HideConsole();
    LoadingManager::LoadScene(scene, false);
}

void RegisterDisplay() {
    // Joins the modes into a single log entry: the line break goes in front of each mode but the
    // first, so none trails at the end.
    Add("resolution_list", "List All Resolution", {}, [](const ConsoleArgs&) {
        std::string text;
        for (const engine::Resolution& mode : engine::Screen::resolutions())
            text += (text.empty() ? "" : "\n") + ResolutionText(mode);
        engine::Log::Info("{}", text);
    });
    Add("resolution", "Reset Resolution", {}, [](const ConsoleArgs&) {
        // A local copy that the references below point into; it has to outlive them.
        const std::vector<engine::Resolution> modes = engine::Screen::resolutions();
        if (modes.empty())
            return;
        const engine::Resolution& first = modes.front();
        const engine::Resolution& last = modes.back();
        // Comparing the two ends finds the widest mode whether the list is sorted up or down by
        // width: with 640 first and 1920 last it takes the last. Equal widths also take the last.
        const engine::Resolution& wider = first.width > last.width ? first : last;
        ApplyResolution(wider.width, wider.height, 0);
    });
    Add("resolution", "Set Resolution width height", {kInt, kInt},
        [](const ConsoleArgs& args) { ApplyResolution(args.Int(0), args.Int(1), 0); });
    Add("resolution", "Set Resolution width height", {kInt, kInt, kInt},
        [](const ConsoleArgs& args) { ApplyResolution(args.Int(0), args.Int(1), args.Int(2)); });
    Add("resolution_current", "Show current resolution", {}, [](const ConsoleArgs&) {
        engine::Log::Info("Screen.currentResolution {}", ResolutionText(engine::Screen::currentResolution()));
    });
    // Passes -1, the request for a calculated height, so the bare command undoes a height typed
    // earlier.
    Add("pixel_res", "Set Pixel Resolution by height", {}, [](const ConsoleArgs&) { ApplyPixelHeight(-1); });
    Add("pixel_res", "Set Pixel Resolution by height", {kInt},
        [](const ConsoleArgs& args) { ApplyPixelHeight(args.Int(0)); });
    Add("pixel_cam", "Set Pixel Resolution by height", {}, [](const ConsoleArgs&) { ApplyPixelCam(-1); });
    Add("pixel_cam", "Set Pixel Resolution by height", {kInt},
        [](const ConsoleArgs& args) { ApplyPixelCam(args.Int(0)); });
    Add("outline", "Set outline enabled", {}, [](const ConsoleArgs&) { LevelCheat::SetOutlineEnable(-1); });
    Add("outline", "Set outline enabled", {kInt},
        [](const ConsoleArgs& args) { LevelCheat::SetOutlineEnable(args.Int(0)); });
    // The game draws with one pipeline of its own, which has no render scale.
    Add("render_scale", "set render scale", {kFloat}, [](const ConsoleArgs&) {});
    // Typing 60 stores 60, while 0 or -5 stores -1. UpdateFPS follows the assignment because it
    // takes no argument and has to find the new value in the field.
    Add("fps", "set fps", {kInt}, [](const ConsoleArgs& args) {
        // Below 1 the engine has no target.
        GameStats::FPS = args.Int(0) < 1 ? -1 : args.Int(0);
        GameStats::UpdateFPS();
    });
    // The setting is a number, not a boolean, so ApplyState is not used. -1 turns 1 into 0 and
    // anything else into 1; other numbers are stored as typed, with no range check.
    Add("scene_visual", "set scene visual active", {kInt}, [](const ConsoleArgs& args) {
        GameSettings* settings = GameSettings::instance();
        const int state = args.Int(0);
        settings->SceneVisual = state == -1 ? (settings->SceneVisual == 1 ? 0 : 1) : state;
    });
    Add("disable_gui", "disable in game gui", {}, [](const ConsoleArgs&) {
        if (engine::GameObject* menu = engine::GameObject::Find("In-Game Menu"))
            menu->SetActive(false);
    });
    Add("hint", "show hint", {}, [](const ConsoleArgs&) {
        for (HintObject* hint : engine::GameObject::FindObjectsOfType<HintObject>())
            hint->Show();
    });
    // The elapsed time is set back with the switch, so entering the command again restarts the
    // timer from zero.
    Add("speed_run", "show speed run timer", {}, [](const ConsoleArgs&) {
        LevelTimer::IsSpeedRunOn = true;
        LevelTimer::SpeedRunPastTime = 0;
    });
    Add("kemoji", "kitty emoji", {kInt},
        [](const ConsoleArgs& args) { GameUtil::Dispatch(nullptr, GameEvent::KittyEmoji, args.Int(0)); });
    // Only 1 asks for the mirrored view. Other numbers, -1 included, send false, so this command
    // has no toggle.
    Add("mirror", "set mirror play", {kInt}, [](const ConsoleArgs& args) {
        GameUtil::Dispatch(nullptr, GameEvent::SetGameMirror, args.Int(0) == 1);
    });
    Add("perf_overlay", "toggle performance overlay", {},
        [](const ConsoleArgs&) { engine::ui::PerformanceOverlay::Toggle(); });
}

void RegisterAudio() {
    Add("audio", "set audio", {kInt}, [](const ConsoleArgs& args) {
        auto& mixer = engine::audio::AudioMixer::Get();
        switch (args.Int(0)) {
        case 0:
            mixer.SetListenerVolume(0);
            break;
        case 1:
            mixer.SetListenerVolume(1);
            break;
        // The toggle does not remember a level: a listener volume of 0.5 goes to 0, and the next
        // toggle brings it to 1.
        case -1:
            mixer.SetListenerVolume(mixer.listenerVolume() > 0 ? 0.0f : 1.0f);
            break;
        default:
            break;
        }
    });
    Add("sfx", "set sfx volume (0 ~ 100)", {kFloat},
        [](const ConsoleArgs& args) { GameSettings::instance()->SetSFX(Volume(args.Float(0))); });
    Add("bgm", "set bgm volume (0 ~ 100)", {kFloat},
        [](const ConsoleArgs& args) { GameSettings::instance()->SetBGM(Volume(args.Float(0))); });
    // There is no separate master level: the same clamped number overwrites both volumes, so an
    // earlier difference between effects and music is lost.
    Add("volume", "set master volume (0 ~ 100)", {kFloat}, [](const ConsoleArgs& args) {
        GameSettings::instance()->SetSFX(Volume(args.Float(0)));
        GameSettings::instance()->SetBGM(Volume(args.Float(0)));
    });
    // The typed text is the event name without its prefix: "jump" posts "Play_sfx_jump". The name
    // is not checked here.
    Add("play_sfx", "play sfx", {kString},
        [](const ConsoleArgs& args) { PostSound("Play_sfx_" + args.String(0)); });
    Add("stop_sfx", "stop sfx", {kString},
        [](const ConsoleArgs& args) { PostSound("Stop_sfx_" + args.String(0)); });
    Add("play_sfx_10", "play sfx 10 times", {kString, kFloat}, [](const ConsoleArgs& args) {
        const float gap = args.Float(1);
        // A gap of 0 is allowed; only a negative one is refused.
        if (gap < 0) {
            engine::Log::Warning("play_sfx_10: the gap {} is negative", gap);
            return;
        }
        // Fetched as the owner of the delayed call. The event name is built now and kept in the
        // closure, because the calls run after this handler has returned; PostSound looks the
        // sound object up again each time.
        engine::GameObject* object = SoundObject();
        if (!object)
            return;
        // Ten legs of one delayed call on the sound manager's object, so that it dies with it.
        engine::TweenEngine::Get()
            .DelayedCall(object, gap, [event = "Play_sfx_" + args.String(0)] { PostSound(event); })
            .SetRepeat(10)
            .SetOnCompleteOnRepeat(true);
    });
    Add("clear_all_haptic", "clear all haptic", {},
        [](const ConsoleArgs&) { VeskVibration::ClearAllHaptic(); });
}

void RegisterProgress() {
    Add("unlock_all_levels", "unlock all levels", {}, [](const ConsoleArgs&) {
        GameProgress::instance()->CheatUnlockAllLevels();
        engine::Log::Info("unlock all levels");
        // Only a running level is reloaded; in other modes the unlock takes place without
        // disturbing the scene.
        if (GameLauncher::GameMode == GameMode::PlayLevel)
            GameUtil::ReloadScene();
    });
    Add("unlock_all_skins", "unlock all skins", {}, [](const ConsoleArgs&) { LevelCheat::UnlockAllSkins(); });
    Add("kitty_skin", "use kitty skin", {kInt}, [](const ConsoleArgs& args) { UseSkin(true, args.Int(0)); });
    Add("toast_skin", "use toast skin", {kInt}, [](const ConsoleArgs& args) { UseSkin(false, args.Int(0)); });
    // The progress is saved before the cached files are written out, so that the write can take it
    // along.
    Add("save", "save game progress", {}, [](const ConsoleArgs&) {
        GameProgress::Save();
        VeskSave::SaveAllCache();
    });
    Add("load_save", "load game progress", {kInt}, [](const ConsoleArgs& args) {
        const int slot = args.Int(0);
        // Slots 0 and 4 are refused here, before the current progress is touched.
        if (slot < 1 || slot > kSaveSlots) {
            engine::Log::Warning("load_save: the slot {} is outside 1..{}", slot, kSaveSlots);
            return;
        }
        GameProgress::SaveCurrentAndLoadNewSlot(slot);
    });
    Add("clear_save", "clear", {}, [](const ConsoleArgs&) { GameProgress::Clear(); });
    Add("print_progress", "print game progress", {}, [](const ConsoleArgs&) {
        // The value is scaled for display: 0.25 prints as 25%.
        engine::Log::Info("Game Progress: {}%", GameProgress::GetProgressPercent() * 100);
    });
    // Clears nothing by itself; it only sets the main menu's flag.
    Add("offline_demo", "offline demo", {}, [](const ConsoleArgs&) {
        MainMenu::ClearSaveOnNewGame = true;
        engine::Log::Info("Clear Save On New Game = true");
    });
}

void RegisterScenes() {
    Add("skip", "skip to next level", {}, [](const ConsoleArgs&) { LevelCheat::SkipToNextLevel(); });
    Add("back", "back to last level", {}, [](const ConsoleArgs&) { LevelCheat::BackToLastLevel(); });
    Add("cartlevel", "play cart level by index", {kInt}, [](const ConsoleArgs& args) {
        // Outside cartridge play, or while a scene loads, the command does nothing and logs
        // nothing.
        if (GameLauncher::GameMode != GameMode::CartPlay || GameLauncher::InLoadingState)
            return;
        // The typed index counts from 0 and the event's number from 1: typing 0 asks for level 1.
        GameUtil::Dispatch(nullptr, LDEvent::PlayCartLevel, args.Int(0) + 1);
    });
    Add("reload_scene", "reload scene", {}, [](const ConsoleArgs&) { GameUtil::ReloadScene(); });
    // The console hides whatever the number is, but only 1 loads a scene.
    Add("mini_game", "play mini game", {kInt}, [](const ConsoleArgs& args) {
        DebugConsoleHelper::HideConsole();
        if (args.Int(0) == 1)
            LoadingManager::LoadScene("Flappy Zuri", false);
    });
    Add("roller", "roller mini", {}, [](const ConsoleArgs&) { LoadHiddenConsole("Roller Coaster 1"); });
    // The number is matched against the three listed values, not built into a scene name, so
    // another number such as 118 hides the console and loads nothing.
    Add("boss", "play boss", {kInt}, [](const ConsoleArgs& args) {
        DebugConsoleHelper::HideConsole();
        switch (args.Int(0)) {
        case 117:
            LoadingManager::LoadScene("Boss 117", false);
            break;
        case 701:
            LoadingManager::LoadScene("Boss 701", false);
            break;
        case 709:
            LoadingManager::LoadScene("Boss 709", false);
            break;
        default:
            break;
        }
    });
    Add("level_map_visible", "set level map show after finish level", {kInt},
        [](const ConsoleArgs& args) { GameSettings::instance()->LevelMapVisible = args.Int(0) == 1; });
    Add("takes_two", "two player mode", {kInt},
        [](const ConsoleArgs& args) { LevelCheat::SetTwoPlayerMode(args.Int(0)); });
    // The event carries no value, so the scheme has to be stored before it is sent for listeners
    // to read the new one. The number is stored without a range check.
    Add("toast_control", "toast control scheme", {kInt}, [](const ConsoleArgs& args) {
        GameSettings::instance()->ToastControlScheme = args.Int(0);
        GameUtil::Dispatch(nullptr, GameEvent::ToastControlSchemeChanged);
    });
    Add("control_mapper", "open control mapper", {},
        [](const ConsoleArgs&) { LevelCheat::SetControlMapper(); });
    Add("instashow", "insta notification show", {kString}, [](const ConsoleArgs& args) {
        InstaNotification::Show(args.String(0));
        DebugConsoleHelper::HideConsole();
    });
    Add("synclc", "sync localization", {}, [](const ConsoleArgs&) {
        engine::Log::Info("Waiting for Localization...");
        LdEditQuickActionControl::SyncLocalization();
    });
    // The comparison is exact and case-sensitive: "EN" selects English, while "en" matches nothing
    // and leaves the language unchanged without a message.
    Add("lang", "set language", {kString}, [](const ConsoleArgs& args) {
        const std::string& code = args.String(0);
        const char* name = code == "ZHCN" ? "Chinese (Simplified)"
                           : code == "JP" ? "Japanese"
                           : code == "EN" ? "English"
                                          : nullptr;
        if (name)
            GameSettings::instance()->SetLanguage(name);
    });
}

// The map designer's controller while a map is open; else the command's warning and none.
MdToolControl* OpenMap(const char* command) {
    MdToolControl* map = engine::GameObject::FindObjectOfType<MdToolControl>();
    // A controller alone is not enough: one that exists with no map open also leads to the warning
    // and null, so callers need a single test.
    if (map && map->IsOpen())
        return map;
    engine::Log::Warning("{}: no map is open", command);
    return nullptr;
}

void RegisterLibrary() {
    // Reads the stored flag, flips it and stores it again. The main menu is loaded anew only from
    // the title screen; elsewhere the change waits until the menu next reads the flag.
    Add("level_design", "toggle level design menu", {}, [](const ConsoleArgs&) {
        const bool on = !LevelCheat::GetLevelDesignMenu();
        LevelCheat::SetLevelDesignMenu(on);
        engine::Log::Info("level design: {}", LevelCheat::BoolText(on));
        if (GameLauncher::GameMode == GameMode::TitleScreen)
            GameLauncher::LoadMainMenu();
    });
    Add("ld_clear_tags", "clear all tags in current folder", {}, [](const ConsoleArgs&) {
        GameUtil::Dispatch(nullptr, LDEvent::ClearFolderTags);
        engine::Log::Info("Clear all tags in current folder");
    });
    // Both forms of the command send two texts, theme and tag, so a listener meets the same
    // argument list either way.
    Add("ld_set_themes", "set themes in current folder", {kString}, [](const ConsoleArgs& args) {
        GameUtil::Dispatch(nullptr, LDEvent::SetFolderTheme, args.String(0), std::string());
        engine::Log::Info("Set theme: {}", args.String(0));
    });
    Add("ld_set_themes", "set themes in current folder", {kString, kString}, [](const ConsoleArgs& args) {
        GameUtil::Dispatch(nullptr, LDEvent::SetFolderTheme, args.String(0), args.String(1));
        engine::Log::Info("Set theme: {} with tag: {}", args.String(0), args.String(1));
    });
    // filter_run and filter_check send the same event; the last argument tells them apart, false
    // to run and true to check.
    Add("filter_run", "run filter levels in folder", {kInt}, [](const ConsoleArgs& args) {
        GameUtil::Dispatch(nullptr, LDEvent::RunLevelFolderFilter, args.Int(0), false);
    });
    Add("filter_check", "check filter levels in folder", {kInt}, [](const ConsoleArgs& args) {
        GameUtil::Dispatch(nullptr, LDEvent::RunLevelFolderFilter, args.Int(0), true);
    });
    // Renaming folders under an open level or map would leave them pointing at names that are gone,
    // so the reorder runs only on the browse screen.
    Add("reorder_level", "reorder level in vesk editor", {}, [](const ConsoleArgs&) {
        LevelCreator* creator = engine::GameObject::FindObjectOfType<LevelCreator>();
        if (!creator) {
            engine::Log::Warning("reorder_level: no level library is open");
            return;
        }
        if (GameLauncher::GameMode != GameMode::LdBrowse) {
            engine::Log::Warning("reorder_level: only on the level library's browse screen");
            return;
        }
        creator->ReorderCurrentFolder();
    });
    Add("generate_test_table", "generate test table", {}, [](const ConsoleArgs&) {
        // Only the test matters here: the controller is not used, since the work is requested
        // through the event.
        if (!OpenMap("generate_test_table"))
            return;
        // The table is written over the next frames, to the log and the clipboard.
        engine::Log::Info("Generating test table");
        GameUtil::Dispatch(nullptr, MDEvent::GenerateTestTable);
    });
    Add("print_map_data", "print map data", {}, [](const ConsoleArgs&) {
        if (MdToolControl* map = OpenMap("print_map_data"))
            map->UpdateLevelDisplayTitle(true);
    });
    Add("print_level_folders", "print level folders", {},
        [](const ConsoleArgs&) { LdDataManager::PrintAllLevelFolders(); });
    // Shows nothing on Linux: there is no desktop browser call here.
    Add("persistent", "open persistent path", {}, [](const ConsoleArgs&) {
        LdDataHelper::OpenInFileBrowser(engine::Application::dataPath().string());
    });
}

void RegisterFlags() {
    // cheat and uncheat differ only in the state they pass; the code is compared inside
    // SetCheatState.
    Add("cheat", "set cheat by code", {kInt},
        [](const ConsoleArgs& args) { LevelCheat::SetCheatState(args.Int(0), true); });
    Add("uncheat", "unset cheat by code", {kInt},
        [](const ConsoleArgs& args) { LevelCheat::SetCheatState(args.Int(0), false); });
    // Any number but 0 means on, so -1 does not toggle. The sense is inverted for developers: 0 is
    // what turns developer mode on.
    Add("normal_state", "set normal state on and off", {kInt},
        [](const ConsoleArgs& args) { LevelCheat::SetNormalState(args.Int(0) != 0); });
    Add("playtest_print_last", "Print Last PlayTest Session", {},
        [](const ConsoleArgs&) { PlaytestAnalyzer::PrintLast(); });
    Add("playtest_print", "Print PlayTest Session", {kString},
        [](const ConsoleArgs& args) { PlaytestAnalyzer::PrintSession(args.String(0)); });
    Add("playtest_print_all", "Analyze All PlayTest Session", {},
        [](const ConsoleArgs&) { PlaytestAnalyzer::AnalyzeAll(); });
    Add("playtest_list_keys", "list all playtest session keys", {},
        [](const ConsoleArgs&) { PlaytestAnalyzer::ListAll(); });
}

} // namespace

// The unlock itself needs no manager instance; only saving the skin choice does, and that is
// skipped when there is none. The cached files are written last, after both saves.
void LevelCheat::UnlockAllSkins() {
    PlayerSkinManager::UnlockAllSkins();
    if (PlayerSkinManager* skins = PlayerSkinManager::instance.Get())
        skins->Save();
    GameProgress::Save();
    VeskSave::SaveAllCache();
    engine::Log::Info("Unlock all skins");
}

void LevelCheat::SetControlMapper() {
    DebugConsoleHelper::HideConsole();
    // When no loaded scene has a mapper nothing opens, and the console stays hidden.
    if (VeInputMapper* mapper = VeInputMapper::FindInLoadedScenes())
        mapper->OpenMapper();
}

void LevelCheat::SetOutlineEnable(int state) {
    engine::Camera* camera = engine::Camera::main();
    if (!camera)
        return;
    // The rule gets each renderer's own state, so -1 on a mixed pair, one on and one off, swaps
    // them instead of making them equal.
    for (engine::OutlineRenderer* outline : camera->GetComponents<engine::OutlineRenderer>())
        if (std::optional<bool> on = ApplyState(state, outline->enabled()))
            outline->SetEnabled(*on);
}

// No command name occurs in two of these groups, and the forms of one name sit together in the
// same group, so the groups do not depend on their order.
void LevelCheat::RegisterCommands() {
    RegisterDisplay();
    RegisterAudio();
    RegisterProgress();
    RegisterScenes();
    RegisterLibrary();
    RegisterFlags();
}
