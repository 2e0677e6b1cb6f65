#pragma once
// The player's settings for the whole run, kept in one raw settings file: loaded when the singleton
// is made, applied when it starts, saved when the settings menu asks.

#include "DrumelRunTime/AutoSingleton.h"
#include "engine/math/VectorInt.h"
#include "engine/save/SaveFile.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>

// Where the volumes go; the sound manager implements it and registers itself.
class ISettingsSoundOutput {
public:
    virtual ~ISettingsSoundOutput() = default;
    virtual void SetSFXVolume(float volume) = 0;
    virtual void SetBGMVolume(float volume) = 0;
};

// Where the vibration strength goes; the haptics output implements it and registers itself.
class ISettingsHapticsOutput {
public:
    virtual ~ISettingsHapticsOutput() = default;
    virtual void SetOutputLevel(float level) = 0;
};

struct LanguageEntry {
    const char* key;
    const char* displayName;
};

class GameSettings : public AutoSingleton<GameSettings> {
public:
    static constexpr std::string_view FullName = "GameSettings";
    // A stored window size with a side beyond this is the display's size instead.
    static constexpr int kMaxResolutionSide = 16384;
    static constexpr const char* FILE_PATH = "Save V2/GameSettings Raw.es3";
    // Where a settings file that cannot be read is kept before a fresh one replaces it.
    static constexpr const char* DAMAGED_PATH = "Save V2/GameSettings Raw.es3.damaged";
    // The notice shown when the settings cannot be written.
    static constexpr const char* kSaveFailedTerm = "game settings/save failed";

    // The menu's language row, in menu order; the keys are the localisation's language names.
    static constexpr std::array<LanguageEntry, 13> LanguageList{{
        {"Chinese (Simplified)", "简体中文"},
        {"Chinese(Traditional)", "繁體中文"},
        {"Japanese", "日本語"},
        {"Korean", "한국어"},
        {"French", "Français"},
        {"German", "Deutsch"},
        {"Italian", "Italiano"},
        {"Portuguese (Brazil)", "Português (Brasil)"},
        {"Portuguese (Portugal)", "Português (Portugal)"},
        {"Spanish", "Español"},
        {"Ukrainian", "Українська"},
        {"Russian", "Русский"},
        {"English", "English"},
    }};

    float BgmVolume = 80;
    float SfxVolume = 80;
    float UiSfxVolume = 80;
    bool ScreenShakeOn = true;
    int PostProcessing = 1;
    int Outline = 1;
    int SceneVisual = 1;
    int ToastControlScheme = 0;
    bool LevelMapVisible = false;
    int SaveSlotIndex = 1;
    bool ForceShowTouchController = false;
    bool SlowMotionToggle = false;
    int KeyBindingPreset = 1;
    bool SpeedRunTimer = false;
    float VibrationLevel = 0.9f;
    bool VibrateOn = true;
    std::string LanguageKey;
    bool PortraitScreen = false;
    bool FullScreen = true;
    engine::Vector2Int Resolution;

    // Unregistered (none), the volumes and the vibration level go nowhere.
    static void RegisterSoundOutput(ISettingsSoundOutput* output);
    static void RegisterHapticsOutput(ISettingsHapticsOutput* output);

    // Reads the file and applies what it holds at once: a dialog of a scene's first frame is read in
    // the stored language, before any Start.
    void ComponentInit() override;

    void SaveSettings();
    void SaveSaveSlotIndex();
    void SaveKeyBindingPreset();
    void ResetSettings();
    // The first apply leaves the volumes to the sound manager, which reads them when it starts.
    void ApplySettings(bool isInitApply);

    void SetSFX(float volume);
    void SetBGM(float volume);
    void SetVibrationLevel(float level);
    void SetVibrateToggle(bool on) { VibrateOn = on; }
    void SetScreenShakeToggle(bool on) { ScreenShakeOn = on; }
    void SetAutoRotateScreen(bool portrait) { PortraitScreen = portrait; }
    void SetLanguage(const std::string& key);
    void SetFullscreen(bool fullScreen);
    void SetResolution(int width, int height);
    void ResetResolutionSettings();
    int GetIntByKey(const std::string& key) const;
    void SetIntByKey(const std::string& key, int value);

private:
    void OpenFile();
    void LoadSettings();
    void WriteFile();

    std::shared_ptr<engine::save::SaveFile> cache;
    bool saveFailureShown_ = false;
    // What stands at the file's place could not be read as a file (a folder, a FIFO, a device, a link
    // out of the data folder): the settings live in memory, and nothing is written over it.
    bool inMemoryOnly_ = false;
};
