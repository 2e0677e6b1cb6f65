/*
 * Runs the settings singleton against a real file in the test's data folder and checks what it
 * reads, corrects, passes on and writes back. A test usually puts values on disk first, then
 * starts the singleton, because the file is read during that start; values written later go unseen
 * until the singleton and the cached save object are both dropped. Results are checked in three
 * places: the singleton's fields, the static state it drives (Screen, Localization, SlowMotion,
 * LdToolControl) and the bytes of the stored file. Damaged files, numbers too large for their type
 * and failed writes are covered as well, each with the log lines it must produce.
 */
#include "SaveLayerSupport.h"

#include "Vesk.LD.Runtime/model/DrawTextObject.h"
#include "Vesk.LD.Runtime/model/GameStats.h"
#include "Vesk.LD.Runtime/model/LdToolControl.h"
#include "Vesk.LD.Runtime/model/TextNotification.h"
#include "engine/render/Screen.h"
#include "engine/save/AtomicFile.h"
#include "engine/text/Localization.h"
#include "engine/ui/Text.h"
#include "game/services/GameSettings.h"
#include "game/services/SlowMotion.h"

#include <nlohmann/json.hpp>

#include <vector>

using namespace engine;
using savelayer::ReadBytes;
using savelayer::SaveIconCounter;
using savelayer::WriteBytes;

namespace {

// Records the values the settings push, one list per channel in call order, so a test can tell a
// missing push from a repeated one. One object serves as both the sound and the haptics output.
struct Outputs : ISettingsSoundOutput, ISettingsHapticsOutput {
    std::vector<float> sfx, bgm, level;
    void SetSFXVolume(float volume) override { sfx.push_back(volume); }
    void SetBGMVolume(float volume) override { bgm.push_back(volume); }
    void SetOutputLevel(float value) override { level.push_back(value); }
};

// Shared steps for the settings tests: Prepare fills the file, Start brings the singleton up, and
// StoredKeys reads back what a save left. Prepare has to come before Start.
class GameSettingsTest : public engine::testing::EngineTest {
protected:
    // Stores the values in the settings file before the singleton reads it.
    template <class F>
    void Prepare(F&& fill) {
        // The values go into a new save object, so a test that calls this in a loop does not carry
        // keys over from its previous round.
        auto file = save::SaveFile::New(save::SaveSettings::Raw(GameSettings::FILE_PATH));
        fill(file);
        file.Sync();
    }
    // Made and started, as at the start of a run.
    GameSettings* Start() {
        GameSettings* settings = GameSettings::instance();
        StepFrames(1);
        return settings;
    }
    // Returns the top-level keys in file order. The ordered JSON type matters here: the plain
    // nlohmann type sorts keys by name, which would hide a change in the order of writing. Text
    // that is not valid JSON throws and so fails the test.
    std::vector<std::string> StoredKeys() {
        std::vector<std::string> keys;
        auto doc = nlohmann::ordered_json::parse(ReadBytes(dataDir() / GameSettings::FILE_PATH));
        for (auto& [key, value] : doc.items())
            keys.push_back(key);
        return keys;
    }
};

// The same fixture with the engine configured as a phone, which changes some defaults and decides
// which screen keys a save writes. The rest of the configuration is that of the base fixture.
class GameSettingsPhoneTest : public GameSettingsTest {
    EngineConfig MakeConfig() override {
        EngineConfig config = EngineTest::MakeConfig();
        config.platform = Platform::Phone;
        return config;
    }
};

// The 18 keys that a save writes on desktop and phone alike, in the order of writing. The tests
// compare whole vectors, so a new setting belongs here at its exact position, and also in the full
// file text of the first desktop test.
const std::vector<std::string> kCommonKeys = {"BgmVolume",
                                              "SfxVolume",
                                              "UiSfxVolume",
                                              "VibrateLevel",
                                              "VibrateOn",
                                              "ScreenShakeOn",
                                              "LanguageKey",
                                              "PostProcessing2",
                                              "Outline",
                                              "SceneVisual",
                                              "ToastControlScheme",
                                              "LevelMapVisible",
                                              "SaveSlot",
                                              "KeyBindingPreset",
                                              "SpeedRunTimer",
                                              "A11ySlowMotionScale",
                                              "A11ySlowMotion",
                                              "ForceShowTouchController"};

// Appends a platform's own screen keys to a list. The list is taken by value, so the shared
// constant stays as it is.
std::vector<std::string> With(std::vector<std::string> keys, std::initializer_list<const char*> more) {
    keys.insert(keys.end(), more.begin(), more.end());
    return keys;
}

// With no file, the desktop run uses its defaults, and one save writes the 18 common keys followed
// by the two desktop screen keys.
TEST_F(GameSettingsTest, FirstStartOnDesktopWritesTheGroupsInOrder) {
    GameSettings* settings = Start();
    EXPECT_TRUE(HasLog("Default language: English", LogLevel::Info));
    EXPECT_EQ(settings->PostProcessing, 1);
    // Nothing stored: the settings tell the screen as the run opened it (here a 1280 x 720 window).
    EXPECT_FALSE(Screen::fullScreen());
    EXPECT_FALSE(settings->FullScreen);
    EXPECT_EQ(settings->Resolution, Vector2Int(1280, 720));
    // Starting alone creates no file; the defaults reach the disk with the first explicit save.
    EXPECT_FALSE(std::filesystem::exists(dataDir() / GameSettings::FILE_PATH));

    // Made before the save so that it sees it: writing 20 keys shows the save icon once, not once
    // per key.
    SaveIconCounter* icon = SaveIconCounter::Make();
    settings->SaveSettings();
    EXPECT_EQ(icon->shown, 1);
    EXPECT_EQ(StoredKeys(), With(kCommonKeys, {"Resolution", "FullScreen"}));
    // Compares the file byte for byte, so indentation, type names, number format and the final
    // line break are all fixed. A float is written in short form with a decimal point, as 80.0 or
    // 0.9, rather than with the digits its binary value would give.
    EXPECT_EQ(ReadBytes(dataDir() / GameSettings::FILE_PATH), R"({
  "BgmVolume": {
    "type": "float",
    "value": 80.0
  },
  "SfxVolume": {
    "type": "float",
    "value": 80.0
  },
  "UiSfxVolume": {
    "type": "float",
    "value": 80.0
  },
  "VibrateLevel": {
    "type": "float",
    "value": 0.9
  },
  "VibrateOn": {
    "type": "bool",
    "value": true
  },
  "ScreenShakeOn": {
    "type": "bool",
    "value": true
  },
  "LanguageKey": {
    "type": "string",
    "value": "English"
  },
  "PostProcessing2": {
    "type": "int",
    "value": 1
  },
  "Outline": {
    "type": "int",
    "value": 1
  },
  "SceneVisual": {
    "type": "int",
    "value": 1
  },
  "ToastControlScheme": {
    "type": "int",
    "value": 0
  },
  "LevelMapVisible": {
    "type": "bool",
    "value": false
  },
  "SaveSlot": {
    "type": "int",
    "value": 1
  },
  "KeyBindingPreset": {
    "type": "int",
    "value": 1
  },
  "SpeedRunTimer": {
    "type": "bool",
    "value": false
  },
  "A11ySlowMotionScale": {
    "type": "float",
    "value": 0.1
  },
  "A11ySlowMotion": {
    "type": "bool",
    "value": false
  },
  "ForceShowTouchController": {
    "type": "bool",
    "value": false
  },
  "Resolution": {
    "type": "Vector2Int",
    "value": {
      "x": 1280,
      "y": 720
    }
  },
  "FullScreen": {
    "type": "bool",
    "value": false
  }
}
)");
}

// The phone differs from the desktop in two ways here: post-processing starts at 0 instead of 1,
// and the save ends with PortraitScreen in place of Resolution and FullScreen.
TEST_F(GameSettingsPhoneTest, FirstStartOnAPhone) {
    GameSettings* settings = Start();
    EXPECT_EQ(settings->PostProcessing, 0);
    EXPECT_FALSE(settings->PortraitScreen);
    EXPECT_EQ(settings->BgmVolume, 80.0f);
    EXPECT_EQ(settings->SfxVolume, 80.0f);
    EXPECT_EQ(settings->UiSfxVolume, 80.0f);
    EXPECT_EQ(settings->VibrationLevel, 0.9f);
    EXPECT_TRUE(settings->VibrateOn);
    EXPECT_EQ(settings->SaveSlotIndex, 1);
    settings->SaveSettings();
    EXPECT_EQ(StoredKeys(), With(kCommonKeys, {"PortraitScreen"}));
    // Read through a separate save object with an empty default, so a missing key would not pass
    // for the stored language.
    EXPECT_EQ(
        save::SaveFile(save::SaveSettings::Raw(GameSettings::FILE_PATH)).Load<std::string>("LanguageKey", ""),
        "English");
}

// A settings file may hold the screen keys of both platforms. A phone reads its own key and must
// leave the desktop's in place when it saves.
TEST_F(GameSettingsPhoneTest, ScreenKeysOfTheOtherPlatformStayInTheFile) {
    Prepare([](save::SaveFile& file) {
        file.Save("Resolution", Vector2Int(800, 600));
        file.Save("PortraitScreen", true);
    });
    GameSettings* settings = Start();
    EXPECT_TRUE(settings->PortraitScreen);
    // A bool setting reads as 1 or 0 through the int interface.
    EXPECT_EQ(settings->GetIntByKey("PortraitScreen"), 1);
    settings->SaveSettings();
    // The desktop's key keeps its place; the phone writes only its own.
    std::vector<std::string> expected = {"Resolution", "PortraitScreen"};
    // A key already in the file is overwritten where it stands, and new keys go to the end.
    // PortraitScreen therefore stays second here, while on a first phone start it comes last.
    for (const std::string& key : kCommonKeys)
        expected.push_back(key);
    EXPECT_EQ(StoredKeys(), expected);
}

// Each case stores one or two values, starts a new singleton and checks the result. Two rules
// apply to bad values. Volumes, vibration and slow motion are clamped to the nearest limit: 0 to
// 100, 0 to 1 and 0.1 to 0.8. A save slot or a resolution is replaced as a whole: slot 7 becomes
// 1, not 3, and 16385 x 600 becomes the opened 1280 x 720, not 16384 x 600.
TEST_F(GameSettingsTest, StoredValuesAreReadAndKeptInRange) {
    struct Case {
        const char* name;
        // Plain function pointers are enough because the lambdas in the table capture nothing; one
        // that captures would not convert.
        void (*fill)(save::SaveFile&);
        bool (*check)(const GameSettings&);
        // Text the log must contain as a warning. Null means that no warning is looked for, not
        // that its absence is checked.
        const char* warning;
    };
    // The limits are tested from both sides: 16384 x 1 is kept while 16385 or a side of 0 is
    // refused, and slot 3 is kept while 0 and 7 are not. A vibration level of 0.05 switches
    // VibrateOn off even though the file stores it as true.
    const Case cases[] = {
        {"volumes above 100",
         [](save::SaveFile& f) { f.Save("BgmVolume", 150.0f), f.Save("SfxVolume", 100.5f); },
         [](const GameSettings& s) { return s.BgmVolume == 100.0f && s.SfxVolume == 100.0f; }, nullptr},
        {"volume below 0", [](save::SaveFile& f) { f.Save("UiSfxVolume", -5.0f); },
         [](const GameSettings& s) { return s.UiSfxVolume == 0.0f; }, nullptr},
        {"vibration above 1", [](save::SaveFile& f) { f.Save("VibrateLevel", 2.0f); },
         [](const GameSettings& s) { return s.VibrationLevel == 1.0f && s.VibrateOn; }, nullptr},
        {"slow motion below 0.1", [](save::SaveFile& f) { f.Save("A11ySlowMotionScale", 0.01f); },
         [](const GameSettings&) { return SlowMotion::A11yScale == 0.1f; }, nullptr},
        {"slow motion above 0.8", [](save::SaveFile& f) { f.Save("A11ySlowMotionScale", 0.95f); },
         [](const GameSettings&) { return SlowMotion::A11yScale == 0.8f; }, nullptr},
        {"slow motion kept", [](save::SaveFile& f) { f.Save("A11ySlowMotionScale", 0.5f); },
         [](const GameSettings&) { return SlowMotion::A11yScale == 0.5f; }, nullptr},
        {"slot 0", [](save::SaveFile& f) { f.Save("SaveSlot", 0); },
         [](const GameSettings& s) { return s.SaveSlotIndex == 1; }, "save slot 0 is not 1 to 3"},
        {"slot 7", [](save::SaveFile& f) { f.Save("SaveSlot", 7); },
         [](const GameSettings& s) { return s.SaveSlotIndex == 1; }, "save slot 7 is not 1 to 3"},
        {"slot 3", [](save::SaveFile& f) { f.Save("SaveSlot", 3); },
         [](const GameSettings& s) { return s.SaveSlotIndex == 3; }, nullptr},
        {"resolution side 0", [](save::SaveFile& f) { f.Save("Resolution", Vector2Int(0, 600)); },
         [](const GameSettings& s) { return s.Resolution == Vector2Int(1280, 720); }, nullptr},
        {"resolution too wide", [](save::SaveFile& f) { f.Save("Resolution", Vector2Int(16385, 600)); },
         [](const GameSettings& s) { return s.Resolution == Vector2Int(1280, 720); }, nullptr},
        {"resolution kept", [](save::SaveFile& f) { f.Save("Resolution", Vector2Int(16384, 1)); },
         [](const GameSettings& s) { return s.Resolution == Vector2Int(16384, 1); }, nullptr},
        {"vibration 0.05 turns it off",
         [](save::SaveFile& f) { f.Save("VibrateLevel", 0.05f), f.Save("VibrateOn", true); },
         [](const GameSettings& s) { return !s.VibrateOn; }, nullptr},
        {"stored language", [](save::SaveFile& f) { f.Save("LanguageKey", std::string("German")); },
         [](const GameSettings& s) {
             // Checks the field and the active language, since a stored key has to be applied as
             // well as read.
             return s.LanguageKey == "German" && Localization::CurrentLanguage() == "German";
         },
         nullptr},
    };
    for (const Case& c : cases) {
        Prepare(c.fill);
        // Without this, a warning logged by an earlier case could satisfy the check of this one.
        ClearLogs();
        GameSettings* settings = Start();
        EXPECT_TRUE(c.check(*settings)) << c.name;
        if (c.warning) {
            EXPECT_TRUE(HasLog(c.warning, LogLevel::Warning)) << c.name;
        }
        // The next case makes a fresh singleton on a fresh file.
        Object::DestroyImmediate(settings->gameObject());
        // Destroying the singleton is not enough: the save layer's cached object for this path has
        // to go too, or the next start could read this case's values instead of the file just
        // prepared.
        VeskSave::RemoveCache(GameSettings::FILE_PATH);
        // The scale is a static outside the singleton, so it survives the destroyed object and is
        // put back by hand.
        SlowMotion::A11yScale = 0.1f;
    }
}

// Follows one set of values through the first apply at start, a later apply and a direct setter,
// and checks which of them reach the outputs.
TEST_F(GameSettingsTest, OutlineAndTheOutputsFollowTheApply) {
    Outputs outputs;
    // Registered before the start, so that the first apply already finds both outputs and its
    // silence towards the sound output means something.
    GameSettings::RegisterSoundOutput(&outputs);
    GameSettings::RegisterHapticsOutput(&outputs);
    Prepare([](save::SaveFile& f) {
        f.Save("Outline", 0);
        f.Save("SfxVolume", 30.0f);
        f.Save("VibrateLevel", 0.5f);
    });
    GameSettings* settings = Start();
    EXPECT_FALSE(LdToolControl::OutlineEnable);
    EXPECT_TRUE(outputs.sfx.empty()) << "the first apply leaves the volumes to the sound manager";
    // The same first apply does pass on the vibration level, once, with the stored 0.5.
    EXPECT_EQ(outputs.level, std::vector<float>{0.5f});

    settings->SetIntByKey("Outline", 1);
    settings->ApplySettings(false);
    EXPECT_TRUE(LdToolControl::OutlineEnable);
    // Exactly one entry: setting Outline by key sent no volume, and the apply sent each volume
    // once. The music value is 80 because the file stored none and the default stands.
    EXPECT_EQ(outputs.sfx, std::vector<float>{30.0f});
    EXPECT_EQ(outputs.bgm, std::vector<float>{80.0f});
    // This setter changes the field and tells the output at once, with no apply in between.
    settings->SetBGM(12.0f);
    EXPECT_EQ(outputs.bgm.back(), 12.0f);
    EXPECT_EQ(settings->BgmVolume, 12.0f);

    // Unregistered, the pass goes nowhere.
    GameSettings::RegisterSoundOutput(nullptr);
    // Clearing both registrations also ends the use of the local object's address before the
    // object goes out of scope.
    GameSettings::RegisterHapticsOutput(nullptr);
    settings->ApplySettings(false);
    EXPECT_EQ(outputs.sfx.size(), 1u);
}

// Covers the settings reached by a string key. Reading and writing accept different sets of keys:
// ToastControlScheme and SaveSlot can be read this way but not set.
TEST_F(GameSettingsTest, IntKeysAndLanguages) {
    GameSettings* settings = Start();
    struct Case {
        const char* key;
        int set;
        int get;
        bool setRefused;
    };
    // For PortraitScreen only 1 means on, so setting 2 reads back as 0. For the two refused keys
    // the value read is the unchanged default: 0 for the control scheme and 1 for the slot,
    // whatever was passed in.
    const Case cases[] = {
        {"PostProcessing2", 0, 0, false}, {"Outline", 0, 0, false},        {"SceneVisual", 3, 3, false},
        {"PortraitScreen", 1, 1, false},  {"PortraitScreen", 2, 0, false}, {"ToastControlScheme", 2, 0, true},
        {"SaveSlot", 3, 1, true},
    };
    for (const Case& c : cases) {
        // The expected error is announced before the call that logs it.
        if (c.setRefused)
            ExpectError(std::string("GameSettings: SetIntByKey: key not found: ") + c.key);
        settings->SetIntByKey(c.key, c.set);
        EXPECT_EQ(settings->GetIntByKey(c.key), c.get) << c.key;
    }
    // The orientation changes within the call itself, without an apply or a frame step, and on the
    // desktop configuration too.
    settings->SetIntByKey("PortraitScreen", 1);
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::Portrait);
    settings->SetIntByKey("PortraitScreen", 0);
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::LandscapeLeft);
    ExpectError("GameSettings: GetIntByKey: key not found: Volume");
    // An unknown key gives -1 besides the logged error.
    EXPECT_EQ(settings->GetIntByKey("Volume"), -1);

    // Each language offered in the list must be one that Localization accepts, under the same key.
    for (const LanguageEntry& entry : GameSettings::LanguageList) {
        settings->SetLanguage(entry.key);
        EXPECT_EQ(Localization::CurrentLanguage(), entry.key);
    }
    // A key outside the list is logged, and afterwards both the field and the active language are
    // English.
    ExpectError("GameSettings: SetLanguage: key not found: Chinese (Traditional)");
    settings->SetLanguage("Chinese (Traditional)");
    EXPECT_EQ(settings->LanguageKey, "English");
    EXPECT_EQ(Localization::CurrentLanguage(), "English");
}

// The setters change the screen at once, and the fields agree with it.
TEST_F(GameSettingsTest, ScreenModeGoesToTheScreen) {
    GameSettings* settings = Start();
    // Set before the resolution, because the refresh rate handed to the screen is taken from here:
    // 90 goes in and 90 comes out.
    GameStats::FPS = 90;
    settings->SetFullscreen(false);
    settings->SetResolution(1024, 768);
    EXPECT_EQ(settings->Resolution, Vector2Int(1024, 768));
    EXPECT_EQ(Screen::resolution().width, 1024);
    EXPECT_EQ(Screen::resolution().refreshRate, 90);
    EXPECT_FALSE(Screen::fullScreen());
    // The reset gives 1280 x 720 in full screen. It does not return to the windowed mode set
    // above.
    settings->ResetResolutionSettings();
    EXPECT_EQ(settings->Resolution, Vector2Int(1280, 720));
    EXPECT_TRUE(settings->FullScreen);
    EXPECT_TRUE(Screen::fullScreen());
    EXPECT_EQ(Screen::resolution().width, 1280);
}

// A stored full-screen Off at 1024 x 768; whether the run's command line named a size or mode.
class StoredScreenModeTest : public GameSettingsTest, public ::testing::WithParamInterface<bool> {};

// The stored mode applies only if the command line named none. With the flag false the run takes
// on the stored mode and a width of 1024; with it true the opened mode and width stay, and the
// settings' fields take those over instead of the file's values.
TEST_P(StoredScreenModeTest, OpensTheGameUnlessTheCommandLineNamesAModeAndTheSettingsTellTheScreen) {
    const bool commandLine = GetParam();
    // Taken before the start, which may change the screen.
    const bool openedFull = Screen::fullScreen();
    const int openedWidth = Screen::resolution().width;
    // If the run had opened at the stored width, both outcomes would look alike and the test would
    // prove nothing.
    ASSERT_NE(openedWidth, 1024);
    // Has to be set before the start, where the choice between file and command line is made.
    Screen::SetModeGiven(commandLine);
    Prepare([openedFull](save::SaveFile& file) {
        // Stores the opposite of the opened mode, so that following the file and ignoring it give
        // different results.
        file.Save("FullScreen", !openedFull);
        file.Save("Resolution", Vector2Int(1024, 768));
    });
    GameSettings* settings = Start();
    const bool full = commandLine ? openedFull : !openedFull;
    const int width = commandLine ? openedWidth : 1024;
    EXPECT_EQ(Screen::fullScreen(), full);
    EXPECT_EQ(Screen::resolution().width, width);
    EXPECT_EQ(settings->FullScreen, full);
    EXPECT_EQ(settings->Resolution.x, width);
}

// Runs the test twice, with false and with true.
INSTANTIATE_TEST_SUITE_P(CommandLine, StoredScreenModeTest, ::testing::Bool());

// A reset puts the values back to their defaults, applies them and writes the file anew by itself.
// The unknown key disappears, unlike in an ordinary save, which keeps keys it does not write. The
// language is the exception: the one being shown is stored again.
TEST_F(GameSettingsTest, ResetKeepsNothingOfTheOldFile) {
    Prepare([](save::SaveFile& f) {
        f.Save("Junk", 1);
        f.Save("BgmVolume", 10.0f);
        f.Save("LanguageKey", std::string("German"));
        f.Save("SaveSlot", 3);
    });
    Outputs outputs;
    GameSettings::RegisterSoundOutput(&outputs);
    GameSettings* settings = Start();
    EXPECT_EQ(settings->BgmVolume, 10.0f);
    settings->ResetSettings();
    EXPECT_EQ(settings->BgmVolume, 80.0f);
    EXPECT_EQ(settings->SaveSlotIndex, 1);
    // One entry in all: the stored 10 was never sent at start, and the reset sent 80 once.
    EXPECT_EQ(outputs.bgm, std::vector<float>{80.0f}) << "applied with the volumes";
    EXPECT_EQ(StoredKeys(), With(kCommonKeys, {"Resolution", "FullScreen"}));
    // Opened after the reset, with defaults that differ from the expected values, so a missing key
    // fails the check.
    save::SaveFile stored(save::SaveSettings::Raw(GameSettings::FILE_PATH));
    EXPECT_EQ(stored.Load<std::string>("LanguageKey", ""), "German") << "the language shown";
    EXPECT_EQ(stored.Load<int>("SaveSlot", 0), 1);
}

// The slot and the key binding preset each have a save of their own that writes just that key.
// Starting without a file, the two calls leave a file with two keys, and other settings are not
// written along with them.
TEST_F(GameSettingsTest, SlotAndPresetAreSavedAlone) {
    GameSettings* settings = Start();
    settings->SaveSlotIndex = 2;
    settings->SaveSaveSlotIndex();
    settings->KeyBindingPreset = 3;
    settings->SaveKeyBindingPreset();
    EXPECT_EQ(StoredKeys(), (std::vector<std::string>{"SaveSlot", "KeyBindingPreset"}));
}

// A file that does not parse is moved to the damaged path and the run goes on with defaults.
TEST_F(GameSettingsTest, DamagedFileIsKeptAsideAndRecreated) {
    WriteBytes(dataDir() / GameSettings::FILE_PATH, "{\"BgmVolume\": ");
    // An earlier damaged copy is already there, to show that the newer one replaces it.
    WriteBytes(dataDir() / GameSettings::DAMAGED_PATH, "an older damaged copy");
    ExpectError("GameSettings load error, recreate file");
    GameSettings* settings = Start();
    EXPECT_EQ(CountLogs("GameSettings load error, recreate file"), 1);
    EXPECT_EQ(ReadBytes(dataDir() / GameSettings::DAMAGED_PATH), "{\"BgmVolume\": ");
    // Moved, not copied: the settings path stays empty until the next save, as on a first start.
    EXPECT_FALSE(std::filesystem::exists(dataDir() / GameSettings::FILE_PATH));
    EXPECT_EQ(settings->BgmVolume, 80.0f);
    settings->SaveSettings();
    EXPECT_EQ(StoredKeys().size(), kCommonKeys.size() + 2);
}

// A number that is valid JSON but does not fit its type must not count as a damaged file. It costs
// that key alone, with one warning, while the other keys are read as stored.
TEST_F(GameSettingsTest, ANumberBeyondItsTypeChangesThatKeyAloneAndKeepsTheRest) {
    // The last value lies just above the largest float, about 3.4e38, and the other two lie far
    // outside the range on either side.
    for (const char* vibration : {"1e300", "-1e300", "3.5e38"}) {
        SCOPED_TRACE(vibration);
        // Whole numbers are accepted for floats, as 35 shows. The 1000 fits a float and is merely
        // out of the setting's range. The preset of 9999999999 is above 2147483647, the largest
        // 32-bit int.
        WriteBytes(dataDir() / GameSettings::FILE_PATH,
                   std::string(R"({"BgmVolume": {"type": "float", "value": 1000},
            "SfxVolume": {"type": "float", "value": 35},
            "VibrateLevel": {"type": "float", "value": )") +
                       vibration + R"(},
            "LanguageKey": {"type": "string", "value": "German"},
            "SaveSlot": {"type": "int", "value": 2},
            "KeyBindingPreset": {"type": "int", "value": 9999999999}})");
        ClearLogs();
        GameSettings* settings = Start();
        // The sign decides the limit: -1e300 ends at 0, the two positive values at 1.
        EXPECT_EQ(settings->VibrationLevel, vibration[0] == '-' ? 0.0f : 1.0f);
        EXPECT_EQ(settings->BgmVolume, 100.0f);
        EXPECT_EQ(settings->SfxVolume, 35.0f);
        EXPECT_EQ(settings->LanguageKey, "German");
        EXPECT_EQ(settings->SaveSlotIndex, 2);
        // Counted per key, so neither a repeated warning nor one key's warning standing in for the
        // other's would pass.
        EXPECT_EQ(CountLogs("key 'VibrateLevel'", LogLevel::Warning), 1);
        EXPECT_EQ(CountLogs("key 'KeyBindingPreset'", LogLevel::Warning), 1);
        EXPECT_TRUE(HasLog(GameSettings::FILE_PATH, LogLevel::Warning));
        // The damaged path stays unused, which shows that the file was not set aside.
        EXPECT_FALSE(std::filesystem::exists(dataDir() / GameSettings::DAMAGED_PATH));
        Object::DestroyImmediate(settings->gameObject());
        VeskSave::RemoveCache(GameSettings::FILE_PATH);
    }
}

} // namespace

namespace {

// Notices on screen whose text is the settings' write failure.
int SaveFailureNotices(const engine::GameObject* notifications) {
    // Compares the translated text, so notices shown in another language than the current one
    // would not be counted.
    const std::string text = engine::Localization::TranslateOrTerm(GameSettings::kSaveFailedTerm);
    int count = 0;
    // The search includes inactive objects, and the check for activity then drops them, so only
    // notices still showing are counted.
    for (DrawTextObject* notice : notifications->GetComponentsInChildren<DrawTextObject>(true))
        if (notice->mainLabel && notice->mainLabel->text == text && notice->gameObject()->activeInHierarchy())
            ++count;
    return count;
}

// Every failed write logs an error, but only the first of a row puts up a notice; a successful
// write makes the next failure visible again. The notice counts go 1 after two failures and 2
// after the failure that follows a success.
TEST_F(GameSettingsTest, AFailedWriteKeepsTheOldFileAndIsShownOnceUntilAWriteSucceeds) {
    GameSettings* settings = Start();
    auto* notifications = engine::GameObject::Create("Notifications")->AddComponent<TextNotification>();
    const std::string before = ReadBytes(dataDir() / GameSettings::FILE_PATH);
    // The disk refuses the new file: its temporary is gone before it can take the old one's place.
    engine::save::SetBeforeRenameHookForTesting(
        [](const std::filesystem::path& temporary) { std::filesystem::remove(temporary); });
    // Two failed saves are coming and each logs its own error, so the expectation is stated twice.
    ExpectError("GameSettings Raw.es3");
    ExpectError("GameSettings Raw.es3");
    settings->BgmVolume = 10;
    settings->SaveSettings();
    settings->BgmVolume = 20;
    settings->SaveSettings();
    EXPECT_EQ(ReadBytes(dataDir() / GameSettings::FILE_PATH), before);
    EXPECT_EQ(SaveFailureNotices(notifications->gameObject()), 1);

    // Without the hook the next save succeeds, which also ends the row of failures.
    engine::save::SetBeforeRenameHookForTesting(nullptr);
    settings->SaveSettings();
    EXPECT_NE(ReadBytes(dataDir() / GameSettings::FILE_PATH), before);
    engine::save::SetBeforeRenameHookForTesting(
        [](const std::filesystem::path& temporary) { std::filesystem::remove(temporary); });
    ExpectError("GameSettings Raw.es3");
    settings->SaveSettings();
    // The hook is global, so it is removed before anything after this point writes a file.
    engine::save::SetBeforeRenameHookForTesting(nullptr);
    EXPECT_EQ(SaveFailureNotices(notifications->gameObject()), 2);
}

} // namespace
