/*
 * Casts short rays from the edges of a character's body to find walls, ground, ceiling and props,
 * and keeps most of the results in hit fields that the accessors and subclasses read later. Every
 * ray is built from the body's centre, its own up and right axes and half its size, so the tests
 * turn with the character. Init must have run first, since the axes come from the character it
 * stores. The rest mirrors the speed-launch direction when gravity flips and runs the timed
 * gravity freeze, which is a detached task cancelled through a token keyed on the character.
 */
#include "game/characters/PlayerState.h"

#include "DrumelRunTime/GameUtil.h"
#include "engine/async/Task.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/PhysicsLayers.h"
#include "game/characters/ZuriCharacter.h"

using engine::LayerMask;
using engine::Vector2;
using engine::phys2d::RaycastHit2D;

namespace {

// The parameters are copied into the coroutine, so the task does not depend on the PlayerState
// that started it.
engine::Task<void> FreezeTask(engine::Ref<ZuriBodyController> controller, const ZuriCharacter* owner,
                              float seconds, engine::CancellationToken token) {
    co_await GameUtil::TaskDelay(owner, seconds, token);
    // The controller may be destroyed during the wait, so the reference is resolved again here and
    // not before the delay.
    if (ZuriBodyController* body = controller.Get())
        body->GravityActive(true);
}

} // namespace

void PlayerState::Init(ZuriCharacter& character) {
    _character = &character;
    _controller = character.GetComponent<ZuriBodyController>();
    // Points into the controller's own State, so it is null without a controller and must not
    // outlive it.
    _state = _controller ? &_controller->State : nullptr;
    _gravity = character.GetComponentInChildren<ZuriCharacterGravity>(true);
}

// Only the local direction is mirrored. With flipped gravity a local UP means world DOWN; when
// gravity flips back, the local value becomes DOWN and still matches the unchanged world DOWN.
void PlayerState::ProcessWhenGravityFlipped() {
    GravityFlippedThisFrame = true;
    SpeedLaunchDirection = Opposite(SpeedLaunchDirection);
}

Direction PlayerState::Opposite(Direction direction) {
    switch (direction) {
    case Direction::LEFT:
        return Direction::RIGHT;
    case Direction::RIGHT:
        return Direction::LEFT;
    case Direction::UP:
        return Direction::DOWN;
    case Direction::DOWN:
        return Direction::UP;
    // None has no opposite and comes back unchanged.
    default:
        return direction;
    }
}

LayerMask PlayerState::SolidMask() const {
    const ZuriBodyController* body = _controller.Get();
    if (!body)
        return LayerMask();
    // Clears the one-way bits from the saved mask. With a saved mask of 1110, one-way 0100 and
    // moving one-way 1000, the result is 0010.
    return body->PlatformMaskSave() & ~(body->OneWayPlatformMask | body->MovingOneWayPlatformMask);
}

// The single exit for all the tests. Without a controller it answers an empty hit, which callers
// read as no contact, so the zero sizes they fall back on never reach a real cast.
RaycastHit2D PlayerState::Ray(Vector2 origin, Vector2 direction, float length, LayerMask mask) const {
    ZuriBodyController* body = _controller.Get();
    if (!body)
        return {};
    return body->DebugRayCast(origin, direction, length, mask, engine::Color::black());
}

Vector2 PlayerState::Center() const {
    const ZuriBodyController* body = _controller.Get();
    return body ? body->BoundsCenter() : Vector2(_character->transform()->position());
}

Vector2 PlayerState::Up() const {
    const engine::Vector3 up = _character->transform()->up();
    return Vector2(up.x, up.y);
}

Vector2 PlayerState::Right() const {
    const engine::Vector3 right = _character->transform()->right();
    return Vector2(right.x, right.y);
}

// With a height of 2, no vertical offset and the default tolerance of 0.3, the ray starts 1 below
// the centre and ends 1.3 below it.
RaycastHit2D PlayerState::TestForGround() {
    const float height = _controller ? _controller->Height() : 0;
    _groundCastHit = Ray(Center() - Up() * (height / 2) + Up() * RaycastVerticalOffset, -Up(),
                         WallClingingTolerance, SolidMask());
    return _groundCastHit;
}

// The offset is added along up here as well as in TestForGround, so a positive value starts this
// ray beyond the top edge but starts the ground ray inside the body.
RaycastHit2D PlayerState::TestForCeiling() {
    const float height = _controller ? _controller->Height() : 0;
    _ceilingCastHit = Ray(Center() + Up() * (height / 2) + Up() * RaycastVerticalOffset, Up(),
                          WallClingingTolerance, SolidMask());
    return _ceilingCastHit;
}

RaycastHit2D PlayerState::TestForWallStraightL() {
    const float width = _controller ? _controller->Width() : 0;
    _wallCastHitStraightL =
        Ray(Center() - Right() * (width / 2), -Right(), WallClingingTolerance, SolidMask());
    return _wallCastHitStraightL;
}

RaycastHit2D PlayerState::TestForWallStraightR() {
    const float width = _controller ? _controller->Width() : 0;
    _wallCastHitStraightR =
        Ray(Center() + Right() * (width / 2), Right(), WallClingingTolerance, SolidMask());
    return _wallCastHitStraightR;
}

RaycastHit2D PlayerState::TestForWall(bool right) {
    if (_processTestWallThisFrame)
        return _wallCastHit;
    // Marked before the cast, so a miss is remembered for the frame too. EarlyProcess clears the
    // mark.
    _processTestWallThisFrame = true;
    const float side = right ? 1.0f : -1.0f;
    const float width = _controller ? _controller->Width() : 0;
    const Vector2 origin = Center() + Right() * (side * width / 2) + Up() * RaycastVerticalOffset;
    // Normalizing keeps the reach equal to the tolerance. On the right side (1, -1) becomes about
    // (0.71, -0.71), so 0.3 reaches about 0.21 outwards and 0.21 down.
    _wallCastHit = Ray(origin, (Right() * side - Up()).normalized(), WallClingingTolerance, SolidMask());
    return _wallCastHit;
}

RaycastHit2D PlayerState::TestForWall() {
    return TestForWall(_character->IsFacingRight);
}

RaycastHit2D PlayerState::TestForWallOpposite() {
    return TestForWall(!_character->IsFacingRight);
}

// Casts straight out at twice the tolerance, 0.6 by default, and neither reads nor fills the
// once-per-frame result of TestForWall.
RaycastHit2D PlayerState::TestForWallHarder(bool right) {
    const float side = right ? 1.0f : -1.0f;
    const float width = _controller ? _controller->Width() : 0;
    return Ray(Center() + Right() * (side * width / 2), Right() * side, 2 * WallClingingTolerance,
               SolidMask());
}

// Shares its result field with TestForGround, so after this call groundCastHit() describes the
// prop test. Read the ground result before calling it; the other prop tests overwrite the ceiling
// and wall results in the same way.
RaycastHit2D PlayerState::TestForPropBelow() {
    const float height = _controller ? _controller->Height() : 0;
    _groundCastHit = Ray(Center() - Up() * (height / 2) + Up() * RaycastVerticalOffset, -Up(),
                         WallClingingTolerance, LayerMask::Of(engine::phys2d::PhysicsLayers::Props));
    return _groundCastHit;
}

RaycastHit2D PlayerState::TestForPropAbove() {
    const float height = _controller ? _controller->Height() : 0;
    _ceilingCastHit = Ray(Center() + Up() * (height / 2) + Up() * RaycastVerticalOffset, Up(),
                          WallClingingTolerance, LayerMask::Of(engine::phys2d::PhysicsLayers::Props));
    return _ceilingCastHit;
}

RaycastHit2D PlayerState::TestForPropStraightL() {
    const float width = _controller ? _controller->Width() : 0;
    _wallCastHitStraightL = Ray(Center() - Right() * (width / 2), -Right(), WallClingingTolerance,
                                LayerMask::Of(engine::phys2d::PhysicsLayers::Props));
    return _wallCastHitStraightL;
}

RaycastHit2D PlayerState::TestForPropStraightR() {
    const float width = _controller ? _controller->Width() : 0;
    _wallCastHitStraightR = Ray(Center() + Right() * (width / 2), Right(), WallClingingTolerance,
                                LayerMask::Of(engine::phys2d::PhysicsLayers::Props));
    return _wallCastHitStraightR;
}

bool PlayerState::GetColliding(const RaycastHit2D& hit, std::string_view tag) {
    // The collider is tested first because an empty hit has no object to compare tags with.
    return hit.collider && hit.collider->gameObject()->CompareTag(tag);
}

void PlayerState::SetSpeedLaunchDirection(Direction direction) {
    SpeedLaunchDirection = direction;
    const ZuriCharacterGravity* gravity = _gravity.Get();
    // With flipped gravity LEFT is stored as world RIGHT; without a gravity ability the two
    // directions are equal.
    SpeedLaunchWorldDirection = gravity && gravity->IsFlipped ? Opposite(direction) : direction;
}

void PlayerState::FreezeForAWhile(float seconds) {
    if (ZuriBodyController* body = _controller.Get())
        body->GravityActive(false);
    // The cancel must come before the new token is taken. Otherwise an earlier wait would switch
    // gravity back on in the middle of this freeze: after a 0.5 second freeze, a second one
    // started at 0.4 would end at 0.5.
    GameUtil::CancelToken(_character, FREEZE_TASK);
    FreezeTask(_controller, _character, seconds, GameUtil::GetToken(_character, FREEZE_TASK)).Forget();
}

// Only the wait ends here; gravity is not switched back on, so the caller decides its state.
void PlayerState::CancelFreezeToken() {
    GameUtil::CancelToken(_character, FREEZE_TASK);
}
