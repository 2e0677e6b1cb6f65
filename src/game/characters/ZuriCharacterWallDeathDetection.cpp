/*
 * Counts overlap tests of the owner's reduced bounds in a row and kills the owner when the count
 * reaches its limit. Initialization must have resolved both references before ProcessAbility does
 * anything. The counter and the time stamp carry the state between passes; a pass that stops at
 * either early return leaves both as they are.
 */
#include "game/characters/ZuriCharacterWallDeathDetection.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platformer/CharacterSettings.h"
#include "game/characters/ZuriCharacter.h"

void ZuriCharacterWallDeathDetection::Initialization() {
    CharacterAbility::Initialization();
    _zuricharacter = dynamic_cast<ZuriCharacter*>(character());
    _zuriController = dynamic_cast<ZuriBodyController*>(controller());
}

void ZuriCharacterWallDeathDetection::Configure(engine::platformer::CharacterSettings& settings) {
    CharacterAbility::Configure(settings);
    if (settings.Read("checkDuration", checkDuration))
        settings.Require("checkDuration", checkDuration >= 0, "must not be negative");
    if (settings.Read("checkCounterMax", checkCounterMax))
        settings.Require("checkCounterMax", checkCounterMax >= 1, "must be at least 1");
}

void ZuriCharacterWallDeathDetection::ProcessAbility() {
    ZuriCharacter* owner = _zuricharacter.Get();
    ZuriBodyController* body = _zuriController.Get();
    if (!AbilityAuthorized() || !owner || !body)
        return;
    const float now = engine::Time::time();
    if (now - _checkTimeStamp <= checkDuration)
        return;
    int count = 0;
    std::span<engine::phys2d::Collider2D*> results;
    if (body->SmallerBoundOverlap(owner->transform()->position(), body->PlatformMaskSave(), count, results,
                                  kBoundScale)) {
        // With a limit of 3, hits at 10.0, 10.5 and 11.0 s raise the counter to 3 and the last one
        // kills; clearing it makes another kill need three new hits.
        if (++_checkCounter >= checkCounterMax) {
            owner->Kill();
            _checkCounter = 0;
        }
    } else {
        _checkCounter = 0;
    }
    _checkTimeStamp = now;
}

void ZuriCharacterWallDeathDetection::ResetAbility() {
    CharacterAbility::ResetAbility();
    _checkTimeStamp = 0;
    _checkCounter = 0;
}
