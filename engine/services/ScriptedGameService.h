#pragma once
// A game service for tests: sign-in answers are scripted per call, reports can be made to fail,
// answers come after a chosen number of frames, and every call is recorded.

#include "engine/services/GameService.h"

#include <deque>
#include <map>
#include <string>
#include <vector>

namespace engine::services {

class ScriptedGameService final : public GameService {
public:
    struct Call {
        int64_t frame = 0;
        // "Authenticate", "ManualAuthenticate", "ReportProgress", "LoadAchievements" or
        // "ShowAchievementsUI".
        std::string operation;
        std::string id;
        double percent = 0;
    };

    // The answers of the coming sign-in calls, in order; once used up, `defaultSignIn`.
    std::deque<SignInStatus> signInStatuses;
    SignInStatus defaultSignIn = SignInStatus::Success;
    // Frames from a call to its answer (at least one).
    int answerFrames = 1;

    void Authenticate(SignInCallback callback) override;
    void ManualAuthenticate(SignInCallback callback) override;
    bool IsAuthenticated() const override { return authenticated_; }
    // Fails while signed out and for the next n reports asked to fail (counted when called); a
    // successful report of 100 percent or more completes the id.
    void ReportProgress(const std::string& id, double percent, ReportCallback callback) override;
    // The completed flags the service holds; nothing while signed out.
    void LoadAchievements(LoadCallback callback) override;
    void ShowAchievementsUI() override;

    void FailNextReports(int count) { failReports_ = count; }
    void SetCompleted(const std::string& id, bool completed) { achievements_[id] = completed; }
    bool IsCompleted(const std::string& id) const;

    const std::vector<Call>& calls() const { return calls_; }
    // Calls of that operation (and id, when given).
    int CountCalls(const std::string& operation, const std::string& id = {}) const;

private:
    void SignIn(const char* operation, SignInCallback callback);
    void Record(const char* operation, const std::string& id = {}, double percent = 0);

    bool authenticated_ = false;
    int failReports_ = 0;
    std::map<std::string, bool> achievements_;
    std::vector<Call> calls_;
};

} // namespace engine::services
