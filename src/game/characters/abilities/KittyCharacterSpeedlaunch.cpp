/*
 * Runs the cat's dash from launch to end. EnterSpeedLaunch sets the timer, direction and movement
 * state, then ProcessAbility sweeps the path, watches the timer and lays the trail on each dashing
 * frame. CheckColliding does the sweeping and may turn the dash round through Bounce, which
 * restarts the same timer. The direction and the frame flags live in the cat's shared state
 * object, so Initialization must have found the cat before a launch can start. ExitDashingState
 * hands the cat over to swimming or to idle.
 */
#include "game/characters/abilities/KittyCharacterSpeedlaunch.h"

#include "game/characters/presentation/ScreenShake.h"

#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/GameUtil.h"
#include "Vesk.LD.Runtime/model/UnitType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/PhysicsLayers.h"
#include "engine/platformer/CharacterSettings.h"
#include "game/characters/KittyController.h"
#include "game/characters/PlayerToast.h"
#include "game/characters/PlayerZuri.h"
#include "game/characters/PlayerZuriState.h"
#include "game/characters/ZuriCharacterGravity.h"
#include "game/characters/abilities/AbilitySettings.h"
#include "game/characters/abilities/ZuriCharacterSwim.h"
#include "game/gadgets/ButterPaddle.h"
#include "game/gadgets/KittyEntrance.h"
#include "game/gadgets/SpeedySensor.h"

#include <algorithm>

using engine::Vector2;
using engine::Vector3;
using engine::phys2d::PhysicsLayers;
using engine::phys2d::RaycastHit2D;
using engine::platformer::CharacterConditions;
using engine::platformer::MovementStates;

void KittyCharacterSpeedlaunch::Initialization() {
    CharacterAbility::Initialization();
    _kittyPlayer = dynamic_cast<PlayerZuri*>(character());
    _kittyController = dynamic_cast<KittyController*>(controller());
    _zuriState = _kittyPlayer ? _kittyPlayer->ZuriState() : nullptr;
    _zuriCharacterSwim = character() ? character()->FindAbility<ZuriCharacterSwim>() : nullptr;
    _zuriG = _kittyPlayer ? _kittyPlayer->characterGravity() : nullptr;
    CacheBody();
}

// The layers and the toast box are worked out once, from the body as it is at Initialization; a
// later change of its size or platform mask is not picked up. The toast box keeps the body's width
// and triples its height: a body 1 wide and 1.2 high gives a box of 1 by 3.6.
void KittyCharacterSpeedlaunch::CacheBody() {
    _castLayer = engine::LayerMask::Of(PhysicsLayers::Player) | engine::LayerMask::Of(PhysicsLayers::Tube) |
                 engine::LayerMask::Of(PhysicsLayers::Props);
    if (KittyController* body = _kittyController.Get()) {
        _castLayer = _castLayer | body->PlatformMaskSave();
        const Vector2 size = body->BoundsSize();
        _toastTestingBounds = Vector2(size.x, size.y + 2 * size.y);
    }
}

void KittyCharacterSpeedlaunch::Configure(engine::platformer::CharacterSettings& settings) {
    CharacterAbility::Configure(settings);
    ability_settings::ReadNonNegative(settings, {{"LaunchDuration", &LaunchDuration},
                                                 {"HitWallSlowFallDuration", &HitWallSlowFallDuration},
                                                 {"drawTrailDistance", &drawTrailDistance}});
}

Direction KittyCharacterSpeedlaunch::SpeedLaunchDirection() const {
    return _zuriState ? _zuriState->SpeedLaunchWorldDirection : Direction::None;
}

void KittyCharacterSpeedlaunch::EnterSpeedLaunch(Vector3 launchDirection) {
    PlayerZuri* cat = _kittyPlayer.Get();
    KittyController* body = _kittyController.Get();
    if (!cat || !body || !_zuriState)
        return;
    // The timer and the direction must be set before the sweep below: it compares gadgets with the
    // direction, and a bounce there restarts the timer and turns the direction, which later writes
    // would undo.
    _cooldownTimeStamp = engine::Time::time() + LaunchDuration;
    _zuriState->EnterDashingThisFrame = true;
    _zuriState->SetSpeedLaunchDirection(DirectionExtention::GetDirection(launchDirection));
    cat->MovementState.ChangeState(MovementStates::Dashing);
    body->GravityActive(false);
    body->SetJellyBlockPassEnabled(true);
    cat->UpdateMaxVelocity();
    // Sweeps at once, so that a toast or gadget right at the launch point is met on the launch
    // frame and not one frame later.
    CheckColliding();
    ScreenShake::LightShake();
    GameUtil::Dispatch(this, GameEvent::KittyEnterSpeedLaunch);
}

void KittyCharacterSpeedlaunch::ProcessAbility() {
    CharacterAbility::ProcessAbility();
    PlayerZuri* cat = _kittyPlayer.Get();
    if (!cat || !_zuriState || !AbilityPermitted ||
        cat->ConditionState.CurrentState == CharacterConditions::Frozen)
        return;
    // An attempt to end the dash gets one more sweep first: if that catches a toast, enters a tube
    // or bounces off a paddle, the dash goes on. Only a sweep that finds none of these leads to
    // the slow fall and the exit.
    if (_zuriState->AttemptExitDashingThisFrame && !CheckColliding()) {
        _zuriState->SlowFallForAWhile(HitWallSlowFallDuration);
        ExitDashingState();
    }
    if (cat->MovementState.CurrentState != MovementStates::Dashing)
        return;
    // Sweeping before the timer test lets a late bounce save the dash. With a duration of 2, a
    // dash begun at 10 runs out after 12; a bounce at 12.01 moves the limit to 14.01, so the test
    // below does not end it.
    CheckColliding();
    if (engine::Time::time() > _cooldownTimeStamp)
        ExitDashingState();
    const Vector3 position = cat->transform()->position();
    // The entry flag forces a trail sprite at the start of a dash or bounce, whatever the distance
    // from the last one, which may date from an earlier dash.
    if (_zuriState->EnterDashingThisFrame || (position - _lastTrailPos).magnitude() > drawTrailDistance) {
        _lastTrailPos = position;
        DispatchTrail(_lastTrailPos);
    }
}

// The target takes the z of the start, so the ray stays in the cat's plane. Without a body the
// answer is false, which callers treat as blocked.
bool KittyCharacterSpeedlaunch::Clear(Vector3 from, Vector2 point) {
    KittyController* body = _kittyController.Get();
    return body && !body->RayCast(from, Vector3(point.x, point.y, from.z), body->PlatformMaskSave());
}

// Sweeps from the cat's position to where this frame's speed will take it, first with the tall box
// for toasts, then with the body's own box for gadgets. At speed 40, a frame of 0.02 and sign 1
// the sweep is 0.8 long; a gravity sign of -1 reverses the step.
bool KittyCharacterSpeedlaunch::CheckColliding() {
    PlayerZuri* cat = _kittyPlayer.Get();
    KittyController* body = _kittyController.Get();
    if (!cat || !body || !_zuriState)
        return false;
    const float sign = _zuriG ? _zuriG->Sign : 1.0f;
    const Vector3 origin = cat->transform()->position();
    const Vector2 step = body->Speed() * (body->DeltaTime * sign);
    const Vector3 end(origin.x + step.x, origin.y + step.y, origin.z);

    // Each cast is copied out before its hits are tested: the clearance rays reuse the buffer.
    auto cast = [&](bool toastBox) {
        int count = 0;
        std::span<RaycastHit2D> hits;
        if (toastBox)
            body->BoxCastAll(origin, end, _toastTestingBounds, _castLayer, count, hits);
        else
            body->BoxCastAll(origin, end, _castLayer, count, hits);
        // Hits beyond the size of the array are dropped. Each cast overwrites the last one's hits,
        // so the toast loop has to finish before the gadget cast is made.
        const size_t n = std::min(hits.size(), hits_.size());
        std::copy_n(hits.begin(), n, hits_.begin());
        return n;
    };

    bool caught = false;
    const size_t toastHits = cast(true);
    for (size_t i = 0; i < toastHits; ++i) {
        engine::phys2d::Collider2D* collider = hits_[i].collider;
        PlayerToast* toast = collider ? collider->GetComponent<PlayerToast>() : nullptr;
        // The ray keeps the cat from catching a toast through a platform, which the tall box can
        // reach past. The loop does not stop at the first catch: each toast in clear view is
        // passed on.
        if (toast && Clear(origin, hits_[i].point)) {
            cat->TryAssemble(toast);
            caught = true;
        }
    }

    // Starting from the toast result means that, after a catch, the gadget loop handles one hit
    // with a collider and then stops at the break below.
    bool result = caught;
    const size_t gadgetHits = cast(false);
    for (size_t i = 0; i < gadgetHits; ++i) {
        engine::phys2d::Collider2D* collider = hits_[i].collider;
        if (!collider)
            continue;
        const Vector2 point = hits_[i].point;
        // A sensor leaves the result alone, so the sweep carries on to whatever lies behind it.
        if (auto* sensor = collider->GetComponent<SpeedySensor>(); sensor && Clear(origin, point))
            sensor->Trigger(true);
        // Entrances are matched against SpeedLaunchDirection, while paddles below are matched
        // against SpeedLaunchWorldDirection; keep the two apart when changing either test.
        if (auto* entrance = collider->GetComponent<KittyEntrance>();
            entrance && entrance->CanEnter() && Clear(origin, point) &&
            entrance->enterDirection() == _zuriState->SpeedLaunchDirection) {
            GameUtil::Dispatch(this, GameEvent::KittySpeedUpStart);
            cat->ShowUpPos(entrance->kittySpawnPos());
            cat->OnEnterTube();
            entrance->Enter();
            result = true;
        }
        if (collider->gameObject()->tag == ButterPaddle::TAG) {
            if (auto* paddle = collider->GetComponent<ButterPaddle>();
                paddle && Clear(origin, point) && !paddle->isParentButterBlock &&
                DirectionExtention::IsOppositeTo(paddle->bounceDirection(),
                                                 _zuriState->SpeedLaunchWorldDirection)) {
                // Leaves the sweep at once, since the bounce has turned the dash and the remaining
                // hits belong to the old path.
                Bounce(origin, end);
                paddle->Trigger();
                return true;
            }
        }
        if (result)
            break;
    }
    return result;
}

// Relies on the caller having checked the cat, the body and the state for null. The trail marks
// the end of the swept step, but the cat goes back to its start, so the new dash begins on the
// near side of the paddle. A world speed of (30, 0) is handed on as (-30, 0).
void KittyCharacterSpeedlaunch::Bounce(Vector3 origin, Vector3 end) {
    PlayerZuri* cat = _kittyPlayer.Get();
    KittyController* body = _kittyController.Get();
    _zuriState->SetSpeedLaunchDirection(DirectionExtention::GetOpposite(_zuriState->SpeedLaunchDirection));
    DispatchTrail(end);
    _cooldownTimeStamp = engine::Time::time() + LaunchDuration;
    _zuriState->EnterDashingThisFrame = true;
    cat->InstantFlip();
    cat->ShowUpPos(origin);
    body->SetForce(body->WorldSpeed() * -1.0f);
}

void KittyCharacterSpeedlaunch::DispatchTrail(Vector3 position) {
    PlayerZuri* cat = _kittyPlayer.Get();
    const UnitType type = cat && cat->IsAssembled ? UnitType::PlayerZuri : UnitType::PlayerKitty;
    GameUtil::Dispatch(this, GameEvent::PlaceSpriteTrailByUnitType, type, position,
                       cat ? cat->IsFacingRight : true, 0.5f);
}

// Inside jelly the swim ability takes over, and gravity is not switched on here. Otherwise, or
// with no swim ability, the cat goes idle and gets back the gravity that the launch took away.
void KittyCharacterSpeedlaunch::ExitDashingState() {
    PlayerZuri* cat = _kittyPlayer.Get();
    KittyController* body = _kittyController.Get();
    if (!cat || !body)
        return;
    if (body->CheckInJellyBlock(cat->transform()->position()) && _zuriCharacterSwim) {
        _zuriCharacterSwim->EnterSwim();
    } else {
        cat->MovementState.ChangeState(MovementStates::Idle);
        body->GravityActive(true);
        body->CollisionsOn();
    }
    cat->UpdateMaxVelocity();
}
