/*
 * Each frame tests the character's body for overlap with the Deadly layer, and on a hit kills the
 * character and then dispatches the game-over event.
 */
#include "game/characters/ZuriCharacterDeadlyDetection.h"

#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/GameUtil.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/PhysicsLayers.h"
#include "game/characters/ZuriCharacter.h"

void ZuriCharacterDeadlyDetection::Initialization() {
    CharacterAbility::Initialization();
    _player = dynamic_cast<ZuriCharacter*>(character());
    // The mask-based Overlap test is called on the game's own controller type; a different
    // controller gives null here, and ProcessAbility then returns before testing anything.
    _zuriController = dynamic_cast<ZuriBodyController*>(controller());
}

void ZuriCharacterDeadlyDetection::ProcessAbility() {
    ZuriCharacter* player = _player.Get();
    ZuriBodyController* body = _zuriController.Get();
    if (!AbilityAuthorized() || !player || !body)
        return;
    int count = 0;
    std::span<engine::phys2d::Collider2D*> results;
    if (!body->Overlap(player->transform()->position(),
                       engine::LayerMask::Of(engine::phys2d::PhysicsLayers::Deadly), count, results))
        return;
    player->Kill();
    GameUtil::Dispatch(this, GameEvent::MiniGameGameOver);
}
