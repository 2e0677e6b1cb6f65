/*
 * Signs in to the game service, reports achievements and keeps failed reports for a later try.
 * Callers may use keys, but the service, the unlock cache and the in-flight set work with ids,
 * while the stored pending list holds keys. A successful sign-in loads the service's records into
 * the cache and then sends the pending list again. Each answer clears its in-flight mark and
 * updates the cache or the pending list, writing the list to the save file when it changes.
 */
#include "game/services/VeskGooglePlay.h"

#include "engine/core/Log.h"
#include "engine/core/PlayTrace.h"
#include "engine/core/StaticReset.h"
#include "game/services/VeskSave.h"

#include <algorithm>
#include <exception>

using engine::Log;
using engine::services::GameService;
using engine::services::SignInStatus;

namespace {

// Each id is the prefix plus the key, so "MAIN_ACHIEVEMENT_1" maps to "local.MAIN_ACHIEVEMENT_1".
// The two loops give 20 + 2 = 22 entries.
std::map<std::string, std::string> MakeMapping() {
    std::map<std::string, std::string> mapping;
    auto add = [&](const std::string& key) { mapping.emplace(key, VeskGooglePlay::ID_PREFIX + key); };
    for (int i = 1; i <= 20; ++i)
        add("MAIN_ACHIEVEMENT_" + std::to_string(i));
    for (int i = 1; i <= 2; ++i)
        add("HIDDEN_ACHIEVEMENT_" + std::to_string(i));
    return mapping;
}

} // namespace

const std::map<std::string, std::string> VeskGooglePlay::AchievementMapping = MakeMapping();
std::map<std::string, bool> VeskGooglePlay::achievementUnlock;
std::set<std::string> VeskGooglePlay::inFlight_;
// Defined after the two containers it clears, since statics of one source file are initialized in
// the order they are defined. A reset leaves the stored pending list alone.
const bool VeskGooglePlay::resetRegistered_ = engine::StaticReset::Register([] {
    achievementUnlock.clear();
    inFlight_.clear();
});

void VeskGooglePlay::Authenticate() {
    GameService::Get().Authenticate(&ProcessAuthentication);
}

void VeskGooglePlay::ManualAuthenticate() {
    Log::Info("Game service: manual sign-in");
    GameService::Get().ManualAuthenticate(&ProcessAuthentication);
}

bool VeskGooglePlay::IsAuthenticated() {
    return GameService::Get().IsAuthenticated();
}

// Success goes straight on to loading the achievements. The other statuses log their cause and
// then share the closing hint about a manual sign-in.
void VeskGooglePlay::ProcessAuthentication(SignInStatus status) {
    Log::Info("ProcessAuthentication: {}", engine::services::SignInStatusName(status));
    switch (status) {
    case SignInStatus::Success:
        Log::Info("Game service: signed in");
        UpdateProgress();
        return;
    case SignInStatus::Canceled:
        Log::Warning("Game service: the player cancelled the sign-in (the cancel button, the back key, "
                     "a time-out or an interruption)");
        Log::Warning("Game service: sign in again with VeskGooglePlay::ManualAuthenticate()");
        break;
    case SignInStatus::InternalError:
        Log::Error("Game service: the sign-in failed inside the service");
        Log::Error("Game service: check the service configuration, the client id, the certificate "
                   "fingerprint and the app's entry in the service's console");
        break;
    default:
        Log::Error("Game service: unknown sign-in status {}", engine::services::SignInStatusName(status));
        break;
    }
    Log::Warning("Game service: offer a sign-in button in the interface that calls "
                 "VeskGooglePlay::ManualAuthenticate()");
}

std::optional<std::string> VeskGooglePlay::GetAchievementId(const std::string& key) {
    auto it = AchievementMapping.find(key);
    if (it == AchievementMapping.end())
        return std::nullopt;
    return it->second;
}

// Searches the table backwards by value. An id that is not in the table has no key, so a failed
// report of it cannot be kept as pending.
std::optional<std::string> VeskGooglePlay::KeyOfId(const std::string& id) {
    for (const auto& [key, mapped] : AchievementMapping)
        if (mapped == id)
            return key;
    return std::nullopt;
}

bool VeskGooglePlay::IsAchievementUnlockedByKey(const std::string& key) {
    auto id = GetAchievementId(key);
    return id && IsAchievementUnlocked(*id);
}

bool VeskGooglePlay::IsAchievementUnlocked(const std::string& id) {
    auto it = achievementUnlock.find(id);
    return it != achievementUnlock.end() && it->second;
}

void VeskGooglePlay::SetAchievementStatus(const std::string& id, bool unlocked) {
    achievementUnlock[id] = unlocked;
}

void VeskGooglePlay::ReportProgressByKey(const std::string& key) {
    auto id = GetAchievementId(key);
    if (!id) {
        Log::Warning("Achievement key not found: {}", key);
        return;
    }
    ReportProgress(*id);
}

void VeskGooglePlay::ReportProgress(const std::string& id) {
    Log::Info("report progress for achievement: {}", id);
    // The mark is set before the call, so an answer that arrives during the call still finds it to
    // erase. A second report of the same id stops here until OnReportAnswer removes the mark.
    if (!inFlight_.insert(id).second)
        return;
    GameService::Get().ReportProgress(id, REPORT_PERCENT,
                                      [id](bool success) { OnReportAnswer(id, success); });
}

void VeskGooglePlay::OnReportAnswer(const std::string& id, bool success) {
    // Erased on success and failure alike; otherwise this id could not be reported again until a
    // reset.
    inFlight_.erase(id);
    auto key = KeyOfId(id);
    std::vector<std::string> pending = PendingKeys();
    auto at = key ? std::find(pending.begin(), pending.end(), *key) : pending.end();
    if (success) {
        // Checked before the status is set, so that repeated successes write one unlock to the
        // trace.
        if (!IsAchievementUnlocked(id))
            engine::PlayTrace::Write("achievement", engine::PlayTrace::Quote(key.value_or(id)) + " unlocked");
        SetAchievementStatus(id, true);
        if (at != pending.end()) {
            pending.erase(at);
            StorePending(pending);
        }
        return;
    }
    Log::Warning("The report for achievement {} failed; it is kept to be sent again", id);
    // A key already in the list keeps its place and is not added twice, so repeated failures
    // neither grow the list nor rewrite the file.
    if (key && at == pending.end()) {
        pending.push_back(*key);
        StorePending(pending);
    }
}

void VeskGooglePlay::UpdateProgress() {
    Log::Info("UpdateProgress");
    GameService::Get().LoadAchievements([](std::vector<engine::services::AchievementRecord> records) {
        // An unlock already known in this run is not overwritten, since the service's record may
        // still say it is incomplete.
        for (const auto& record : records)
            if (!IsAchievementUnlocked(record.id))
                SetAchievementStatus(record.id, record.completed);
        // Runs after the cache is filled, so that pending keys the service already counts as
        // completed are dropped instead of sent.
        ReportPending();
    });
}

void VeskGooglePlay::ReportPending() {
    std::vector<std::string> pending = PendingKeys();
    if (pending.empty())
        return;
    std::vector<std::string> kept;
    for (const auto& key : pending)
        if (!IsAchievementUnlockedByKey(key))
            kept.push_back(key);
    // With two pending keys of which the first is now unlocked, only the second is stored and
    // reported. Storing comes before reporting because each answer reads and changes the stored
    // list itself; the loop below walks its own copy.
    if (kept.size() != pending.size())
        StorePending(kept);
    // A stored key that is missing from the table has no id: it stays in the list but is not sent.
    for (const auto& key : kept)
        if (auto id = GetAchievementId(key); id && !IsReportInFlight(*id))
            ReportProgress(*id);
}

std::vector<std::string> VeskGooglePlay::PendingKeys() {
    try {
        return VeskSave::Load<std::vector<std::string>>(PENDING_KEY, {});
    } catch (const std::exception& error) {
        Log::Error("The achievements kept to be sent again cannot be read: {}", error.what());
        return {};
    }
}

// Errors are logged and not passed on, because this also runs inside the service's answer
// callback.
void VeskGooglePlay::StorePending(const std::vector<std::string>& keys) {
    try {
        VeskSave::Save(PENDING_KEY, keys);
        VeskSave::SaveCache(VeskSave::DEFAULT_PATH);
    } catch (const std::exception& error) {
        Log::Error("The achievements kept to be sent again cannot be stored: {}", error.what());
    }
}
