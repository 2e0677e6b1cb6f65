#pragma once
// Remote configuration: in-app defaults, a fetch from the service, activation of the fetched values
// and typed reads by key. Every operation answers on the main loop, one frame after the call at the
// earliest. The engine holds one current service; the local one stands in unless another is set.

#include "engine/async/Task.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine::services {

enum class DependencyStatus { Available, UnavailableOther };
enum class LastFetchStatus { Success, Failure, Pending };

std::string_view ToString(DependencyStatus status);
std::string_view ToString(LastFetchStatus status);

// One value as the service holds it, read as the type the caller wants.
class ConfigValue {
public:
    ConfigValue() = default;
    explicit ConfigValue(nlohmann::ordered_json value) : value_(std::move(value)) {}

    std::string StringValue() const;
    bool BooleanValue() const;
    int64_t LongValue() const;
    double DoubleValue() const;
    bool isNull() const { return value_.is_null(); }

private:
    nlohmann::ordered_json value_;
};

struct ConfigInfo {
    LastFetchStatus lastFetchStatus = LastFetchStatus::Pending;
    // The time of the last successful fetch (the epoch before any).
    std::chrono::system_clock::time_point fetchTime{};
};

class RemoteConfig {
public:
    virtual ~RemoteConfig() = default;

    // The engine's current service; the local one without a server file unless `Set` gave another.
    static std::shared_ptr<RemoteConfig> Get();
    static void Set(std::shared_ptr<RemoteConfig> service);

    virtual Task<DependencyStatus> CheckDependencies();
    // A JSON object of keys and their default values; the defaults' types are the keys' types.
    virtual Task<void> SetDefaults(nlohmann::ordered_json defaults);
    // Asks the service for its values; a service with a cache may answer from it when its last fetch
    // is younger than `maxAgeSeconds` (0: always ask).
    virtual Task<void> Fetch(int64_t maxAgeSeconds) = 0;
    // Makes the fetched values current; false when there was nothing new. A fetched value whose
    // type differs from its key's default is left out with a warning.
    virtual Task<bool> Activate();

    // The active value, else the default, else a null value.
    ConfigValue GetValue(const std::string& key) const;
    const ConfigInfo& Info() const { return info_; }

protected:
    // For fetch implementations: the values the service answered, and the outcome.
    void ReceiveFetched(nlohmann::ordered_json values);
    void SetFetchStatus(LastFetchStatus status);

private:
    nlohmann::ordered_json defaults_ = nlohmann::ordered_json::object();
    nlohmann::ordered_json fetched_;
    nlohmann::ordered_json active_ = nlohmann::ordered_json::object();
    ConfigInfo info_;
};

} // namespace engine::services
