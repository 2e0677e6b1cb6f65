/*
 * Runs the life cycle of a player character on top of the framework's. Initialization saves the
 * transform; Disable freezes the character and returns it to that saved place, so it relies on
 * Initialization having run. Respawn undoes the freeze and resets the states but does not move the
 * character, which is left to ShowUpPos. Kill only marks the death and announces it. The level
 * bounds, gravity and controller are optional parts, checked before each use.
 */
#include "game/characters/ZuriCharacter.h"

#include "Drumel.Common/GameEvent.h"
#include "Drumel.Common/GameLauncher.h"
#include "Vesk.LD.Runtime/model/CameraBounds.h"
#include "Vesk.LD.Runtime/model/PlayerCheckPoint.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/platformer/CharacterSettings.h"
#include "engine/platformer/GravityZone.h"
#include "engine/platformer/InputManager.h"
#include "game/characters/ZuriBodyController.h"
#include "game/characters/ZuriCharacterGravity.h"
#include "game/characters/ZuriCharacterLevelBounds.h"

using engine::Vector2;
using engine::Vector3;
using engine::platformer::CharacterConditions;
using engine::platformer::MovementStates;

ZuriCharacter::ZuriCharacter() = default;
ZuriCharacter::~ZuriCharacter() = default;

void ZuriCharacter::Configure(engine::platformer::CharacterSettings& settings) {
    Character::Configure(settings);
    settings.Read("abilityNode", abilityNode);
}

void ZuriCharacter::Initialization() {
    Character::Initialization();
    // Stays null when the controller is of another class, which is why Freeze tests it.
    _zuriController = dynamic_cast<ZuriBodyController*>(controller());
    IsImmutable = false;
    // This snapshot is the place Disable returns to, until SaveTransform is called again.
    SaveTransform();
}

// Looks up only what is not yet held, so UnFreeze can call it again to fill the gaps.
void ZuriCharacter::CacheAbilities() {
    Character::CacheAbilities();
    if (!_characterLevelBounds)
        _characterLevelBounds = GetComponentInChildren<ZuriCharacterLevelBounds>(true);
    if (!_characterGravity)
        _characterGravity = GetComponentInChildren<ZuriCharacterGravity>(true);
}

// The record goes first so that the abilities find it already brought up to date for this pass.
// Without a record only the framework's pass runs.
void ZuriCharacter::EarlyProcessAbilities() {
    if (_playerState)
        _playerState->EarlyProcess();
    Character::EarlyProcessAbilities();
}

void ZuriCharacter::LateProcessAbilities() {
    if (_playerState)
        _playerState->LateProcess();
    Character::LateProcessAbilities();
}

void ZuriCharacter::Freeze() {
    Character::Freeze();
    // A controller of another class has no attachment of ours to clear.
    if (ZuriBodyController* body = _zuriController.Get())
        body->ForceDetachFromMovingPlatform();
    SetColliderEnable(false);
    if (engine::GameObject* node = abilityNode.Get())
        node->SetActive(false);
}

void ZuriCharacter::UnFreeze() {
    Character::UnFreeze();
    SetColliderEnable(true);
    if (engine::GameObject* node = abilityNode.Get()) {
        // Must be read before the node is switched on; afterwards it would always say the node was
        // on, and the abilities would not be picked up.
        const bool wasOff = !node->activeSelf();
        node->SetActive(true);
        // A character frozen before it woke (a player unit resets its character while the level is
        // built) cached no ability of the switched-off node: pick them up now, with the input manager
        // the character already found.
        if (wasOff) {
            CacheAbilities();
            // Follows the caching so that the abilities just found are there to receive the input
            // manager.
            SetInputManager(LinkedInputManager.Get());
        }
    }
}

// The body is detached from its platform and its collider is off before the transform jumps back.
// The gravity points dropped here are gathered again by Respawn.
void ZuriCharacter::Disable() {
    Character::Disable();
    Freeze();
    if (ZuriCharacterGravity* gravity = _characterGravity.Get())
        gravity->ClearGravityPoints();
    RestoreTransform();
}

void ZuriCharacter::Kill() {
    // The state changes before the event goes out, so a listener already sees the character as
    // dead. While the game is loading the state still changes, but nothing is announced.
    ConditionState.ChangeState(CharacterConditions::Dead);
    if (!GameLauncher::InLoadingState)
        GameUtil::Dispatch(this, GameEvent::KillPlayer);
}

// UnFreeze comes first because it switches the ability node back on and may cache the gravity
// ability that is used further down. The states are set last, so the character ends up normal and
// idle whatever the earlier steps left.
void ZuriCharacter::Respawn() {
    UnFreeze();
    SetEnabled(true);
    IsImmutable = false;
    SetControllerEnable(true);
    if (ZuriCharacterGravity* gravity = _characterGravity.Get())
        gravity->UpdateGravityPointsList();
    ConditionState.ChangeState(CharacterConditions::Normal);
    MovementState.ChangeState(MovementStates::Idle);
}

// Zones have no effect at this level; a character that reacts to them overrides this and its
// counterpart.
void ZuriCharacter::SetGravityZone(engine::platformer::GravityZone* /*zone*/) {}

void ZuriCharacter::ExitGravityZone(engine::platformer::GravityZone* /*zone*/) {}

// Only x and y are used. The frame is recorded even when there is no controller to move.
void ZuriCharacter::ShowUpPos(Vector3 position) {
    if (engine::platformer::BodyController* body = controller())
        body->SetTransformPosition(Vector2(position.x, position.y));
    TeleportFrame = engine::Time::frameCount();
}

// Flip changes the facing, and UpdateFlip then sets the model to its target rotation at once.
void ZuriCharacter::InstantFlip() {
    Flip();
    UpdateFlip();
}

void ZuriCharacter::UpdateFlip() {
    if (engine::GameObject* model = CharacterModel.Get())
        model->transform()->SetLocalEulerAngles(targetModelRotation());
}

void ZuriCharacter::SetFlipByDirection(Direction direction) {
    // Flipping toggles the facing, so it may run only when the character faces the other way:
    // RIGHT while already facing right must do nothing. A direction that is neither LEFT nor RIGHT
    // changes nothing either.
    const bool turn =
        (direction == Direction::RIGHT && !IsFacingRight) || (direction == Direction::LEFT && IsFacingRight);
    if (turn)
        InstantFlip();
}

// The saved values are local ones, so they describe the old place only under the original parent,
// which is put back first.
void ZuriCharacter::RestoreTransform() {
    transform()->SetParent(_orgParent.Get(), false);
    GameUtil::RestoreLocal(transform(), _orgTransformData);
}

void ZuriCharacter::SaveTransform() {
    _orgParent = transform()->parent();
    _orgTransformData = GameUtil::Copy(transform());
}

void ZuriCharacter::SetColliderEnable(bool enabled) {
    // Fetched on first use because a character can be frozen before it has woken, as UnFreeze
    // allows for.
    if (!_collider)
        _collider = GetComponent<engine::phys2d::Collider2D>();
    if (engine::phys2d::Collider2D* collider = _collider.Get())
        collider->SetEnabled(enabled);
}

void ZuriCharacter::SetControllerEnable(bool enabled) {
    if (engine::platformer::BodyController* body = controller())
        body->SetEnabled(enabled);
}

void ZuriCharacter::SetLevelBounds(CameraBounds* room) {
    if (ZuriCharacterLevelBounds* bounds = _characterLevelBounds.Get())
        bounds->SetLevelBounds(room);
}

// Without a bounds component the answer is false, even for a null room.
bool ZuriCharacter::IsSameLevelBounds(const CameraBounds* room) const {
    const ZuriCharacterLevelBounds* bounds = _characterLevelBounds.Get();
    return bounds && bounds->LevelBoundsRoom() == room;
}

// Looks up the controller and the gravity ability afresh instead of using the cached references,
// so it does not depend on those having been filled.
bool ZuriCharacter::CheckAndProcessInGZone(Vector3 position) {
    engine::platformer::GravityZone* zone = nullptr;
    bool found = false;
    if (auto* body = GetComponent<ZuriBodyController>())
        found = body->CheckInGravityZone(position, zone);
    // Null is passed on when no zone was found, so a zone set earlier is replaced rather than left
    // in force.
    if (auto* gravity = FindAbility<ZuriCharacterGravity>())
        gravity->ManualSetGravityZone(found ? zone : nullptr);
    return found;
}
