/*
 * Forwards achievement keys to VeskGooglePlay and, while an instance is kept, answers
 * GameProgressAchievementHooks through static functions.
 */
#include "game/services/ZuriAchievement.h"

#include "game/services/GameProgressAchievementHooks.h"
#include "game/services/VeskGooglePlay.h"

void ZuriAchievement::TryUnlock(const std::string& key) {
    ZuriAchievement* achievement = Instance();
    if (!achievement || !achievement->haveAgent)
        return;
    if (!VeskGooglePlay::IsAchievementUnlockedByKey(key))
        VeskGooglePlay::ReportProgressByKey(key);
    VeskGooglePlay::ReportPending();
}

bool ZuriAchievement::IsUnlock(const std::string& key) {
    return HasInstance() && VeskGooglePlay::IsAchievementUnlockedByKey(key);
}

bool ZuriAchievement::InitializeSingleton() {
    // An instance the base class turns down returns here and leaves the installed hooks alone.
    if (!PersistentSingleton::InitializeSingleton())
        return false;
    GameProgressAchievementHooks::IsUnlocked = &IsUnlock;
    GameProgressAchievementHooks::Unlock = &TryUnlock;
    GameProgressAchievementHooks::CheckNoDamageAchievement = &CheckNoDamageAchievement;
    return true;
}

void ZuriAchievement::OnRemoved() {
    // The removal of a surplus instance must not clear the hooks the kept one still serves, so
    // they go only with the kept instance or when none exists.
    if (Instance() == this || !HasInstance())
        GameProgressAchievementHooks::Clear();
    PersistentSingleton::OnRemoved();
}
