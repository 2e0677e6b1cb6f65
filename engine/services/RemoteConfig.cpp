/*
 * Keeps three sets of JSON values: defaults, fetched values not yet in use, and active values. A
 * fetch implementation hands its answer to ReceiveFetched, Activate checks each value against its
 * default's type and copies it to the active set, and GetValue looks there before the defaults.
 * Defaults therefore have to be set before Activate, or the check has nothing to compare with.
 */
#include "engine/services/RemoteConfig.h"

#include "engine/async/Waits.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/services/LocalRemoteConfig.h"

#include <cmath>
#include <limits>

namespace engine::services {

namespace {

struct RemoteConfigSlot final : EngineModule {
    std::shared_ptr<RemoteConfig> service;
};

// Integers satisfy a whole-number key only; any number satisfies a real key.
bool SameKind(const nlohmann::ordered_json& defaultValue, const nlohmann::ordered_json& value) {
    if (defaultValue.is_boolean())
        return value.is_boolean();
    // A default of 3 refuses 3.5 and also 3.0, which is held as a real; a default of 1.5 accepts
    // 2.
    if (defaultValue.is_number_integer())
        return value.is_number_integer();
    if (defaultValue.is_number())
        return value.is_number();
    if (defaultValue.is_string())
        return value.is_string();
    // A default that is null, an array or an object accepts any type.
    return true;
}

} // namespace

std::string_view ToString(DependencyStatus status) {
    return status == DependencyStatus::Available ? "Available" : "UnavailableOther";
}

std::string_view ToString(LastFetchStatus status) {
    switch (status) {
    case LastFetchStatus::Success:
        return "Success";
    case LastFetchStatus::Failure:
        return "Failure";
    case LastFetchStatus::Pending:
        return "Pending";
    }
    return "?";
}

std::string ConfigValue::StringValue() const {
    if (value_.is_string())
        return value_.get<std::string>();
    // Without this case a null would come out as the text "null".
    if (value_.is_null())
        return "";
    return value_.dump();
}

bool ConfigValue::BooleanValue() const {
    if (value_.is_boolean())
        return value_.get<bool>();
    if (value_.is_string()) {
        const auto& text = value_.get_ref<const std::string&>();
        // Only these exact texts are true; "TRUE" and "yes" read as false.
        return text == "true" || text == "1";
    }
    if (value_.is_number())
        return value_.get<double>() != 0;
    return false;
}

int64_t ConfigValue::LongValue() const {
    if (value_.is_number_integer())
        return value_.get<int64_t>();
    if (value_.is_number_unsigned())
        return int64_t(
            std::min<uint64_t>(value_.get<uint64_t>(), uint64_t(std::numeric_limits<int64_t>::max())));
    if (value_.is_number_float()) {
        const double v = value_.get<double>();
        if (!std::isfinite(v))
            return 0;
        // Saturates: a plain conversion of an out-of-range real is undefined.
        if (v >= 9.2233720368547758e18)
            return std::numeric_limits<int64_t>::max();
        // Both bounds are 2^63 in size, which a double holds exactly.
        if (v <= -9.2233720368547758e18)
            return std::numeric_limits<int64_t>::min();
        // Drops the fraction toward zero: 2.9 gives 2 and -2.9 gives -2.
        return int64_t(v);
    }
    return 0;
}

double ConfigValue::DoubleValue() const {
    // Text is not parsed: the string "2.5" reads as 0.
    return value_.is_number() ? value_.get<double>() : 0.0;
}

std::shared_ptr<RemoteConfig> RemoteConfig::Get() {
    auto& slot = Engine::Current().GetModule<RemoteConfigSlot>();
    if (!slot.service)
        slot.service = std::make_shared<LocalRemoteConfig>(std::nullopt);
    return slot.service;
}

void RemoteConfig::Set(std::shared_ptr<RemoteConfig> service) {
    // A null service empties the slot, and the next Get makes a new local one.
    Engine::Current().GetModule<RemoteConfigSlot>().service = std::move(service);
}

Task<DependencyStatus> RemoteConfig::CheckDependencies() {
    co_await NextFrame();
    co_return DependencyStatus::Available;
}

Task<void> RemoteConfig::SetDefaults(nlohmann::ordered_json defaults) {
    // Merges: a key set before takes the new value, other keys stay, and anything but an object
    // changes nothing.
    if (defaults.is_object())
        for (auto& [key, value] : defaults.items())
            defaults_[key] = value;
    co_await NextFrame();
}

Task<bool> RemoteConfig::Activate() {
    co_await NextFrame();
    if (!fetched_.is_object())
        co_return false;
    // Active keys that this fetch does not name keep their values.
    for (auto& [key, value] : fetched_.items()) {
        auto at = defaults_.find(key);
        if (at != defaults_.end() && !SameKind(*at, value)) {
            Log::Warning("Remote config: \"{}\" holds a {} where a {} is expected; the default stays", key,
                         value.type_name(), at->type_name());
            // Without this, a value from an earlier activation would go on hiding the default.
            active_.erase(key);
            continue;
        }
        active_[key] = value;
    }
    // A second Activate returns false until another fetch arrives.
    fetched_ = nullptr;
    co_return true;
}

ConfigValue RemoteConfig::GetValue(const std::string& key) const {
    if (auto at = active_.find(key); at != active_.end())
        return ConfigValue(*at);
    if (auto at = defaults_.find(key); at != defaults_.end())
        return ConfigValue(*at);
    return ConfigValue();
}

void RemoteConfig::ReceiveFetched(nlohmann::ordered_json values) {
    // Replaces a fetch not yet activated as a whole, without merging. The status is left alone, so
    // the fetch implementation has to set it separately.
    fetched_ = std::move(values);
    info_.fetchTime = std::chrono::system_clock::now();
}

void RemoteConfig::SetFetchStatus(LastFetchStatus status) {
    info_.lastFetchStatus = status;
}

} // namespace engine::services
