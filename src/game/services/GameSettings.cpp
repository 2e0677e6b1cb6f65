/*
 * Carries the player's settings between the settings file and the systems that follow them.
 * ComponentInit opens the file, loads the values with their defaults, and applies them. The
 * setters change a field, and mostly its output, at once but write nothing, so a caller follows
 * them with SaveSettings. Loads and saves go through the in-memory cache, which WriteFile puts on
 * disk. Sound and haptics are reached through registered pointers; while one is null, its values
 * are only kept in the fields.
 */
#include "game/services/GameSettings.h"

#include "Vesk.LD.Runtime/model/GameStats.h"
#include "Vesk.LD.Runtime/model/LdToolControl.h"
#include "Vesk.LD.Runtime/model/TextNotification.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"
#include "engine/render/Screen.h"
#include "engine/save/FileOperations.h"
#include "engine/save/SaveReadError.h"
#include "engine/text/Localization.h"
#include "engine/text/ShownName.h"
#include "game/services/SlowMotion.h"
#include "game/services/VeskSave.h"

#include <algorithm>
#include <exception>

namespace {

// Neither output is owned: whoever registers one must keep it alive until null or another output
// replaces it.
ISettingsSoundOutput* gSound = nullptr;
ISettingsHapticsOutput* gHaptics = nullptr;

const bool kReset = engine::StaticReset::Register([] {
    gSound = nullptr;
    gHaptics = nullptr;
});

engine::Vector2Int DisplayResolution() {
    const engine::Resolution current = engine::Screen::currentResolution();
    return {current.width, current.height};
}

// The unreadable file is kept aside (replacing an older copy), so that a fresh start loses nothing.
std::shared_ptr<engine::save::SaveFile> RecreateDamagedFile() {
    // A failed copy does not stop the recovery: it is logged, and the delete and the fresh open
    // follow either way.
    try {
        engine::save::CopyFile(GameSettings::FILE_PATH, GameSettings::DAMAGED_PATH);
    } catch (const std::exception& error) {
        engine::Log::Error("GameSettings: the unreadable settings file could not be kept: {}", error.what());
    }
    // The damaged file has to go before GetCache runs, or the same content would be read again.
    VeskSave::DeleteFile(GameSettings::FILE_PATH);
    return VeskSave::GetCache(GameSettings::FILE_PATH, false);
}

} // namespace

void GameSettings::RegisterSoundOutput(ISettingsSoundOutput* output) {
    gSound = output;
}

void GameSettings::RegisterHapticsOutput(ISettingsHapticsOutput* output) {
    gHaptics = output;
}

// The order is fixed: LoadSettings reads the cache that OpenFile sets, and ApplySettings passes on
// the fields that LoadSettings fills.
void GameSettings::ComponentInit() {
    OpenFile();
    LoadSettings();
    ApplySettings(true);
}

void GameSettings::OpenFile() {
    // Cleared first, so that opening again after a memory-only start allows writing once more.
    inMemoryOnly_ = false;
    try {
        cache = VeskSave::GetCache(FILE_PATH, false);
        return;
    } catch (const engine::save::SaveReadError& error) {
        // Every reason but Unreadable is treated as a damaged file that can be set aside and
        // replaced. Unreadable falls through to the memory-only file below.
        if (error.reason() != engine::save::SaveReadReason::Unreadable) {
            engine::Log::Error("GameSettings load error, recreate file: {}", error.what());
            cache = RecreateDamagedFile();
            return;
        }
        engine::Log::Error("GameSettings: {}; the settings start from their defaults", error.what());
    } catch (const std::exception& error) {
        engine::Log::Error("GameSettings: {}; the settings start from their defaults", error.what());
    }
    // What stands at the settings' place is no file that can be read (a folder, a FIFO, a device, a
    // link out of the data folder): it is neither copied, removed nor written over.
    inMemoryOnly_ = true;
    // The new file has no keys, so LoadSettings takes its defaults. Later saves still fill it, but
    // WriteFile stops before the disk.
    cache = std::make_shared<engine::save::SaveFile>(
        engine::save::SaveFile::New(VeskSave::GetSettings(FILE_PATH, false)));
}

void GameSettings::LoadSettings() {
    if (!cache)
        return;
    const engine::save::SaveFile& file = *cache;
    const bool phone = engine::Application::isPhone();
    // The file may hold any number, so it is pulled into range: 250 becomes 100 and -5 becomes 0.
    BgmVolume = std::clamp(file.Load<float>("BgmVolume", 80.0f), 0.0f, 100.0f);
    SfxVolume = std::clamp(file.Load<float>("SfxVolume", 80.0f), 0.0f, 100.0f);
    UiSfxVolume = std::clamp(file.Load<float>("UiSfxVolume", 80.0f), 0.0f, 100.0f);
    ScreenShakeOn = file.Load<bool>("ScreenShakeOn", true);
    // The stored name differs from the field's. SaveSettings, GetIntByKey and SetIntByKey use the
    // same string, so it must change in all of them or in none.
    PostProcessing = file.Load<int>("PostProcessing2", phone ? 0 : 1);
    Outline = file.Load<int>("Outline", 1);
    SceneVisual = file.Load<int>("SceneVisual", 1);
    ToastControlScheme = file.Load<int>("ToastControlScheme", 0);
    LevelMapVisible = file.Load<bool>("LevelMapVisible", false);
    SaveSlotIndex = file.Load<int>("SaveSlot", 1);
    if (SaveSlotIndex < 1 || SaveSlotIndex > 3) {
        // Slot files outside 1 to 3 appear in no menu: the progress would seem lost.
        engine::Log::Warning("GameSettings: save slot {} is not 1 to 3; slot 1 is used", SaveSlotIndex);
        SaveSlotIndex = 1;
    }
    ForceShowTouchController = file.Load<bool>("ForceShowTouchController", false);
    SlowMotionToggle = file.Load<bool>("A11ySlowMotion", false);
    KeyBindingPreset = file.Load<int>("KeyBindingPreset", 1);
    SpeedRunTimer = file.Load<bool>("SpeedRunTimer", false);
    // This value lives in SlowMotion rather than in a field here, and SaveSettings reads it back
    // from there. A stored 0 becomes 0.1 and a stored 1 becomes 0.8.
    SlowMotion::A11yScale = std::clamp(file.Load<float>("A11ySlowMotionScale", 0.1f), 0.1f, 0.8f);
    VibrationLevel = std::clamp(file.Load<float>("VibrateLevel", 0.9f), 0.0f, 1.0f);
    VibrateOn = file.Load<bool>("VibrateOn", true);
    // Asked separately because the fallback is the language currently in use, not a constant.
    // Whether a stored key names a known language is checked later, in SetLanguage.
    if (file.KeyExists("LanguageKey")) {
        LanguageKey = file.Load<std::string>("LanguageKey", "");
    } else {
        // A running localisation keeps the language it shows (a reset takes that one).
        if (!engine::Localization::initialized())
            engine::Localization::Initialize();
        LanguageKey = engine::Localization::CurrentLanguage();
        engine::Log::Info("Default language: {}", LanguageKey);
    }
    if (phone) {
        PortraitScreen = file.Load<bool>("PortraitScreen", false);
    } else {
        FullScreen = file.Load<bool>("FullScreen", true);
        Resolution = file.Load<engine::Vector2Int>("Resolution", DisplayResolution());
        // One bad side discards both, so no mixed size results: a stored 1920 by 0 gives the
        // display's own width and height.
        if (Resolution.x <= 0 || Resolution.y <= 0 || Resolution.x > kMaxResolutionSide ||
            Resolution.y > kMaxResolutionSide)
            Resolution = DisplayResolution();
    }
}

void GameSettings::ApplySettings(bool isInitApply) {
    // The first apply does not push the volumes to the sound output; they wait in the fields.
    // Later applies, such as the one in ResetSettings, do push them.
    if (!isInitApply && gSound) {
        gSound->SetSFXVolume(SfxVolume);
        gSound->SetBGMVolume(BgmVolume);
    }
    SetVibrationLevel(VibrationLevel);
    SetLanguage(LanguageKey);
    // Only 1 switches the outline on; any other stored number means off.
    LdToolControl::OutlineEnable = Outline == 1;
    if (isInitApply && !engine::Application::isPhone()) {
        // The screen mode a player stored opens the game, unless the command line names a size or a
        // mode for this run. Otherwise the settings take the screen as it opened, so that the settings
        // screen and the next save tell what the player sees, not the defaults.
        const bool stored = cache && (cache->KeyExists("FullScreen") || cache->KeyExists("Resolution"));
        // One stored key is enough, as LoadSettings has given the other its default: a file with
        // only FullScreen opens at the display's size.
        if (stored && !engine::Screen::modeGiven()) {
            engine::Screen::SetResolution(Resolution.x, Resolution.y, FullScreen, GameStats::FPS);
        } else {
            const engine::Resolution opened = engine::Screen::resolution();
            FullScreen = engine::Screen::fullScreen();
            Resolution = {opened.width, opened.height};
        }
    }
}

void GameSettings::WriteFile() {
    if (!cache || inMemoryOnly_)
        return;
    if (VeskSave::SaveCache(*cache)) {
        // A successful write arms the notice again, so a later failure is shown to the player
        // anew.
        saveFailureShown_ = false;
        return;
    }
    // The failed write left the old file whole and logged why; the player is told once, not at every
    // later change that fails the same way.
    if (saveFailureShown_)
        return;
    saveFailureShown_ = true;
    TextNotification::Show(engine::Localization::TranslateOrTerm(kSaveFailedTerm));
}

// Copies all values into the cache and then writes once, so changes made through several setters
// reach the disk together.
void GameSettings::SaveSettings() {
    if (!cache)
        return;
    engine::save::SaveFile& file = *cache;
    file.Save("BgmVolume", BgmVolume);
    file.Save("SfxVolume", SfxVolume);
    file.Save("UiSfxVolume", UiSfxVolume);
    file.Save("VibrateLevel", VibrationLevel);
    file.Save("VibrateOn", VibrateOn);
    file.Save("ScreenShakeOn", ScreenShakeOn);

    file.Save("LanguageKey", LanguageKey);
    file.Save("PostProcessing2", PostProcessing);
    file.Save("Outline", Outline);
    file.Save("SceneVisual", SceneVisual);
    file.Save("ToastControlScheme", ToastControlScheme);
    file.Save("LevelMapVisible", LevelMapVisible);

    file.Save("SaveSlot", SaveSlotIndex);
    file.Save("KeyBindingPreset", KeyBindingPreset);
    file.Save("SpeedRunTimer", SpeedRunTimer);

    file.Save("A11ySlowMotionScale", SlowMotion::A11yScale);
    file.Save("A11ySlowMotion", SlowMotionToggle);
    file.Save("ForceShowTouchController", ForceShowTouchController);

    // Must split the same way as LoadSettings, or one platform would store screen values that it
    // never loaded.
    if (engine::Application::isPhone()) {
        file.Save("PortraitScreen", PortraitScreen);
    } else {
        file.Save("Resolution", Resolution);
        file.Save("FullScreen", FullScreen);
    }
    WriteFile();
}

// Stores this one key, so other fields changed since the last SaveSettings stay out of the file.
void GameSettings::SaveSaveSlotIndex() {
    if (!cache)
        return;
    cache->Save("SaveSlot", SaveSlotIndex);
    WriteFile();
}

void GameSettings::SaveKeyBindingPreset() {
    if (!cache)
        return;
    cache->Save("KeyBindingPreset", KeyBindingPreset);
    WriteFile();
}

void GameSettings::ResetSettings() {
    if (!cache)
        return;
    // An empty cache makes each load below fall back to its default, which also returns the save
    // slot to 1. SaveSettings has to come last, to fill the cache again and write it.
    cache->Clear();
    LoadSettings();
    ApplySettings(false);
    SaveSettings();
}

// The volume is passed on as given, so callers must keep it within 0 to 100; only LoadSettings
// clamps.
void GameSettings::SetSFX(float volume) {
    SfxVolume = volume;
    if (gSound)
        gSound->SetSFXVolume(volume);
}

void GameSettings::SetBGM(float volume) {
    BgmVolume = volume;
    if (gSound)
        gSound->SetBGMVolume(volume);
}

void GameSettings::SetVibrationLevel(float level) {
    VibrationLevel = level;
    if (gHaptics)
        gHaptics->SetOutputLevel(level);
    // The switch follows from the level, and 0.1 itself still counts as off: 0.1 gives false, 0.2
    // gives true.
    VibrateOn = level > 0.1f;
}

void GameSettings::SetLanguage(const std::string& key) {
    if (!engine::Localization::initialized())
        engine::Localization::Initialize();
    // An empty table is a terms file that could not be read, which has been reported: the language
    // stored stays for the next run, and the game goes on in English.
    if (engine::Localization::Languages().empty())
        return;
    // An unknown key changes neither the field nor the language shown.
    if (!engine::Localization::HasLanguage(key)) {
        engine::Log::Error("GameSettings: SetLanguage: key not found: {}", engine::ShownName(key));
        return;
    }
    // ApplySettings passes LanguageKey itself, so key may refer to this very field; assigning a
    // string to itself leaves it intact.
    LanguageKey = key;
    engine::Localization::SetLanguage(key);
}

void GameSettings::SetFullscreen(bool fullScreen) {
    FullScreen = fullScreen;
    engine::Screen::SetFullScreen(fullScreen);
}

void GameSettings::SetResolution(int width, int height) {
    Resolution = {width, height};
    // Takes the mode from the screen rather than from the FullScreen field, so a change of size
    // does not switch between window and full screen.
    engine::Screen::SetResolution(width, height, engine::Screen::fullScreen(), GameStats::FPS);
}

// Returns to the same values that LoadSettings uses as defaults and applies them at once. Like the
// other setters, it leaves storing them to a later SaveSettings.
void GameSettings::ResetResolutionSettings() {
    Resolution = DisplayResolution();
    FullScreen = true;
    engine::Screen::SetResolution(Resolution.x, Resolution.y, true, GameStats::FPS);
}

int GameSettings::GetIntByKey(const std::string& key) const {
    if (key == "PostProcessing2")
        return PostProcessing;
    if (key == "Outline")
        return Outline;
    if (key == "SceneVisual")
        return SceneVisual;
    if (key == "ToastControlScheme")
        return ToastControlScheme;
    if (key == "SaveSlot")
        return SaveSlotIndex;
    if (key == "PortraitScreen")
        return PortraitScreen ? 1 : 0;
    engine::Log::Error("GameSettings: GetIntByKey: key not found: {}", key);
    // The -1 marks an unknown key; PortraitScreen answers as 0 or 1.
    return -1;
}

void GameSettings::SetIntByKey(const std::string& key, int value) {
    if (key == "PostProcessing2") {
        PostProcessing = value;
    } else if (key == "Outline") {
        // Changes the field alone; LdToolControl receives it at the next ApplySettings.
        Outline = value;
    } else if (key == "SceneVisual") {
        SceneVisual = value;
    } else if (key == "PortraitScreen") {
        // Only 1 means portrait; any other value, 2 for example, turns the screen to landscape.
        // Unlike the branches above, this one takes effect at once.
        PortraitScreen = value == 1;
        engine::Screen::SetOrientation(PortraitScreen ? engine::ScreenOrientation::Portrait
                                                      : engine::ScreenOrientation::LandscapeLeft);
    } else {
        engine::Log::Error("GameSettings: SetIntByKey: key not found: {}", key);
    }
}
