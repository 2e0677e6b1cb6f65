#pragma once
// The platform's game service as the game sees it: sign-in, achievement progress and the player's
// achievements. Answers always arrive on the main loop in a later frame, never inside the call.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine::services {

enum class SignInStatus { Success, Canceled, InternalError };

// "Success", "Canceled", "InternalError"; any other value reads "SignInStatus(n)".
std::string SignInStatusName(SignInStatus status);

struct AchievementRecord {
    std::string id;
    bool completed = false;
};

class GameService {
public:
    using SignInCallback = std::function<void(SignInStatus)>;
    using ReportCallback = std::function<void(bool success)>;
    using LoadCallback = std::function<void(std::vector<AchievementRecord>)>;

    GameService() = default;
    GameService(const GameService&) = delete;
    GameService& operator=(const GameService&) = delete;
    virtual ~GameService() = default;

    virtual void Authenticate(SignInCallback callback) = 0;
    virtual void ManualAuthenticate(SignInCallback callback) = 0;
    virtual bool IsAuthenticated() const = 0;
    virtual void ReportProgress(const std::string& id, double percent, ReportCallback callback) = 0;
    virtual void LoadAchievements(LoadCallback callback) = 0;
    // The platform's own achievements screen.
    virtual void ShowAchievementsUI() = 0;

    // The current engine's service; when none was installed, a LocalGameService whose sign-in succeeds.
    static GameService& Get();
    // Replaces the current engine's service; answers the old one still owed are dropped.
    static GameService& Install(std::unique_ptr<GameService> service);
    template <class T, class... Args>
    static T& Install(Args&&... args) {
        auto service = std::make_unique<T>(std::forward<Args>(args)...);
        T& installed = *service;
        Install(std::unique_ptr<GameService>(std::move(service)));
        return installed;
    }

protected:
    // Runs `answer` at the update point of the frame `frames` frames after this one (at least one).
    // An exception from it is one logged error.
    void Answer(int frames, std::function<void()> answer);
};

} // namespace engine::services
