/*
 * Runs one asynchronous configuration pass for a component that outlives scene changes. Start
 * launches ConfigFlow and returns; the flow checks dependencies, sets defaults, fetches and
 * activates, strictly in that order, and on a successful fetch ApplyValues copies the typed
 * results into the public fields and writes the options file. Other code learns that the pass has
 * ended by polling IsReady. The helpers at the top hold no state: they compare version strings for
 * AppUpdateRequired and split the country list.
 */
#include "game/services/FirebaseController.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/save/SaveWriteError.h"

#include <fmt/chrono.h>

#include <algorithm>
#include <limits>

namespace {

using engine::services::LastFetchStatus;

constexpr const char* kClass = "FirebaseController";

// Saturates instead of wrapping, so an oversized remote number keeps its sign: 3000000000 becomes
// 2147483647.
int32_t Narrow(int64_t value) {
    return int32_t(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// The part's leading digits without leading zeros ("" for none or only zeros).
std::string_view Digits(std::string_view part) {
    // The scan stops at the first character that is not a digit, so "07b2" gives "7" and "b7"
    // gives "". The result is a view into the caller's text and owns nothing.
    size_t end = 0;
    while (end < part.size() && part[end] >= '0' && part[end] <= '9')
        ++end;
    std::string_view digits = part.substr(0, end);
    while (!digits.empty() && digits.front() == '0')
        digits.remove_prefix(1);
    return digits;
}

// The parts are views into the text passed in, which must outlive them. There is at least one
// part: "" gives one empty part, and "1." gives "1" and "".
std::vector<std::string_view> SplitVersion(std::string_view version) {
    std::vector<std::string_view> parts;
    for (;;) {
        const size_t dot = version.find('.');
        parts.push_back(version.substr(0, dot));
        if (dot == std::string_view::npos)
            return parts;
        version.remove_prefix(dot + 1);
    }
}

// -1, 0 or 1 as a is below, equal to or above b.
int CompareDigits(std::string_view a, std::string_view b) {
    // With leading zeros gone, the longer run of digits is the larger number, so "10" beats "9"; a
    // plain text comparison would order them the other way. At equal length, text order and
    // numeric order agree.
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    const int order = a.compare(b);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

// Neighbouring separators keep their empty piece: "IN,,BR" gives "IN", "" and "BR". An empty text
// gives one empty piece, not an empty list.
std::vector<std::string> SplitKeepingEmpty(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    size_t start = 0;
    for (;;) {
        const size_t at = text.find(separator, start);
        pieces.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos)
            return pieces;
        start = at + 1;
    }
}

} // namespace

bool FirebaseController::IsVersionBelow(std::string_view version, std::string_view minimum) {
    const auto mine = SplitVersion(version);
    const auto least = SplitVersion(minimum);
    // Runs to the longer of the two, and the first differing part decides. "1.9.3" against "1.10"
    // ties on 1, then 9 is below 10, so the answer is true and the 3 is not looked at; "1" against
    // "1.0" ties throughout and is not below.
    const size_t count = std::max(mine.size(), least.size());
    for (size_t i = 0; i < count; ++i) {
        const std::string_view a = i < mine.size() ? Digits(mine[i]) : std::string_view();
        const std::string_view b = i < least.size() ? Digits(least[i]) : std::string_view();
        if (const int order = CompareDigits(a, b); order != 0)
            return order < 0;
    }
    return false;
}

// Can be asked at any time; until ApplyValues has run, the comparison is with the member's initial
// "1.0".
bool FirebaseController::AppUpdateRequired() const {
    return IsVersionBelow(engine::Application::version(), minAppVersion);
}

// ApplyValues looks values up by these same key strings, so a key renamed here must be renamed
// there too, or the lookup loses its default.
nlohmann::ordered_json FirebaseController::Defaults() {
    nlohmann::ordered_json defaults = nlohmann::ordered_json::object();
    defaults[kMonitoringEnabledKey] = true;
    defaults["ClientToken"] = "";
    defaults["Env"] = "";
    defaults["ServiceName"] = "";
    defaults[kMonitoringSiteKey] = int64_t(0);
    defaults["BatchSize"] = int64_t(1);
    defaults["UploadFrequency"] = int64_t(1);
    defaults["BatchProcessingLevel"] = int64_t(1);
    defaults["EnableCrashReporting"] = true;
    defaults[kForwardEngineLogsKey] = true;
    defaults["RemoteLogThreshold"] = int64_t(3);
    defaults["EnableRUM"] = true;
    defaults["EnableAutomaticSceneTracking"] = true;
    defaults["RUMApplicationId"] = "";
    defaults["SessionSampleRate"] = int64_t(100);
    defaults["TraceSampleRate"] = int64_t(100);
    defaults["TraceContextInjection"] = int64_t(0);
    defaults["SDKVerbosity"] = int64_t(1);
    defaults["TelemetrySampleRate"] = int64_t(20);
    defaults["MinAppVersion"] = "1.0";
    defaults["CountryCodes"] = "IN,BR";
    return defaults;
}

void FirebaseController::Awake() {
    // The mark goes on the topmost object, wherever in the hierarchy this component sits.
    engine::SceneManager::MarkPersistent(transform()->root()->gameObject());
}

void FirebaseController::Start() {
    // The task is detached: nothing here waits for it, so the fields still hold their initial
    // values when Start returns.
    ConfigFlow().Forget();
}

engine::Task<void> FirebaseController::ConfigFlow() {
    // Held for the whole flow, in case the engine's service is replaced meanwhile.
    const auto service = engine::services::RemoteConfig::Get();
    auto& config = *service;
    try {
        const auto dependencies = co_await config.CheckDependencies();
        if (dependencies == engine::services::DependencyStatus::Available)
            engine::Log::Info("{}: the remote configuration is initialised", kClass);
        else
            // The flow goes on: the fetch may still answer, and the flag is only set where it ends.
            engine::Log::Error("{}: the remote configuration failed to initialise: {}", kClass,
                               engine::services::ToString(dependencies));
        // Defaults go in before the fetch, so a key that the server does not supply still has a
        // value when ApplyValues reads it.
        co_await config.SetDefaults(Defaults());
        engine::Log::Info("{}: fetching the remote configuration", kClass);
        co_await config.Fetch(0);
        const auto& info = config.Info();
        // A fetch can fail without throwing, so the outcome is taken from the status and not from
        // the await having returned.
        if (info.lastFetchStatus == LastFetchStatus::Success) {
            const bool activated = co_await config.Activate();
            engine::Log::Info("{}.{}: Remote data loaded and ready for use. Last fetch time {}.", kClass,
                              "FetchComplete",
                              fmt::format("{:%Y-%m-%d %H:%M:%S} UTC", fmt::gmtime(info.fetchTime)));
            // False is not a failure: the values already active are applied all the same.
            if (!activated)
                engine::Log::Info("{}: no new values to activate; the current ones stand", kClass);
            ApplyValues(config);
        } else {
            engine::Log::Info("{}.{}: Unsuccessful fetch - {}: {}.", kClass, "FetchComplete",
                              "LastFetchStatus", engine::services::ToString(info.lastFetchStatus));
        }
    } catch (const engine::OperationCanceled&) {
        // Cancellation leaves the flow here, so it is not logged as an error and
        // configFlowComplete stays false.
        throw;
    } catch (const std::exception& e) {
        engine::Log::Error("{}: the remote configuration's initialisation raised an exception: {}", kClass,
                           e.what());
    }
    // Reached after success, a failed fetch and a logged exception alike. True therefore means
    // that the pass has ended, not that remote values arrived.
    configFlowComplete = true;
}

// Fields are updated in memory first and the file is written last, so a failed write still leaves
// this run with the new values.
void FirebaseController::ApplyValues(engine::services::RemoteConfig& config) {
    auto boolean = [&](const char* key) { return config.GetValue(key).BooleanValue(); };
    auto integer = [&](const char* key) { return Narrow(config.GetValue(key).LongValue()); };
    auto text = [&](const char* key) { return config.GetValue(key).StringValue(); };
    monitoringOptions.enabled = boolean(kMonitoringEnabledKey);
    monitoringOptions.env = text("Env");
    monitoringOptions.serviceName = text("ServiceName");
    monitoringOptions.batchSize = integer("BatchSize");
    monitoringOptions.uploadFrequency = integer("UploadFrequency");
    monitoringOptions.batchProcessingLevel = integer("BatchProcessingLevel");
    monitoringOptions.crashReportingEnabled = boolean("EnableCrashReporting");
    monitoringOptions.forwardEngineLogs = boolean(kForwardEngineLogsKey);
    monitoringOptions.remoteLogThreshold = integer("RemoteLogThreshold");
    monitoringOptions.rumEnabled = boolean("EnableRUM");
    monitoringOptions.automaticSceneTracking = boolean("EnableAutomaticSceneTracking");
    monitoringOptions.sessionSampleRate = integer("SessionSampleRate");
    monitoringOptions.traceSampleRate = integer("TraceSampleRate");
    monitoringOptions.traceContextInjection = integer("TraceContextInjection");
    monitoringOptions.sdkVerbosity = integer("SDKVerbosity");
    monitoringOptions.telemetrySampleRate = integer("TelemetrySampleRate");

    minAppVersion = text("MinAppVersion");
    countryCodes = SplitKeepingEmpty(text("CountryCodes"), ',');
    // These two keys are also kept as unparsed config values, for readers of
    // RemoteConfigDictionary.
    firebaseRemoteConfigDictionary["MinAppVersion"] = config.GetValue("MinAppVersion");
    firebaseRemoteConfigDictionary["CountryCodes"] = config.GetValue("CountryCodes");

    // This text is only for the log. The replace handler substitutes invalid UTF-8 in a remote
    // string; the default handler would throw, and the exception would leave before Save is
    // reached.
    const std::string json =
        monitoringOptions.ToJson().dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    try {
        monitoringOptions.Save();
    } catch (const engine::save::SaveWriteError& e) {
        engine::Log::Error("{}: the monitoring options could not be written: {}", kClass, e.what());
        return;
    }
    engine::Log::Info("{}.{}: monitoring options written {}\nPath: {}", kClass, "ApplyRemoteConfig", json,
                      engine::services::MonitoringOptions::FilePath().string());
}
