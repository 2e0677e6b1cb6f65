/*
 * Lets the base class climb with the follow ability's move directions in place of input, by
 * overriding the methods its two steps read; crawling, turning and cancelling stay the base's.
 */
#include "game/characters/abilities/ZuriCharacterWallClimbFollow.h"

#include "game/characters/PlayerZuri.h"
#include "game/characters/abilities/AbilitySettings.h"
#include "game/characters/abilities/KittyCharacterFollowTarget.h"

void ZuriCharacterWallClimbFollow::Initialization() {
    ZuriCharacterWallClimb::Initialization();
    // If no follow ability is found, both directions read 0 and no climb can start.
    if (engine::platformer::Character* owner = character())
        follow_ = owner->FindAbility<KittyCharacterFollowTarget>();
}

float ZuriCharacterWallClimbFollow::_horizontalDirection() const {
    return follow_ ? follow_->MoveDirectionH : 0;
}

float ZuriCharacterWallClimbFollow::_verticalDirection() const {
    return follow_ ? follow_->MoveDirectionV : 0;
}

// At the default distance of 2, a GetPosXDiff of 1.5 blocks the start. The base asks only while
// not climbing, so a climb under way continues when the gap shrinks.
bool ZuriCharacterWallClimbFollow::ShouldWallClimbLeft() const {
    return _isCollidingLeft() && _horizontalDirection() < -MOVE_H_TH && follow_ &&
           follow_->GetPosXDiff() > wallClimbPreventDistance;
}

bool ZuriCharacterWallClimbFollow::ShouldWallClimbRight() const {
    return _isCollidingRight() && _horizontalDirection() > MOVE_H_TH && follow_ &&
           follow_->GetPosXDiff() > wallClimbPreventDistance;
}

void ZuriCharacterWallClimbFollow::Configure(engine::platformer::CharacterSettings& settings) {
    ZuriCharacterWallClimb::Configure(settings);
    ability_settings::ReadNonNegative(settings, {{"wallClimbPreventDistance", &wallClimbPreventDistance}});
}
