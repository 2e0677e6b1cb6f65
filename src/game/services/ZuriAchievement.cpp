#include "game/services/ZuriAchievement.h"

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
