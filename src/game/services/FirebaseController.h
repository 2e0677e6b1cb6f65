#pragma once
// The publisher's remote configuration at start: sets the in-app defaults, fetches and activates
// the current values, hands the monitoring values to the monitoring client's options file and keeps
// the minimum app version. Every failure ends the flow with the defaults standing.

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/services/MonitoringOptions.h"
#include "engine/services/RemoteConfig.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

class FirebaseController : public engine::Behaviour {
public:
    static constexpr const char* kMonitoringEnabledKey = "MonitoringEnabled";
    static constexpr const char* kMonitoringSiteKey = "MonitoringSite";
    static constexpr const char* kForwardEngineLogsKey = "ForwardEngineLogs";

    engine::services::MonitoringOptions monitoringOptions;
    std::map<std::string, engine::services::ConfigValue> firebaseRemoteConfigDictionary;
    std::string minAppVersion = "1.0";
    std::vector<std::string> countryCodes;
    bool configFlowComplete = false;

    bool IsReady() const { return configFlowComplete; }
    bool AppUpdateRequired() const;
    const std::map<std::string, engine::services::ConfigValue>& RemoteConfigDictionary() const {
        return firebaseRemoteConfigDictionary;
    }

    // Parts split at "." compare as whole numbers, a missing part as 0; a part counts by its leading
    // digits (none: 0), compared as digits so that no length overflows.
    static bool IsVersionBelow(std::string_view version, std::string_view minimum);
    // The keys and their in-app defaults, in table order.
    static nlohmann::ordered_json Defaults();

    void Awake() override;
    void Start() override;

private:
    engine::Task<void> ConfigFlow();
    void ApplyValues(engine::services::RemoteConfig& config);
};
