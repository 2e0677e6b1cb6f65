#pragma once
// The crash and log monitoring client's options, read by the client at its next start from its
// cached options file "<data>/monitoring/options.json".

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <string>

namespace engine::services {

struct MonitoringOptions {
    static constexpr const char* kFilePath = "monitoring/options.json";

    bool enabled = true;
    std::string env;
    std::string serviceName;
    int32_t batchSize = 1;
    int32_t uploadFrequency = 1;
    int32_t batchProcessingLevel = 1;
    bool crashReportingEnabled = true;
    bool forwardEngineLogs = true;
    int32_t remoteLogThreshold = 3;
    bool rumEnabled = true;
    bool automaticSceneTracking = true;
    int32_t sessionSampleRate = 100;
    int32_t traceSampleRate = 100;
    int32_t traceContextInjection = 0;
    int32_t sdkVerbosity = 1;
    int32_t telemetrySampleRate = 20;

    nlohmann::ordered_json ToJson() const;
    // The cached options file of the running engine's data folder.
    static std::filesystem::path FilePath();
    // Writes the file whole; throws SaveWriteError, leaving the old file as it was.
    void Save() const;
};

} // namespace engine::services
