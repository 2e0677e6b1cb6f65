/*
 * Turns actions into named analytics events, adds shared metadata and a timestamp, and passes them
 * to a client. Awake must come first: it claims the single instance, fills the lookup tables and
 * restores the stored queue. Start then creates the client, without which nothing is sent. Only
 * Track uses the offline queue: it stores events while offline and replays them before the next
 * event sent online. Screen, Identify and Group go straight to the client. The install and update
 * checks compare the running version with one kept in the preferences.
 */
#include "game/services/SegmentAPI.h"

#include "engine/core/PlayTrace.h"

#include "engine/async/Waits.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Transform.h"
#include "engine/save/Preferences.h"
#include "engine/services/LocalAnalyticsClient.h"
#include "engine/services/Reachability.h"
#include "game/services/ContextPlugin.h"

#include <fmt/format.h>

#include <ctime>

std::map<std::string, nlohmann::ordered_json> SegmentAPI::globalContextData;
std::string SegmentAPI::ProductID;
std::string SegmentAPI::ProductName;
std::string SegmentAPI::ProductVersion;
// When set, Merge takes the time from here instead of from the system clock.
std::function<std::chrono::system_clock::time_point()> SegmentAPI::wallClock;

namespace {

// Set by the first Awake; cleared when that object is destroyed or the statics are reset.
engine::Ref<SegmentAPI> gInstance;

const bool kReset = engine::StaticReset::Register([] { SegmentAPI::ResetStatics(); });

using Json = nlohmann::ordered_json;
using Prefs = engine::save::Preferences;

// For log lines only: a stray byte must not stop the line.
std::string Shown(const Json& json) {
    // An indent of -1 keeps the text on one line. The replace handler puts U+FFFD in place of
    // invalid UTF-8, where the default handler would throw.
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// The name is for log lines, the wire text is what gets sent. The wire text is also stored with
// queued events, so after a rename, events saved earlier still go out under the old text.
struct ActionEntry {
    SegmentAPI::Actions action;
    const char* name;
    const char* wire;
};

// Track and Screen look actions up with at(), which throws for a missing key, so a new action
// needs a row here.
constexpr ActionEntry kActions[] = {
    {SegmentAPI::Actions::PlayerShow, "PlayerShow", "Player.Show"},
    {SegmentAPI::Actions::PlayerClick, "PlayerClick", "Player.Click"},
    {SegmentAPI::Actions::ApplicationOpened, "ApplicationOpened", "Application Opened"},
    {SegmentAPI::Actions::ApplicationBackgrounded, "ApplicationBackgrounded", "Application Backgrounded"},
    {SegmentAPI::Actions::ApplicationClosed, "ApplicationClosed", "Application Closed"},
    {SegmentAPI::Actions::ApplicationInstalled, "ApplicationInstalled", "Application Installed"},
    {SegmentAPI::Actions::ApplicationUpdated, "ApplicationUpdated", "Application Updated"},
    {SegmentAPI::Actions::GameOnboarding, "GameOnboarding", "Game Onboarding"},
    {SegmentAPI::Actions::GameCompleted, "GameCompleted", "Game Completed"},
    {SegmentAPI::Actions::Error, "Error", "Error"},
    {SegmentAPI::Actions::HeartBeat, "HeartBeat", "Heart Beat"},
    {SegmentAPI::Actions::DeepLinkClicked, "DeepLinkClicked", "Deep Link Clicked"},
    {SegmentAPI::Actions::ApplicationErrored, "ApplicationErrored", "Application Errored"},
    {SegmentAPI::Actions::InGameReviewClicked, "InGameReviewClicked", "InGame Review Clicked"},
    {SegmentAPI::Actions::InGameReviewViewed, "InGameReviewViewed", "InGame Review Viewed"},
    {SegmentAPI::Actions::InGameReviewSubmitted, "InGameReviewSubmitted", "InGame Review Submitted"},
};

// The JSON keys of the metadata. Some differ from their enumerator, such as Email, which becomes
// "emailAddress". SetGlobalMetaData uses at() here too, so each key passed to it needs a row.
constexpr std::pair<SegmentAPI::MetaDataKeyNames, const char*> kMetaDataKeys[] = {
    {SegmentAPI::MetaDataKeyNames::GameName, "gameName"},
    {SegmentAPI::MetaDataKeyNames::GameId, "gameId"},
    {SegmentAPI::MetaDataKeyNames::Timestamp, "timestamp"},
    {SegmentAPI::MetaDataKeyNames::Platform, "platform"},
    {SegmentAPI::MetaDataKeyNames::DeviceModel, "deviceModel"},
    {SegmentAPI::MetaDataKeyNames::DeviceId, "deviceId"},
    {SegmentAPI::MetaDataKeyNames::Region, "region"},
    {SegmentAPI::MetaDataKeyNames::UserId, "userId"},
    {SegmentAPI::MetaDataKeyNames::UserName, "userName"},
    {SegmentAPI::MetaDataKeyNames::GuildId, "guildId"},
    {SegmentAPI::MetaDataKeyNames::GuildName, "guildName"},
    {SegmentAPI::MetaDataKeyNames::PlayerLevel, "playerLevel"},
    {SegmentAPI::MetaDataKeyNames::TimeZone, "timeZone"},
    {SegmentAPI::MetaDataKeyNames::FailureReason, "failureReason"},
    {SegmentAPI::MetaDataKeyNames::TextOfButtonOrLink, "textOfButtonOrLink"},
    {SegmentAPI::MetaDataKeyNames::PageOrScreen, "pageOrScreenName"},
    {SegmentAPI::MetaDataKeyNames::Position, "position"},
    {SegmentAPI::MetaDataKeyNames::Email, "emailAddress"},
    {SegmentAPI::MetaDataKeyNames::SubFlowType, "subFlowType"},
    {SegmentAPI::MetaDataKeyNames::CtaType, "ctaType"},
    {SegmentAPI::MetaDataKeyNames::Provider, "provider"},
    {SegmentAPI::MetaDataKeyNames::Url, "url"},
    {SegmentAPI::MetaDataKeyNames::PackageName, "packageName"},
    {SegmentAPI::MetaDataKeyNames::ErrorId, "errorId"},
    {SegmentAPI::MetaDataKeyNames::Country, "country"},
    {SegmentAPI::MetaDataKeyNames::FromBackground, "fromBackground"},
    {SegmentAPI::MetaDataKeyNames::Version, "version"},
    {SegmentAPI::MetaDataKeyNames::Build, "build"},
    {SegmentAPI::MetaDataKeyNames::EventSource, "eventSource"},
};

// This system keeps no publisher account, so the account id is empty.
const std::string kAccountId;

} // namespace

void SegmentAPI::ResetStatics() {
    gInstance = nullptr;
    globalContextData.clear();
    ProductID.clear();
    ProductName.clear();
    ProductVersion.clear();
    wallClock = nullptr;
}

SegmentAPI* SegmentAPI::Instance() {
    return gInstance.Get();
}

// An action without a row gets its number instead: 99 would give "Actions(99)".
std::string SegmentAPI::ActionName(Actions action) {
    for (const auto& entry : kActions)
        if (entry.action == action)
            return entry.name;
    return fmt::format("Actions({})", int(action));
}

// Gives local time, not UTC. Months count from 0 and years from 1900 in std::tm, hence the
// additions. Cultures other than "en-US" all share the year-first form with a 24-hour clock.
std::string SegmentAPI::FormatTimestamp(std::chrono::system_clock::time_point when,
                                        const std::string& culture) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
    // Writes into the caller's own struct, not into the static buffer that localtime shares
    // between calls.
    localtime_r(&seconds, &local);
    if (culture == "en-US") {
        // Midnight and noon both leave a remainder of 0 and are shown as 12: hour 0 gives 12 AM,
        // hour 12 gives 12 PM and hour 13 gives 1 PM.
        const int hour12 = local.tm_hour % 12 == 0 ? 12 : local.tm_hour % 12;
        return fmt::format("{}/{}/{} {}:{:02}:{:02} {}", local.tm_mon + 1, local.tm_mday,
                           local.tm_year + 1900, hour12, local.tm_min, local.tm_sec,
                           local.tm_hour < 12 ? "AM" : "PM");
    }
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", local.tm_year + 1900, local.tm_mon + 1,
                       local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
}

void SegmentAPI::Awake() {
    // The first instance wins. A later one marks itself as a duplicate, so that its Start creates
    // no second client and its OnDestroy leaves the real instance alone.
    if (gInstance.Get() && gInstance.Get() != this) {
        duplicate_ = true;
        engine::Destroy(this);
        return;
    }
    engine::SceneManager::MarkPersistent(transform()->root()->gameObject());
    gInstance = this;
    ProductID = engine::Application::identifier();
    ProductName = engine::Application::productName();
    ProductVersion = engine::Application::version();
    // Copied here because Start takes the client's settings from appConfig. Without a holder
    // appConfig keeps what it had.
    if (DemoAppConfigHolder* holder = config.Get())
        appConfig = holder->appConfig;

    for (const auto& entry : kActions)
        actionKeys[entry.action] = entry.wire;
    for (const auto& [key, name] : kMetaDataKeys)
        metaDataKeys[key] = name;
    // Begins as an empty object, so Merge can iterate over it at once. Metadata set before this
    // point is lost.
    globalMetaData = Json::object();
    LoadOfflineQueue();
}

// Text that cannot be decoded is logged and leaves the queue as it was. The stored value is not
// deleted here; it remains until a later save replaces it or a replay clears it.
void SegmentAPI::LoadOfflineQueue() {
    const std::string stored = Prefs::GetString(kOfflineQueueKey);
    if (stored.empty())
        return;
    std::string error;
    auto queue = SegmentOfflineEventQueue::Decode(stored, error);
    if (!queue) {
        engine::Log::Error("[Offline] Couldn't deserialize offline queue: {}", stored);
        engine::Log::Error("[Offline] {}", error);
        return;
    }
    offlineQueue = std::move(*queue);
}

// With analytics switched off the client stays null, and the other methods take a null client to
// mean disabled.
void SegmentAPI::Start() {
    if (duplicate_ || !analyticsEnabled)
        return;
    const SegmentAPIConfig& settings = appConfig.segmentApiConfig;
    engine::services::AnalyticsConfiguration configuration;
    configuration.writeKey = settings.writeKey;
    configuration.storageFolder = engine::Application::dataPath();
    configuration.flushAt = settings.flushAt;
    configuration.flushInterval = settings.flushInterval;

    globalContextData.clear();
    globalContextData["app"] = {{"name", ProductName}, {"namespace", ProductID}, {"version", ProductVersion}};
    // "android" is what the publisher's side knows this game's events by, whatever the platform.
    globalContextData["device"] = {{"id", engine::Application::deviceUniqueIdentifier()},
                                   {"model", engine::Application::deviceModel()},
                                   {"name", engine::Application::deviceName()},
                                   {"type", "android"}};
    globalContextData["os"] = {{"name", engine::Application::operatingSystem()}};
    globalContextData["screen"] = {{"width", engine::Application::screenWidth()},
                                   {"height", engine::Application::screenHeight()},
                                   {"density", engine::Application::screenDpi()}};

    analytics = std::make_unique<engine::services::LocalAnalyticsClient>(std::move(configuration));
    // The plugin receives its own constant copy of the context, so later changes to
    // globalContextData do not reach it.
    analytics->AddPlugin(std::make_shared<ContextPlugin>(
        std::make_shared<const ContextPlugin::ContextData>(globalContextData),
        engine::Application::cultureName(), engine::Application::timeZoneName()));
}

// A duplicate never created a client and does not own the instance, so it has nothing to undo.
void SegmentAPI::OnDestroy() {
    if (duplicate_)
        return;
    if (analytics)
        analytics->Shutdown();
    if (gInstance.Identity() == this)
        gInstance = nullptr;
}

// The event's own properties win over the global metadata, and the timestamp overwrites both. With
// properties {"eventSource": "a"} and globals {"eventSource": "b", "gameId": "g"}, the result
// holds "a", "g" and the time. Properties that are not a JSON object are left out.
Json SegmentAPI::Merge(const Json& properties) const {
    Json merged = Json::object();
    if (properties.is_object())
        for (auto& [key, value] : properties.items())
            merged[key] = value;
    for (auto& [key, value] : globalMetaData.items())
        if (!merged.contains(key))
            merged[key] = value;
    const auto now = wallClock ? wallClock() : std::chrono::system_clock::now();
    merged[metaDataKeys.at(MetaDataKeyNames::Timestamp)] =
        FormatTimestamp(now, engine::Application::cultureName());
    return merged;
}

void SegmentAPI::Track(Actions action, Json properties) {
    engine::Log::Info("Tracking event: {}", ActionName(action));
    Json merged = Merge(properties);
    const std::string& wire = actionKeys.at(action);
    engine::PlayTrace::Write("analytics", engine::PlayTrace::Quote(wire));
    // Checked before reachability, so with analytics disabled an event is logged but not queued.
    if (!analytics) {
        engine::Log::Info("Analytics disabled: not tracking {} with properties: {}", wire, Shown(merged));
        return;
    }
    if (!engine::services::Reachability::IsOnline()) {
        // The event is queued already merged, with the metadata and timestamp of this moment.
        offlineQueue.Enqueue({wire, "", std::move(merged)});
        return;
    }
    // Older events go out before the new one, which keeps them in the order they were tracked.
    if (!offlineQueue.empty())
        ProcessOfflineQueue();
    engine::Log::Info("Fired event: {} with properties: {}", wire, Shown(merged));
    analytics->Track(wire, std::move(merged));
}

// Needs a client; Track calls it only after checking for one. Once the queue is drained the stored
// copy is deleted as well, since the next start would otherwise load the same events and send them
// again.
void SegmentAPI::ProcessOfflineQueue() {
    engine::Log::Info("[OFFLINE] Processing Offline Queue {}", offlineQueue.Count());
    while (!offlineQueue.empty()) {
        SegmentOfflineEvent event = offlineQueue.Dequeue();
        engine::Log::Info("[OFFLINE] {}:{}", event.ActionKey, Shown(event.Properties));
        // The stored properties go as they are: their timestamps are those of the moment they were queued.
        analytics->Track(event.ActionKey, std::move(event.Properties));
    }
    ClearOfflineQueue();
}

void SegmentAPI::Screen(Actions action, Json properties) {
    Json merged = Merge(properties);
    const std::string& wire = actionKeys.at(action);
    if (!analytics) {
        engine::Log::Info("Analytics disabled: no screen {} with properties: {}", wire, Shown(merged));
        return;
    }
    engine::Log::Info("Screen: {} with properties: {}", wire, Shown(merged));
    analytics->Screen(wire, std::move(merged));
}

// Traits pass through Merge like event properties, so they carry the global metadata and a
// timestamp too.
void SegmentAPI::Identify(const std::string& userId, Json traits) {
    Json merged = Merge(traits);
    if (!analytics) {
        engine::Log::Info("Analytics disabled: no identify {} with traits: {}", userId, Shown(merged));
        return;
    }
    engine::Log::Info("Identify: {} with traits: {}", userId, Shown(merged));
    analytics->Identify(userId, std::move(merged));
}

void SegmentAPI::Group(const std::string& groupId, Json traits) {
    if (!analytics)
        return;
    analytics->Group(groupId, Merge(traits));
}

// The arguments are taken by value so that they live in the coroutine across the wait; a reference
// to a caller's temporary would be gone by the next frame.
engine::Task<void> SegmentAPI::TrackDelayed(Actions action, Json properties) {
    co_await engine::NextFrame();
    Track(action, std::move(properties));
}

engine::Task<void> SegmentAPI::IdentifyDelayed(std::string userId, Json traits) {
    co_await engine::NextFrame();
    Identify(userId, std::move(traits));
}

// The first value stored for a key stays, and later calls with the same key change nothing.
void SegmentAPI::SetGlobalMetaData(MetaDataKeyNames key, const std::string& value) {
    const std::string& name = metaDataKeys.at(key);
    if (!globalMetaData.contains(name))
        globalMetaData[name] = value;
}

std::string SegmentAPI::GetEventSource() const {
    return appConfig.segmentApiConfig.eventSource;
}

// An empty queue leaves the stored value alone; removing it is the task of ClearOfflineQueue. A
// queue with events replaces the stored text as a whole. This only sets the preference, and the
// caller has to write it to disk.
void SegmentAPI::SaveOfflineEvents() {
    if (offlineQueue.empty())
        return;
    std::string text;
    try {
        text = offlineQueue.Encode();
    } catch (const nlohmann::json::exception& e) {
        // Half a queue would make the whole stored value unreadable: the older value stays.
        engine::Log::Error("[OFFLINE] {}", e.what());
        return;
    }
    Prefs::SetString(kOfflineQueueKey, text);
}

void SegmentAPI::ClearOfflineQueue() {
    Prefs::DeleteKey(kOfflineQueueKey);
}

// The report waits a frame, and the version key is missing until it is done. The flag covers that
// gap: if focus returns in between, CheckForApplicationUpdate would find no key and report the
// install again.
engine::Task<void> SegmentAPI::CheckForApplicationInstalled() {
    if (Prefs::HasKey(kAppVersionKey) || installReportInFlight_)
        co_return;
    installReportInFlight_ = true;
    Json properties = {{"version", ProductVersion}, {"userName", kAccountId}, {"gameName", ProductName}};
    co_await TrackDelayed(Actions::ApplicationInstalled, std::move(properties));
    // Written once the report went, so that the next focus regained reports no second install.
    Prefs::SetString(kAppVersionKey, ProductVersion);
    installReportInFlight_ = false;
}

// Three cases. With "1.0" stored and "1.1" running, an update is reported and "1.1" is stored.
// With equal versions nothing is reported. With no stored version this counts as an install,
// handled as in CheckForApplicationInstalled. Versions are compared only for equality, so going
// back to an older one is reported as an update as well.
engine::Task<void> SegmentAPI::CheckForApplicationUpdate() {
    if (installReportInFlight_)
        co_return;
    if (Prefs::HasKey(kAppVersionKey)) {
        if (Prefs::GetString(kAppVersionKey) == ProductVersion) {
            Prefs::SetString(kAppVersionKey, ProductVersion);
            co_return;
        }
        Json properties = {{"userName", kAccountId}, {"gameName", ProductName}};
        co_await TrackDelayed(Actions::ApplicationUpdated, std::move(properties));
        // Stored after the report, so the next check finds equal versions and stays silent.
        Prefs::SetString(kAppVersionKey, ProductVersion);
        co_return;
    }
    installReportInFlight_ = true;
    Json properties = {{"version", ProductVersion}, {"userName", kAccountId}, {"gameName", ProductName}};
    co_await TrackDelayed(Actions::ApplicationInstalled, std::move(properties));
    Prefs::SetString(kAppVersionKey, ProductVersion);
    installReportInFlight_ = false;
}

// Static, like the two below, so a caller needs no instance; without one, nothing is tracked. The
// fromBackground value is fixed at true, as PublisherServices calls this when focus returns.
void SegmentAPI::TrackOpened() {
    if (SegmentAPI* api = Instance())
        api->Track(Actions::ApplicationOpened, {{"fromBackground", true},
                                                {"version", ProductVersion},
                                                {"userName", kAccountId},
                                                {"gameName", ProductName}});
}

void SegmentAPI::TrackLostFocus() {
    if (SegmentAPI* api = Instance())
        api->Track(Actions::ApplicationBackgrounded, {{"userName", kAccountId}, {"gameName", ProductName}});
}

// If this event lands in the offline queue, it lasts beyond the run only when the queue is saved
// afterwards, as PublisherServices does on quitting.
void SegmentAPI::TrackQuit() {
    if (SegmentAPI* api = Instance())
        api->Track(Actions::ApplicationClosed, {{"userName", kAccountId}, {"gameName", ProductName}});
}
