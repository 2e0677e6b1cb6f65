// Replays the corpora of the settings-asset fuzz targets through the same readers: no input may crash,
// a damaged one ("bad-*") is refused with errors naming it (the text form: naming its line), a sound
// one is read without any.

#include "support/FuzzCorpus.h"
#include "Vesk.LD.Runtime/model/TilesThemePalette.h"
#include "Vesk.LD.Runtime/model/TilesThemeSetting.h"
#include "Vesk.LD.Runtime/model/UnitSettings.h"
#include "game/services/GameProgressSettings.h"
#include "game/services/KittySkinSettings.h"
#include "game/services/LevelMapSetting.h"
#include "game/services/PlayerSkinVendorSettings.h"
#include "game/services/RateMeSettings.h"
#include "game/services/ToastSkinSettings.h"
#include "game/services/VeskSave.h"
#include "support/EngineTest.h"

#include <functional>

namespace {

class SettingsCorpusReplay : public engine::testing::EngineTest {
protected:
    // `read` answers whether the input was taken as sound; a damaged one is to log `errors` errors
    // containing `damagedText` (the file's name when empty).
    void Replay(const std::string& target, int errors, const std::string& damagedText,
                const std::function<bool(const std::string& bytes, const std::string& name)>& read) {
        const auto files = engine::testing::ReadFuzzCorpus(target);
        ASSERT_FALSE(files.empty()) << target;
        for (const auto& file : files) {
            if (file.damaged)
                for (int i = 0; i < errors; ++i)
                    ExpectError(damagedText.empty() ? file.name : damagedText);
            EXPECT_EQ(read(file.bytes, file.name), !file.damaged) << file.name;
        }
    }
};

TEST_F(SettingsCorpusReplay, MapSetting) {
    Replay("map_setting", 1, "", [](const std::string& bytes, const std::string& name) {
        return LevelMapSetting::Parse(bytes, name) != nullptr;
    });
}

TEST_F(SettingsCorpusReplay, SkinSettings) {
    Replay("skin_settings", 3, "", [](const std::string& bytes, const std::string& name) {
        const bool kitty = KittySkinSettings::Parse(bytes, name) != nullptr;
        const bool toast = ToastSkinSettings::Parse(bytes, name) != nullptr;
        const bool vendor = PlayerSkinVendorSettings::Parse(bytes, name) != nullptr;
        return kitty && toast && vendor;
    });
}

TEST_F(SettingsCorpusReplay, ProgressSettings) {
    Replay("progress_settings", 1, "", [](const std::string& bytes, const std::string& name) {
        auto settings = GameProgressSettings::Parse(bytes, name);
        return settings && settings->ParseRawTextUnlockables();
    });
}

TEST_F(SettingsCorpusReplay, ProgressRawText) {
    Replay("progress_raw_text", 1, "Game Progress Settings: line",
           [](const std::string& bytes, const std::string&) {
               GameProgressSettings settings;
               settings.rawText = bytes;
               return settings.ParseRawTextUnlockables();
           });
}

TEST_F(SettingsCorpusReplay, TileThemeSettingPaletteAndUnitSettings) {
    Replay("tiles_theme_setting", 1, "", [](const std::string& bytes, const std::string& name) {
        return TilesThemeSetting::Parse(bytes, name) != nullptr;
    });
    Replay("tiles_theme_palette", 1, "", [](const std::string& bytes, const std::string& name) {
        return TilesThemePalette::Parse(bytes, name) != nullptr;
    });
    Replay("unit_settings", 1, "", [](const std::string& bytes, const std::string& name) {
        return UnitSettings::Parse(bytes, name) != nullptr;
    });
}

// These two always answer with settings (the defaults for a damaged file), so only their one error
// tells a damaged file from a sound one; the fixture fails on any error not expected here.
TEST_F(SettingsCorpusReplay, SaveAndRateMeSettings) {
    for (const auto& file : engine::testing::ReadFuzzCorpus("save_settings")) {
        SCOPED_TRACE(file.name);
        if (file.damaged)
            ExpectError(file.name);
        const VeskSaveSettings settings = VeskSaveSettings::Parse(file.bytes, file.name);
        EXPECT_TRUE(VeskSaveSettings::IsValidPassword(settings.password));
        if (file.damaged) {
            EXPECT_EQ(settings.password, VeskSaveSettings::kDefaultPassword);
        }
    }
    for (const auto& file : engine::testing::ReadFuzzCorpus("rate_me_settings")) {
        SCOPED_TRACE(file.name);
        if (file.damaged)
            ExpectError(file.name);
        const RateMeSettings settings = RateMeSettings::Parse(file.bytes, file.name);
        if (file.damaged) {
            EXPECT_EQ(settings.ShowRateMeAfterMinutes, RateMeSettings().ShowRateMeAfterMinutes);
        }
    }
}

} // namespace
