/*
 * Decides whether a ride's award is still to be checked: a ride must have set the shared count to
 * 0 or more, and the award must still be locked.
 */
#include "game/hub/ride/RollerAwards.h"

#include "engine/core/StaticReset.h"
#include "game/services/GameProgress.h"

int RollerAwards::Collected = -1;

namespace {
const bool kReset = engine::StaticReset::Register([] { RollerAwards::Collected = -1; });
}

const RollerAwards& RollerAwards::Get() {
    static const RollerAwards shipped;
    return shipped;
}

bool RollerAwards::ShouldCheckRoller1Award() const {
    return Collected >= 0 && !GameProgress::IsUnlock(roller1Award);
}

bool RollerAwards::ShouldCheckRoller2Award() const {
    return Collected >= 0 && !GameProgress::IsUnlock(roller2Award);
}
