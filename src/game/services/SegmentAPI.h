#pragma once
// The game's wrapper of the publisher's analytics client: names the events and their properties,
// merges the global metadata into every call, keeps events tracked while offline in a queue that
// survives restarts, and reports the application's install, update, opening, backgrounding and
// closing. The one wrapper lives for the whole run.

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/services/AnalyticsClient.h"
#include "game/services/DemoAppConfig.h"
#include "game/services/SegmentOfflineEventQueue.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>

class SegmentAPI : public engine::Behaviour {
public:
    // The values this system sends and the publisher's other named values; the gaps are values of
    // the publisher's table that this system has no name for.
    enum class Actions {
        PlayerShow = 10,
        PlayerClick = 11,
        ApplicationOpened = 16,
        ApplicationBackgrounded = 17,
        ApplicationClosed = 18,
        ApplicationInstalled = 19,
        ApplicationUpdated = 20,
        GameOnboarding = 22,
        GameCompleted = 23,
        Error = 24,
        HeartBeat = 25,
        DeepLinkClicked = 26,
        ApplicationErrored = 27,
        InGameReviewClicked = 31,
        InGameReviewViewed = 32,
        InGameReviewSubmitted = 33,
    };
    enum class MetaDataKeyNames {
        GameName = 0,
        GameId = 1,
        Timestamp = 2,
        Platform = 3,
        DeviceModel = 4,
        DeviceId = 5,
        Region = 6,
        UserId = 7,
        UserName = 8,
        GuildId = 9,
        GuildName = 10,
        PlayerLevel = 11,
        TimeZone = 12,
        FailureReason = 13,
        TextOfButtonOrLink = 14,
        PageOrScreen = 15,
        Position = 16,
        Email = 17,
        SubFlowType = 18,
        CtaType = 19,
        Provider = 22,
        Url = 23,
        PackageName = 24,
        ErrorId = 25,
        Country = 26,
        FromBackground = 27,
        Version = 28,
        Build = 29,
        EventSource = 30,
    };

    static constexpr const char* kOfflineQueueKey = "OfflineSegmentQueue";
    static constexpr const char* kAppVersionKey = "AppVersion";

    engine::Ref<DemoAppConfigHolder> config;
    DemoAppConfig appConfig;
    bool analyticsEnabled = true;
    std::unique_ptr<engine::services::AnalyticsClient> analytics;
    std::map<MetaDataKeyNames, std::string> metaDataKeys;
    std::map<Actions, std::string> actionKeys;
    nlohmann::ordered_json globalMetaData = nlohmann::ordered_json::object();
    SegmentOfflineEventQueue offlineQueue;

    // Complete before the client exists, read-only after it.
    static std::map<std::string, nlohmann::ordered_json> globalContextData;
    static std::string ProductID;
    static std::string ProductName;
    static std::string ProductVersion;
    // The wall clock the "timestamp" property reads.
    static std::function<std::chrono::system_clock::time_point()> wallClock;

    static SegmentAPI* Instance();

    void Track(Actions action, nlohmann::ordered_json properties = nlohmann::ordered_json::object());
    void Screen(Actions action, nlohmann::ordered_json properties = nlohmann::ordered_json::object());
    void Identify(const std::string& userId,
                  nlohmann::ordered_json traits = nlohmann::ordered_json::object());
    void Group(const std::string& groupId, nlohmann::ordered_json traits = nlohmann::ordered_json::object());
    // Wait one frame, then track or identify.
    engine::Task<void> TrackDelayed(Actions action, nlohmann::ordered_json properties);
    engine::Task<void> IdentifyDelayed(std::string userId, nlohmann::ordered_json traits);

    // The first value of a key stays.
    void SetGlobalMetaData(MetaDataKeyNames key, const std::string& value);
    std::string GetEventSource() const;

    void SaveOfflineEvents();
    void ClearOfflineQueue();
    engine::Task<void> CheckForApplicationInstalled();
    engine::Task<void> CheckForApplicationUpdate();

    static void TrackOpened();
    static void TrackLostFocus();
    static void TrackQuit();

    // The caller's properties, then the global metadata not yet present, then "timestamp".
    nlohmann::ordered_json Merge(const nlohmann::ordered_json& properties) const;
    // The local date and time in the culture's general form ("12/26/2026 1:05:07 PM" for "en-US";
    // "2026-12-26 13:05:07" for the others).
    static std::string FormatTimestamp(std::chrono::system_clock::time_point when,
                                       const std::string& culture);
    // "ApplicationOpened" and the like.
    static std::string ActionName(Actions action);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    static void ResetStatics();

private:
    void LoadOfflineQueue();
    void ProcessOfflineQueue();
    static nlohmann::ordered_json AccountProperties(bool withVersion);

    bool duplicate_ = false;
    // The install report is on its way; a focus regained meanwhile sends no second one.
    bool installReportInFlight_ = false;
};
