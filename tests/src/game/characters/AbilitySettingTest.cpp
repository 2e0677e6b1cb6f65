// The ability settings: the shipped asset equals the class values, each kind of bad value keeps its
// field's default with one message naming it, and the manager pushes the values into every cat and
// toast, the walk speeds into the player's cat only.

#include "engine/core/Resources.h"
#include "game/characters/PlayerToast.h"
#include "game/characters/PlayerZuri.h"
#include "game/characters/ZuriAbilitySetting.h"
#include "game/characters/ZuriAbilitySettingManager.h"
#include "game/services/SettingsAsset.h"
#include "support/FuzzCorpus.h"
#include "support/LevelPlay.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace engine;
using nlohmann::json;

namespace {

class AbilitySetting : public engine::testing::LevelPlayTest {};

// Compares floats exactly, as both sides should hold the very same value. The curve is compared by
// presence only, not by its keys. A tunable counts here only if it is in this list;
// toastFreezeOnWallDuration, for one, has its own check in the next test.
bool SameData(const ZuriAbilitySettingData& a, const ZuriAbilitySettingData& b) {
    return a.zuriGravity == b.zuriGravity && a.zuriNormalMaxVelocity == b.zuriNormalMaxVelocity &&
           a.zuriWalkSpeed == b.zuriWalkSpeed && a.kittyWalkSpeed == b.kittyWalkSpeed &&
           a.zuriSpeedAccelerationInAir == b.zuriSpeedAccelerationInAir &&
           a.toastNormalMaxVelocity == b.toastNormalMaxVelocity && a.jumpChargeCD == b.jumpChargeCD &&
           a.jumpChargeMaxDistance == b.jumpChargeMaxDistance && a.jumpChargeMaxTime == b.jumpChargeMaxTime &&
           a.toastWallClingingSlowFactor == b.toastWallClingingSlowFactor &&
           a.toastGravity == b.toastGravity && a.toastSpeedLaunchDuration == b.toastSpeedLaunchDuration &&
           a.JumpHeight == b.JumpHeight && a.jumpChargeCurve.has_value() == b.jumpChargeCurve.has_value();
}

TEST_F(AbilitySetting, TheShippedAssetHoldsTheClassValues) {
    std::shared_ptr<ZuriAbilitySetting> shipped = ZuriAbilitySetting::Load();
    ASSERT_NE(shipped, nullptr);
    // The text after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(Messages().empty()) << Messages().front();
    const ZuriAbilitySettingData& d = shipped->data;
    EXPECT_TRUE(SameData(d, ZuriAbilitySettingData{}));
    // Where the class values win over a new asset's: the cat's and the toast's own initialisers.
    PlayerZuri cat;
    // Both characters are plain local objects on no GameObject, as only their field initialisers
    // are read.
    PlayerToast toast;
    EXPECT_EQ(d.zuriWalkSpeed, cat.zuriWalkSpeed);
    EXPECT_EQ(d.kittyWalkSpeed, cat.kittyWalkSpeed);
    EXPECT_EQ(d.zuriSpeedAccelerationInAir, cat.zuriSpeedAccelerationInAir);
    // The setting tells cat and toast apart by prefix, while each character calls its own limit
    // normalMaxVelocity.
    EXPECT_EQ(d.zuriNormalMaxVelocity, cat.normalMaxVelocity);
    EXPECT_EQ(d.toastNormalMaxVelocity, toast.normalMaxVelocity);
    EXPECT_EQ(d.toastFreezeOnWallDuration, toast.freezeOnWallDuration);
    // From here the expected values are written out, so changing one of these defaults means
    // changing this test too.
    EXPECT_EQ(d.jumpChargeCD, 0.2f);
    EXPECT_EQ(d.jumpChargeMaxDistance, 10.0f);
    EXPECT_EQ(d.jumpChargeMaxTime, 1.0f);
    EXPECT_EQ(d.toastWallClingingSlowFactor, 0.6f);
    EXPECT_FALSE(d.jumpChargeCurve.has_value());
}

TEST_F(AbilitySetting, BadValuesKeepTheirDefaultsWithOneMessageEach) {
    // `names` is the piece of the message that must appear, and `level` its severity. An unknown
    // key only warns; a bad value is an error.
    struct Case {
        const char* name;
        const char* text;
        LogLevel level;
        const char* names;
    };
    // -1e39 is a valid double but lies beyond the float range of about 3.4e38, so it counts as not
    // finite. Gravity 0 is refused as well, since the limit is strict. One negative component is
    // enough to refuse a velocity pair.
    const Case cases[] = {
        {"NotJson", "{\"zuriGravity\": ", LogLevel::Error, "\"Misc/x.json\" is not a JSON object"},
        {"NotAnObject", "[1, 2]", LogLevel::Error, "\"Misc/x.json\" is not a JSON object"},
        {"WrongType", "{\"zuriWalkSpeed\": \"fast\"}", LogLevel::Error,
         "\"zuriWalkSpeed\" must be a finite number"},
        {"HugeNumber", "{\"toastGravity\": -1e39}", LogLevel::Error,
         "\"toastGravity\" must be a finite number"},
        {"GravityUp", "{\"zuriGravity\": 0}", LogLevel::Error, "\"zuriGravity\" must be negative"},
        {"NegativeVelocity", "{\"toastNormalMaxVelocity\": [100, -1]}", LogLevel::Error,
         "\"toastNormalMaxVelocity\" must not be negative"},
        {"ShortVector", "{\"toastJumpForce\": [10]}", LogLevel::Error, "\"toastJumpForce\" must be a list"},
        {"BadCurve", "{\"jumpChargeCurve\": 3}", LogLevel::Error,
         "\"jumpChargeCurve\" must be none or a list"},
        {"UnknownKey", "{\"zuriWalkSpeeed\": 3}", LogLevel::Warning, "\"zuriWalkSpeeed\" is not a tunable"},
    };
    for (const Case& c : cases) {
        ClearLogs();
        // Errors are announced before the parse that logs them; the warning case needs no such
        // notice and is only counted.
        if (c.level == LogLevel::Error)
            ExpectError(c.names);
        const ZuriAbilitySetting setting = ZuriAbilitySetting::Parse(c.text, "Misc/x.json");
        EXPECT_TRUE(SameData(setting.data, ZuriAbilitySettingData{})) << c.name;
        // One message in all: a bad value must not be reported again by a later check, nor draw a
        // message about another field.
        ASSERT_EQ(Messages().size(), 1u) << c.name;
        EXPECT_EQ(CountLogs(c.names, c.level), 1) << c.name << ": " << Messages().front();
    }
    ClearLogs();
    ExpectError("\"kittyWalkSpeed\" must be a finite number");
    // One text mixes good, bad and unknown entries to show that each key is judged alone: 30 is
    // taken, null leaves the default of 12, and "a" and "b" draw a warning each.
    const ZuriAbilitySetting mixed = ZuriAbilitySetting::Parse(
        R"({"zuriWalkSpeed": 30, "kittyWalkSpeed": null, "a": 1, "b": 2,
            "jumpChargeCurve": [{"time": 0, "value": 0}, {"time": 1, "value": 2}]})",
        "Misc/x.json");
    EXPECT_EQ(mixed.data.zuriWalkSpeed, 30.0f) << "a good value beside bad ones is taken";
    EXPECT_EQ(mixed.data.kittyWalkSpeed, 12.0f);
    ASSERT_TRUE(mixed.data.jumpChargeCurve.has_value());
    // The time of the last key, so the curve gives that key's value, 2.
    EXPECT_FLOAT_EQ(mixed.data.jumpChargeCurve->Evaluate(1), 2.0f);
    EXPECT_EQ(CountLogs("is not a tunable", LogLevel::Warning), 2);
    EXPECT_EQ(CountLogs("\"kittyWalkSpeed\" must be a finite number", LogLevel::Error), 1);
}

TEST_F(AbilitySetting, TheFuzzCorpusReplays) {
    const auto files = engine::testing::ReadFuzzCorpus("ability_setting");
    // Keeps the replay from passing on a missing or thinned-out corpus, where the loop would check
    // little or nothing.
    ASSERT_GE(files.size(), 8u);
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        ClearLogs();
        // Parse gets the file's name as its asset name, so the name is what finds the error in the
        // log.
        if (file.damaged)
            ExpectError(file.name);
        const ZuriAbilitySetting setting = ZuriAbilitySetting::Parse(file.bytes, file.name);
        // These limits must hold for any bytes, damaged or not: a refused value falls back to a
        // default that lies within them.
        EXPECT_LT(setting.data.zuriGravity, 0.0f);
        EXPECT_GE(setting.data.toastNormalMaxVelocity.x, 0.0f);
        EXPECT_EQ(CountLogs(file.name, LogLevel::Error), file.damaged ? 1 : 0);
    }
}

TEST_F(AbilitySetting, AMissingAssetGivesTheDefaultsWithOneWarning) {
    namespace fs = std::filesystem;
    // The settings folder exists but stays empty, so what is missing is the asset alone, not its
    // directory.
    const fs::path content = dataDir() / "content";
    fs::create_directories(content / "settings/Misc");
    // setenv may invalidate the pointer from getenv, so the text is copied first. Later `previous`
    // serves only as a null test, to tell an unset variable from an empty one.
    const char* previous = std::getenv("ZURI_CONTENT_DIR");
    const std::string saved = previous ? previous : "";
    setenv("ZURI_CONTENT_DIR", content.c_str(), 1);
    // Unloading comes after the switch of folder and before Load, so that an asset loaded earlier
    // cannot stand in for the missing one.
    Resources::UnloadAll();
    std::shared_ptr<ZuriAbilitySetting> setting = ZuriAbilitySetting::Load();
    // Restored before the checks: a failing ASSERT leaves the test at once, and later tests would
    // then read from the temporary folder.
    if (previous)
        setenv("ZURI_CONTENT_DIR", saved.c_str(), 1);
    else
        unsetenv("ZURI_CONTENT_DIR");
    ASSERT_NE(setting, nullptr);
    EXPECT_TRUE(SameData(setting->data, ZuriAbilitySettingData{}));
    EXPECT_EQ(CountLogs("\"Misc/Zuri Ability Setting.json\" is missing", LogLevel::Warning), 1);
    EXPECT_EQ(Messages().size(), 1u);
}

TEST_F(AbilitySetting, TheManagerGivesEveryCatTheControllerValuesAndOnlyThePlayersTheWalkSpeeds) {
    PlayerZuri* cat = SpawnCat(Vector3(0, 0.45f, 0));
    PlayerZuri* copy = SpawnCat(Vector3(5, 0.45f, 0), "Characters/Copy Cat");
    PlayerToast* toast = SpawnToast(Vector3(10, 0.3f, 0));
    // 7 and 8 differ from the setting's 9 and 19, so a walk speed pushed into the copy would show.
    copy->kittyWalkSpeed = 7;
    copy->zuriWalkSpeed = 8;
    auto setting = std::make_shared<ZuriAbilitySetting>();
    setting->data.zuriGravity = -40;
    setting->data.zuriSpeedAccelerationOnGround = 33;
    setting->data.kittyWalkSpeed = 9;
    setting->data.zuriWalkSpeed = 19;
    setting->data.zuriDashingMaxVelocity = Vector2(50, 60);
    setting->data.toastGravity = -25;
    setting->data.toastNormalMaxVelocity = Vector2(90, 45);
    setting->data.toastFreezeOnWallDuration = 0.3f;
    auto* manager = GameObject::Create("Abilities")->AddComponent<ZuriAbilitySettingManager>();
    manager->currentSetting = setting;
    // The setting must be assigned before this call. The test hands over no characters, so the
    // manager has to find both cats and the toast by itself.
    manager->ApplyDataToCharacter();
    ASSERT_EQ(manager->zuriPlayers.size(), 2u);
    ASSERT_EQ(manager->toastPlayers.size(), 1u);
    for (PlayerZuri* each : {cat, copy}) {
        EXPECT_EQ(each->controller()->Parameters.Gravity, -40.0f);
        EXPECT_EQ(each->controller()->Parameters.SpeedAccelerationOnGround, 33.0f);
        EXPECT_EQ(each->dashingMaxVelocity, Vector2(50, 60));
    }
    EXPECT_EQ(cat->kittyWalkSpeed, 9.0f);
    // Of the speeds 9 and 19 in the setting, the cat's movement takes 9, the kitty one.
    EXPECT_EQ(cat->horizontalMovement()->WalkSpeed, 9.0f) << "separate: the separate speed is used";
    EXPECT_EQ(copy->kittyWalkSpeed, 7.0f);
    EXPECT_EQ(copy->zuriWalkSpeed, 8.0f);
    EXPECT_EQ(toast->controller()->Parameters.Gravity, -25.0f);
    // The limit has to arrive in two places, the controller's live parameters and the toast's own
    // normalMaxVelocity.
    EXPECT_EQ(toast->controller()->Parameters.MaxVelocity, Vector2(90, 45));
    EXPECT_EQ(toast->normalMaxVelocity, Vector2(90, 45));
    EXPECT_EQ(toast->freezeOnWallDuration, 0.3f);
}

} // namespace
