#pragma once
// The movement tunables of both characters: one settings asset ("Misc/Zuri Ability Setting") of 31
// values that the ability-settings manager pushes into the cats' and toasts' controllers and
// abilities at every play start. A missing file gives the defaults with one warning, a damaged one
// the defaults with one error naming the file; a bad value (wrong type, not finite, a gravity that
// does not pull down, a negative velocity) keeps its default with one error naming the field; an
// unknown key is one warning.

#include "engine/math/Vector2.h"
#include "engine/tween/AnimationCurve.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct ZuriAbilitySettingData {
    float zuriGravity = -30;
    engine::Vector2 zuriNormalMaxVelocity{100, 30};
    engine::Vector2 zuriDashingMaxVelocity{100, 100};
    float zuriNormalFallMultiplier = 1;
    float zuriNormalAscentMultiplier = 1;
    float zuriFloatFallMultiplier = 1;
    float zuriFloatAscentMultiplier = 1;
    float JumpHeight = 3;
    // Walk speed while assembled, and while separate.
    float zuriWalkSpeed = 24;
    float kittyWalkSpeed = 12;
    float zuriSpeedAccelerationOnGround = 20;
    float zuriSpeedDeccelerationOnGround = 20;
    float zuriSpeedAccelerationInAir = 14;
    float zuriSpeedDeccelerationInAir = 5;
    float kittySpeedAccelerationInAir = 0;
    float zuriPushForceOnDisassemble = -10;
    float toastGravity = -30;
    float toastFallMultiplier = 1;
    float toastAscentMultiplier = 1;
    engine::Vector2 toastNormalMaxVelocity{100, 40};
    engine::Vector2 toastDashingMaxVelocity{100, 100};
    engine::Vector2 toastJumpForce{10, 4};
    engine::Vector2 toastLaunchUpForce{0, 10};
    float jumpChargeCD = 0.2f;
    float jumpChargeMaxDistance = 10;
    float jumpChargeMaxTime = 1;
    std::optional<engine::AnimationCurve> jumpChargeCurve;
    float toastFreezeOnWallDuration = 0.2f;
    float toastFreezeOnCeilingDuration = 0.4f;
    float toastWallClingingSlowFactor = 0.6f;
    float toastSpeedLaunchDuration = 2;
};

class ZuriAbilitySetting {
public:
    static constexpr const char* kResourcePath = "Misc/Zuri Ability Setting";

    ZuriAbilitySettingData data;

    // Reads a settings text; `label` names it in messages.
    static ZuriAbilitySetting Parse(std::string_view text, const std::string& label);
    // The shipped asset, read once through the resources.
    static std::shared_ptr<ZuriAbilitySetting> Load();
};
