#pragma once
// The ride awards: how many award items the last ride of this run collected (below 0 while no ride
// ran in this run), the award item of each ride and the count that earns it. The hub asks it whether
// a ride's award is still to be checked and whether it was earned.

#include <string>

class RollerAwards {
public:
    static constexpr const char* kResourcePath = "Misc/Roller Awards";

    // Items collected on the last ride in this run; below 0 when none ran.
    static int Collected;

    std::string roller1Award = "Toast Skin 2";
    std::string roller2Award = "Toast Skin 3";
    // The items each ride holds; all of them earn its award.
    int roller1Required = 10;
    int roller2Required = 10;

    // The shipped asset.
    static const RollerAwards& Get();

    // No ride in this run, or the award already unlocked: nothing to check.
    bool ShouldCheckRoller1Award() const;
    bool ShouldCheckRoller2Award() const;
    // The developer's shortcut to every award: more items than any ride holds.
    static void CheatCollected() { Collected = 100; }

    bool MatchRoller1Award() const { return Collected >= roller1Required; }
    bool MatchRoller2Award() const { return Collected >= roller2Required; }
};
