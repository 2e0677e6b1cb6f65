/*
 * Turns the options into a JSON object and writes it below the data folder. Save resolves the path
 * first and reports a path error as a write error, so callers need not handle SavePathError
 * separately.
 */
#include "engine/services/MonitoringOptions.h"

#include "engine/core/Application.h"
#include "engine/save/AtomicFile.h"
#include "engine/save/SavePath.h"
#include "engine/save/SaveWriteError.h"

namespace engine::services {

nlohmann::ordered_json MonitoringOptions::ToJson() const {
    // The ordered type keeps the keys in the order they are assigned here.
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["enabled"] = enabled;
    json["env"] = env;
    json["serviceName"] = serviceName;
    json["batchSize"] = batchSize;
    json["uploadFrequency"] = uploadFrequency;
    json["batchProcessingLevel"] = batchProcessingLevel;
    json["crashReportingEnabled"] = crashReportingEnabled;
    json["forwardEngineLogs"] = forwardEngineLogs;
    json["remoteLogThreshold"] = remoteLogThreshold;
    json["rumEnabled"] = rumEnabled;
    json["automaticSceneTracking"] = automaticSceneTracking;
    json["sessionSampleRate"] = sessionSampleRate;
    json["traceSampleRate"] = traceSampleRate;
    json["traceContextInjection"] = traceContextInjection;
    json["sdkVerbosity"] = sdkVerbosity;
    json["telemetrySampleRate"] = telemetrySampleRate;
    return json;
}

std::filesystem::path MonitoringOptions::FilePath() {
    return Application::dataPath() / kFilePath;
}

void MonitoringOptions::Save() const {
    std::filesystem::path file;
    try {
        file = save::ResolvePath(kFilePath);
    } catch (const save::SavePathError& error) {
        // Names the file through FilePath, since the local path is still empty when resolving it
        // failed.
        throw save::SaveWriteError(FilePath().string(), error.reason());
    }
    // The replace handler substitutes invalid UTF-8 in env or serviceName; the default handler
    // would make dump throw.
    save::WriteFileAtomic(file,
                          ToJson().dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

} // namespace engine::services
