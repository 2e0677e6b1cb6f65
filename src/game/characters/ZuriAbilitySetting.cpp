/*
 * Turns a JSON settings text into a ZuriAbilitySetting and registers the loader that the resources
 * use for the asset. Load asks the resources for it, ReadAsset fetches the text, and Parse hands
 * each key of the document to ReadField or ReadCurve. Parse starts from the defaults in the data
 * struct, and both readers write a member only after its value has passed their checks, so one bad
 * value costs only itself. A fault travels back as a string, where empty means success, and Parse
 * alone turns it into a log line.
 */
#include "game/characters/ZuriAbilitySetting.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/StaticReset.h"
#include "game/services/SettingsAsset.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <variant>
#include <vector>

namespace {

using Data = ZuriAbilitySettingData;

// A limit on top of being finite. ReadField checks Gravity for single numbers and Velocity for
// pairs only, so a row must use the rule that fits the type of its member.
enum class Rule { Any, Gravity, Velocity };

// One row ties a JSON key to the member it fills. The type held by the variant also decides what
// the JSON must look like: one number for a float, a list of two for a Vector2. A new tunable
// needs a row here, or Parse reports its key as unknown.
struct Field {
    const char* name;
    std::variant<float Data::*, engine::Vector2 Data::*> member;
    Rule rule = Rule::Any;
};

// In the asset's order.
const Field kFields[] = {
    {"zuriGravity", &Data::zuriGravity, Rule::Gravity},
    {"zuriNormalMaxVelocity", &Data::zuriNormalMaxVelocity, Rule::Velocity},
    {"zuriDashingMaxVelocity", &Data::zuriDashingMaxVelocity, Rule::Velocity},
    {"zuriNormalFallMultiplier", &Data::zuriNormalFallMultiplier},
    {"zuriNormalAscentMultiplier", &Data::zuriNormalAscentMultiplier},
    {"zuriFloatFallMultiplier", &Data::zuriFloatFallMultiplier},
    {"zuriFloatAscentMultiplier", &Data::zuriFloatAscentMultiplier},
    {"JumpHeight", &Data::JumpHeight},
    {"zuriWalkSpeed", &Data::zuriWalkSpeed},
    {"kittyWalkSpeed", &Data::kittyWalkSpeed},
    {"zuriSpeedAccelerationOnGround", &Data::zuriSpeedAccelerationOnGround},
    {"zuriSpeedDeccelerationOnGround", &Data::zuriSpeedDeccelerationOnGround},
    {"zuriSpeedAccelerationInAir", &Data::zuriSpeedAccelerationInAir},
    {"zuriSpeedDeccelerationInAir", &Data::zuriSpeedDeccelerationInAir},
    {"kittySpeedAccelerationInAir", &Data::kittySpeedAccelerationInAir},
    {"zuriPushForceOnDisassemble", &Data::zuriPushForceOnDisassemble},
    {"toastGravity", &Data::toastGravity, Rule::Gravity},
    {"toastFallMultiplier", &Data::toastFallMultiplier},
    {"toastAscentMultiplier", &Data::toastAscentMultiplier},
    {"toastNormalMaxVelocity", &Data::toastNormalMaxVelocity, Rule::Velocity},
    {"toastDashingMaxVelocity", &Data::toastDashingMaxVelocity, Rule::Velocity},
    {"toastJumpForce", &Data::toastJumpForce},
    {"toastLaunchUpForce", &Data::toastLaunchUpForce},
    {"jumpChargeCD", &Data::jumpChargeCD},
    {"jumpChargeMaxDistance", &Data::jumpChargeMaxDistance},
    {"jumpChargeMaxTime", &Data::jumpChargeMaxTime},
    {"toastFreezeOnWallDuration", &Data::toastFreezeOnWallDuration},
    {"toastFreezeOnCeilingDuration", &Data::toastFreezeOnCeilingDuration},
    {"toastWallClingingSlowFactor", &Data::toastWallClingingSlowFactor},
    {"toastSpeedLaunchDuration", &Data::toastSpeedLaunchDuration},
};
// Handled apart from the table, whose rows can point only to floats and vectors.
constexpr const char* kCurveField = "jumpChargeCurve";

// A finite number that fits a float.
std::optional<float> Number(const nlohmann::json& value) {
    // Integers and fractions both pass, while a quoted number such as "5" does not. The test comes
    // first because get<double> throws on a value that is not a number.
    if (!value.is_number())
        return std::nullopt;
    const double number = value.get<double>();
    // The limit lies just below the largest float, so the cast that follows cannot overflow. For
    // example, 1e39 is finite as a double but is refused here.
    if (!std::isfinite(number) || std::fabs(number) > 3.4e38)
        return std::nullopt;
    return float(number);
}

// Why the value cannot be taken, or empty when it can.
std::string ReadField(const Field& field, const nlohmann::json& value, Data& data) {
    // get_if gives null for a vector row, which then falls through to the pair handling below.
    if (auto* member = std::get_if<float Data::*>(&field.member)) {
        const std::optional<float> number = Number(value);
        if (!number)
            return "must be a finite number";
        // Zero is refused as well: -30 passes, 0 and 5 do not.
        if (field.rule == Rule::Gravity && *number >= 0)
            return "must be negative";
        data.*(*member) = *number;
        return {};
    }
    // Cannot throw: the float case has already returned, and the variant has no third type.
    auto member = std::get<engine::Vector2 Data::*>(field.member);
    if (!value.is_array() || value.size() != 2)
        return "must be a list of two finite numbers";
    const std::optional<float> x = Number(value[0]);
    const std::optional<float> y = Number(value[1]);
    // Both halves are checked before either is stored, so [100, "x"] leaves the whole default pair
    // in place.
    if (!x || !y)
        return "must be a list of two finite numbers";
    // Zero is allowed here, unlike for gravity: [0, 30] passes and [100, -1] does not.
    if (field.rule == Rule::Velocity && (*x < 0 || *y < 0))
        return "must not be negative";
    data.*member = engine::Vector2(*x, *y);
    return {};
}

// Null for none, or a list of {"time", "value", "inTangent", "outTangent"} keys.
std::string ReadCurve(const nlohmann::json& value, Data& data) {
    if (value.is_null()) {
        data.jumpChargeCurve.reset();
        return {};
    }
    if (!value.is_array())
        return "must be none or a list of keys";
    // Keys collect here and reach the data only once the whole list has passed, so a fault in the
    // third key also drops the first two and leaves the curve as it was.
    std::vector<engine::Keyframe> keys;
    for (const nlohmann::json& item : value) {
        if (!item.is_object())
            return "must be none or a list of keys";
        engine::Keyframe key;
        // Each name is paired with a pointer into this round's key. A name the object lacks leaves
        // that member as the key was constructed, and names other than these four are passed over
        // without a message.
        for (auto [name, out] :
             {std::pair{"time", &key.time}, std::pair{"value", &key.value},
              std::pair{"inTangent", &key.inTangent}, std::pair{"outTangent", &key.outTangent}}) {
            auto it = item.find(name);
            if (it == item.end())
                continue;
            const std::optional<float> number = Number(*it);
            if (!number)
                return "has a key whose numbers are not finite";
            *out = *number;
        }
        keys.push_back(key);
    }
    data.jumpChargeCurve = engine::AnimationCurve(std::move(keys));
    return {};
}

// Gives a setting in every case, holding the defaults when there is no file, so a missing asset
// does not reach callers as null.
std::shared_ptr<ZuriAbilitySetting> ReadAsset() {
    const std::string file = std::string(ZuriAbilitySetting::kResourcePath) + ".json";
    std::optional<std::string> text = SettingsAsset::ReadText(file);
    if (!text) {
        engine::Log::Warning("Settings asset \"{}\" is missing: the characters keep the default tunables",
                             file);
        return std::make_shared<ZuriAbilitySetting>();
    }
    return std::make_shared<ZuriAbilitySetting>(ZuriAbilitySetting::Parse(*text, file));
}

void RegisterAsset() {
    engine::Resources::Register<ZuriAbilitySetting>(ZuriAbilitySetting::kResourcePath, ReadAsset);
}

// The constant exists for the side effects of its initialiser: it registers the loader during
// static initialisation, then gives the same function to StaticReset so that the registration can
// be run again.
const bool kRegistered = (RegisterAsset(), engine::StaticReset::Register(RegisterAsset));

} // namespace

ZuriAbilitySetting ZuriAbilitySetting::Parse(std::string_view text, const std::string& label) {
    ZuriAbilitySetting setting;
    // The false turns exceptions off: malformed text comes back as a discarded value, tested next.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    // Valid JSON of another shape, such as a list, is refused too, because the loop below needs
    // keys.
    if (doc.is_discarded() || !doc.is_object()) {
        engine::Log::Error("Settings asset \"{}\" is not a JSON object: the default tunables are used",
                           label);
        return setting;
    }
    // Walks the document rather than the table, so a tunable absent from the text silently keeps
    // its default while a misspelt key is noticed. With {"zuriGravity": 5, "JumpHeight": 4},
    // gravity stays -30 with one error and JumpHeight becomes 4.
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const std::string& key = it.key();
        std::string fault;
        bool known = false;
        if (key == kCurveField) {
            known = true;
            fault = ReadCurve(*it, setting.data);
        } else {
            // The match is exact, including case: "jumpHeight" would not find "JumpHeight".
            for (const Field& field : kFields)
                if (key == field.name) {
                    known = true;
                    fault = ReadField(field, *it, setting.data);
                    break;
                }
        }
        if (!known)
            engine::Log::Warning("Settings asset \"{}\": \"{}\" is not a tunable; it is ignored", label, key);
        else if (!fault.empty())
            engine::Log::Error("Settings asset \"{}\": \"{}\" {}; its default is kept", label, key, fault);
    }
    return setting;
}

std::shared_ptr<ZuriAbilitySetting> ZuriAbilitySetting::Load() {
    return engine::Resources::Load<ZuriAbilitySetting>(kResourcePath);
}
