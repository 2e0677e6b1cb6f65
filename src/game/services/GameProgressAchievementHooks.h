#pragma once
// How progress reaches the achievements without depending on them: the achievements' singleton fills
// these in when it is made and empties them when it goes. Empty hooks answer "not unlocked" and
// report nothing, as when no achievements run.

#include <functional>
#include <string>

struct GameProgressAchievementHooks {
    // Whether the achievement of that key is already unlocked.
    static inline std::function<bool(const std::string& key)> IsUnlocked;
    // Reports the achievement of that key as unlocked.
    static inline std::function<void(const std::string& key)> Unlock;
    // The no-damage check that follows the all-branches achievement.
    static inline std::function<void()> CheckNoDamageAchievement;

    static bool QueryUnlocked(const std::string& key) { return IsUnlocked && IsUnlocked(key); }
    static void Clear() {
        IsUnlocked = nullptr;
        Unlock = nullptr;
        CheckNoDamageAchievement = nullptr;
    }
};
