/*
 * Plays a game service from a script: calls are recorded at once, and sign-ins, reports and loads
 * answer after `answerFrames`. What a call takes from the script is fixed when it is made, while
 * the signed-in state and the achievements are read or changed when its answer runs. A report made
 * before a sign-in has answered can thus succeed if that answer comes first.
 */
#include "engine/services/ScriptedGameService.h"

#include "engine/core/Time.h"

namespace engine::services {

void ScriptedGameService::Record(const char* operation, const std::string& id, double percent) {
    calls_.push_back({Time::frameCount(), operation, id, percent});
}

void ScriptedGameService::SignIn(const char* operation, SignInCallback callback) {
    Record(operation);
    // With one status queued, the first call takes it and the next gets `defaultSignIn`, even if
    // neither has answered yet.
    SignInStatus status = defaultSignIn;
    if (!signInStatuses.empty()) {
        status = signInStatuses.front();
        signInStatuses.pop_front();
    }
    Answer(answerFrames, [this, status, callback = std::move(callback)] {
        // Any status but Success also signs out a player who was signed in.
        authenticated_ = status == SignInStatus::Success;
        if (callback)
            callback(status);
    });
}

void ScriptedGameService::Authenticate(SignInCallback callback) {
    SignIn("Authenticate", std::move(callback));
}

void ScriptedGameService::ManualAuthenticate(SignInCallback callback) {
    SignIn("ManualAuthenticate", std::move(callback));
}

void ScriptedGameService::ReportProgress(const std::string& id, double percent, ReportCallback callback) {
    Record("ReportProgress", id, percent);
    // A forced failure is used up even when the report would fail for being signed out.
    bool forcedFailure = failReports_ > 0;
    if (forcedFailure)
        --failReports_;
    Answer(answerFrames, [this, id, percent, forcedFailure, callback = std::move(callback)] {
        bool success = !forcedFailure && authenticated_;
        // Progress is not kept: a report of 99.9 can succeed yet stores nothing.
        if (success && percent >= 100.0)
            achievements_[id] = true;
        if (callback)
            callback(success);
    });
}

void ScriptedGameService::LoadAchievements(LoadCallback callback) {
    Record("LoadAchievements");
    Answer(answerFrames, [this, callback = std::move(callback)] {
        std::vector<AchievementRecord> records;
        // While signed out the callback still runs, with an empty list.
        if (authenticated_)
            for (const auto& [id, completed] : achievements_)
                records.push_back({id, completed});
        if (callback)
            callback(std::move(records));
    });
}

bool ScriptedGameService::IsCompleted(const std::string& id) const {
    auto it = achievements_.find(id);
    return it != achievements_.end() && it->second;
}

int ScriptedGameService::CountCalls(const std::string& operation, const std::string& id) const {
    int count = 0;
    for (const auto& call : calls_)
        if (call.operation == operation && (id.empty() || call.id == id))
            ++count;
    return count;
}

void ScriptedGameService::ShowAchievementsUI() {
    Record("ShowAchievementsUI");
}

} // namespace engine::services
