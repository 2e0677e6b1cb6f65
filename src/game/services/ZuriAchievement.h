#pragma once
// The game's achievement front for the whole run: every subsystem hands it an achievement key, and
// it reports a key that is not yet known as unlocked.

#include "engine/platformer/PersistentSingleton.h"

#include <string>

class ZuriAchievement : public engine::platformer::PersistentSingleton<ZuriAchievement> {
public:
    // Reporting happens only while it is set.
    bool haveAgent = true;

    // Also sends again every key whose earlier report failed.
    static void TryUnlock(const std::string& key);
    static bool IsUnlock(const std::string& key);

    // Kept for their callers (a developer cheat, progress, the hub); they change nothing.
    static void InitSteam() {}
    static void CheckAchievement(const std::string& /*key*/) {}
    static void Clear(const std::string& /*key*/) {}
    static void ClearAll() {}
    static void CheckNoDamageAchievement() {}

protected:
    // The kept instance answers progress's questions about achievements until it goes.
    bool InitializeSingleton() override;
    void OnRemoved() override;
};
