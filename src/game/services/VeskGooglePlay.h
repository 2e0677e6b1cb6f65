#pragma once
// The game's door to the game service: sign-in, the table from achievement keys to the service's ids,
// this run's cache of unlocked achievements, and reporting. A report that fails is kept in the general
// flag file and sent again after the next successful sign-in and on the next unlock attempt.

#include "engine/services/GameService.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

class VeskGooglePlay {
public:
    // The local service's ids are the keys behind this prefix.
    static constexpr const char* ID_PREFIX = "local.";
    // In "Save V2/Default.es3": the keys whose last report failed, in the order they failed.
    static constexpr const char* PENDING_KEY = "Pending Achievements";
    static constexpr double REPORT_PERCENT = 100.0;

    // The 22 keys of the game and their service ids.
    static const std::map<std::string, std::string> AchievementMapping;
    // Service id to unlocked; empty at the start of each run.
    static std::map<std::string, bool> achievementUnlock;

    static void Authenticate();
    static void ManualAuthenticate();
    static bool IsAuthenticated();
    static void ProcessAuthentication(engine::services::SignInStatus status);

    static std::optional<std::string> GetAchievementId(const std::string& key);
    static bool IsAchievementUnlockedByKey(const std::string& key);
    static bool IsAchievementUnlocked(const std::string& id);
    static void SetAchievementStatus(const std::string& id, bool unlocked);

    static void ReportProgressByKey(const std::string& key);
    // Sends nothing while a report of the same id is still unanswered.
    static void ReportProgress(const std::string& id);
    static void UpdateProgress();

    // Reports every kept key again, except those since known as unlocked, which are dropped.
    static void ReportPending();
    static std::vector<std::string> PendingKeys();
    static bool IsReportInFlight(const std::string& id) { return inFlight_.count(id) > 0; }

private:
    static void OnReportAnswer(const std::string& id, bool success);
    static std::optional<std::string> KeyOfId(const std::string& id);
    static void StorePending(const std::vector<std::string>& keys);

    static std::set<std::string> inFlight_;
    static const bool resetRegistered_;
};
