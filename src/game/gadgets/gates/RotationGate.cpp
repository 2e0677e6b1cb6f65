/*
 * Turns a gate's bar between two angles in a single step and deals with the characters in its way.
 * Activate and DeActivate pass opposite amounts to Switch, which starts the afterimage, tags the
 * bar, turns the collider in OverlapArea and then turns the look. OverlapArea stores the pivot,
 * signed angle and old long side in sweep_, and the helpers it calls read them from there. A
 * character with a corner in the swept sector goes to SweepCorner, another near the bar to
 * ProcessPlayerWithNewTransform. The queries share fixed buffers, so results have to be used
 * before the next query into the same buffer.
 */
#include "game/gadgets/gates/RotationGate.h"

#include "Drumel.Common/Direction.h"
#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/GameUtil.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/PhysicsLayers.h"
#include "engine/platformer/CharacterStates.h"
#include "engine/tween/Tween.h"
#include "game/characters/PlayerToast.h"
#include "game/characters/PlayerToastState.h"
#include "game/characters/PlayerZuri.h"
#include "game/characters/ZuriBodyController.h"
#include "game/characters/ZuriCharacter.h"
#include "game/characters/ZuriCharacterGravity.h"
#include "game/characters/abilities/KittyCharacterSpeedlaunch.h"
#include "game/characters/abilities/ToastCharacterSpeedlaunch.h"
#include "game/characters/presentation/ScreenShake.h"
#include "game/characters/presentation/ToastPlayerAnimation.h"
#include "game/gadgets/ButterPaddle.h"
#include "game/gadgets/gates/RotationGateDiscreteTrail.h"
#include "game/gadgets/gates/RotationGateTrail.h"
#include "game/gadgets/gates/RotationRack.h"
#include "game/services/VeskSFXUtil.h"
#include "game/services/ZuriSFX.h"
#include "tween/Ease.h"
#include "tween/EaseType.h"
#include "tween/TweenExt.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace {

using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;
using engine::phys2d::Collider2D;
using engine::phys2d::Physics2D;
using engine::phys2d::PhysicsLayers;

constexpr float kTiny = 1e-5f;
constexpr const char* kUntagged = "Untagged";
constexpr const char* kRotatable = "Rotatable";
constexpr const char* kPaddleTag = "Paddle";
// Negative, so that a force along a direction pointing away from the bar presses the toast back
// towards it.
constexpr float kButterPress = -15;

// A vector no longer than kTiny gives zero instead of a division by almost nothing, and a zero
// direction adds nothing to the offsets and forces built from it.
Vector3 NormalisedOrZero(Vector3 v) {
    const float length = v.magnitude();
    return length <= kTiny ? Vector3() : v / length;
}

Vector2 XY(Vector3 v) {
    return {v.x, v.y};
}

Vector3 XY0(Vector2 v) {
    return {v.x, v.y, 0};
}

// Turns in the level's plane, as the bar turns about its forward axis.
Vector3 Turned(Vector3 v, float degrees) {
    return Quaternion::AngleAxis(degrees, Vector3::forward()) * v;
}

// Both sides are squared, so the limit is kTiny as a length. A zero axis has no line to project on
// and gives zero.
Vector3 ProjectOrZero(Vector3 v, Vector3 onto) {
    return onto.sqrMagnitude() <= kTiny * kTiny ? Vector3() : Vector3::Project(v, onto);
}

engine::LayerMask PlayerMask() {
    return engine::LayerMask::Of(PhysicsLayers::Player);
}

engine::LayerMask PropsMask() {
    return engine::LayerMask::Of(PhysicsLayers::Props);
}

// The sync lets the physics queries that follow see the character at its new place rather than the
// old one.
void Place(ZuriBodyController& controller, Vector3 position) {
    controller.SetTransformPosition(XY(position));
    Physics2D::SyncTransforms();
}

} // namespace

// The look's starting angles are kept for Reset, which also gives them to the smear and the
// collider, so the three are expected to start alike.
void RotationGate::Awake() {
    TriggerTarget::Awake();
    if (engine::Transform* look = visualTF.Get())
        startEuler = look->localEulerAngles();
}

// A box of 5 by 1 gives 2.5 whichever way it lies; without a box the result is 0.
float RotationGate::HalfLongSide() const {
    const engine::phys2d::BoxCollider2D* box = boxCollider.Get();
    if (!box)
        return 0;
    return std::max(box->size().x, box->size().y) * 0.5f;
}

// Goes back to the off state without Switch, so no character is moved and no gate sound is played.
// The tag is cleared by hand because the wait that would have cleared it is stopped.
void RotationGate::Reset() {
    if (engine::Transform* bar = colliderTF.Get())
        bar->gameObject()->tag = kUntagged;
    tagWait_.Stop();
    GameUtil::CancelToken(this, delayTagToken);
    if (RotationGateTrail* trail = trailA.Get())
        trail->Disable();
    if (RotationGateTrail* trail = trailB.Get())
        trail->Disable();
    if (RotationRack* shown = rack.Get())
        shown->Reset();
    // The spin is cancelled before the angles are set, as a running tween would turn the smear
    // away from them again.
    rotTween.Cancel();
    for (const engine::Ref<engine::Transform>* turned : {&visualSmearTF, &visualTF, &colliderTF})
        if (engine::Transform* found = turned->Get())
            found->SetLocalEulerAngles(startEuler);
    Physics2D::SyncTransforms();
    isOn = false;
    TriggerTarget::Reset();
}

// A repeated call does nothing, otherwise the bar would turn a second time. DeActivate undoes this
// turn with the same amount negated, so amount has to stay unchanged while the gate is on for the
// bar to return to its start.
void RotationGate::Activate() {
    if (isOn)
        return;
    isOn = true;
    Switch(amount, true);
}

void RotationGate::DeActivate() {
    if (!isOn)
        return;
    isOn = false;
    Switch(-amount, false);
}

void RotationGate::Switch(float rotateAmount, bool on) {
    // The trail goes before the look is turned, because it works out its arc from the look's
    // angles before the switch.
    VisualDiscreteTrailTween(rotateAmount);
    EnableRotatableTagInDuration(enableRotatableTagDuration);
    OverlapArea(rotateAmount);
    VisualRotateInstant(rotateAmount);
    if (RotationRack* shown = rack.Get())
        shown->SetState(on);
    VeskSFXUtil::PlaySFX(this, on ? gateOnSFX : gateOffSFX);
}

void RotationGate::VisualRotateInstant(float rotateAmount) {
    if (engine::Transform* look = visualTF.Get())
        look->SetLocalEulerAngles(look->localEulerAngles() + axis * (rotateAmount * 360));
}

void RotationGate::EnableRotatableTagInDuration(float duration) {
    // The wait in progress goes before its key is cancelled: no one holds the key's token then, so the
    // next wait reuses its source instead of making one.
    tagWait_.Stop();
    GameUtil::CancelToken(this, delayTagToken);
    if (engine::Transform* found = colliderTF.Get())
        found->gameObject()->tag = kRotatable;
    tagWait_.StartDelay(GameUtil::SecondsToMilliseconds(duration), false, engine::Timing::Update,
                        GameUtil::GetToken(this, delayTagToken), &RotationGate::UntagBar, this);
}

// Static, with the gate handed back as the argument given to StartDelay. The bar is looked up
// again here, since it may be gone when the wait ends.
void RotationGate::UntagBar(void* gate) {
    if (engine::Transform* found = static_cast<RotationGate*>(gate)->colliderTF.Get())
        found->gameObject()->tag = kUntagged;
}

void RotationGate::VisualDiscreteTrailTween(float rotateAmount) {
    RotationGateDiscreteTrail* trail = discreteTrail.Get();
    const engine::Transform* look = visualTF.Get();
    if (!trail || !look)
        return;
    trail->SetRadius(HalfLongSide(), checkTwoSide);
    const Vector3 e = look->localEulerAngles();
    const Vector3 r = axis * (rotateAmount * 360);
    // With axis (0, 0, 1) and amount 0.25, r is 90 degrees. A one-sided gate at 0 switching on
    // sweeps the trail from 90 to 180; switching off, with e at 90 and r at -90, it sweeps from
    // 180 back to 90. A two-sided gate switching on runs from -90 to 0, which for a bar centred on
    // its pivot looks the same as 90 to 180.
    if (checkTwoSide || rotateAmount <= 0)
        trail->SetAngle(e - r, e);
    else
        trail->SetAngle(e + r, e + r * 2);
    trail->Play();
}

void RotationGate::VisualTrailTween(float sign) {
    engine::Transform* root = trailRoot.Get();
    const engine::Transform* bar = colliderTF.Get();
    const engine::phys2d::BoxCollider2D* box = boxCollider.Get();
    if (!root || !bar || !box)
        return;
    const Vector2 size = box->size();
    const Vector3 longAxis = size.x > size.y ? bar->right() : bar->up();
    // The sign flips the way the root faces, so the same arc numbers below run the other way
    // round. The bar's long axis becomes the root's up, which ties the arcs to the bar's present
    // angle.
    root->SetRotation(Quaternion::LookRotation(bar->forward() * sign, longAxis));
    const float longSide = std::max(size.x, size.y);
    const float radius = checkTwoSide ? longSide * 0.5f : longSide + 0.5f;
    if (RotationGateTrail* a = trailA.Get()) {
        a->SetRadius(radius);
        a->Rotate(90, 0);
    }
    // The second arc lies half a turn from the first and belongs to the bar's other half; a
    // one-sided bar has no such half, so the arc is switched off.
    if (RotationGateTrail* b = trailB.Get()) {
        if (checkTwoSide) {
            b->SetRadius(radius);
            b->Rotate(270, 180);
        } else {
            b->Disable();
        }
    }
}

void RotationGate::VisualSmearRotateTween(float rotateAmount) {
    engine::Transform* smear = visualSmearTF.Get();
    if (!smear)
        return;
    // An unfinished spin is brought to its end first, so the new one starts from a full turn and
    // not from somewhere in between. The id kept in rotTween is what lets this line and Reset
    // reach the spin later.
    rotTween.SkipToEnd();
    engine::Tween& spin = GameUtil::SpinLocal(smear, axis, rotateAmount);
    spin.SetEase(EaseType::Out(Ease::Bounce)).SetTime(time);
    TweenExt::setTweenId(spin, rotTween);
    TweenExt::GoToRatio(spin, easeOutPassRatio);
}

// The dot with the sector's middle has to exceed 0.71, which is an angle just under 45 degrees to
// either side, whatever the size of the turn. A two-sided bar also sweeps the opposite sector,
// hence the absolute value. A corner exactly on the pivot has a zero direction and fails the test.
bool RotationGate::CheckCornerInsideSwingArea(Vector3 corner) const {
    const Vector3 offset = corner - sweep_.spinOrigin;
    const float dot = Vector3::Dot(NormalisedOrZero(offset), sweep_.lerpSideVec);
    const bool nearDegree = (checkTwoSide ? std::fabs(dot) : dot) > DEGREE_45_DOT;
    return nearDegree && offset.magnitude() < sweep_.overlapRadius;
}

void RotationGate::OverlapArea(float rotateAmount) {
    engine::Transform* bar = colliderTF.Get();
    engine::phys2d::BoxCollider2D* box = boxCollider.Get();
    if (!bar || !box)
        return;
    Sweep& s = sweep_;
    s.rotateAngle = rotateAmount * -360;
    s.rotateAxis = rotateAmount < 0 ? -bar->forward() : bar->forward();
    s.spinOrigin = bar->position();
    const Vector2 size = box->size();
    const Vector3 longAxis = size.x > size.y ? bar->right() : bar->up();
    // Taken before the turn below: the helpers need the old side to tell which half of the bar a
    // character was on.
    s.longSideVec = {longAxis.x, longAxis.y, 0};

    // Axis and angle both carry the sign, so it cancels out: amount 0.25 turns by -90 about
    // forward, and -0.25 turns by -90 about minus forward, which is +90 about forward. Either way
    // the bar turns by rotateAngle about its forward, the same turn that Turned applies to points.
    bar->Rotate(s.rotateAxis, -std::fabs(s.rotateAngle), engine::Space::Self);
    Physics2D::SyncTransforms();

    // The middle of the sector: a side along (1, 0) turned by -90 has its middle at -45 degrees,
    // about (0.71, -0.71).
    s.lerpSideVec = Turned(s.longSideVec, s.rotateAngle * 0.5f);
    s.overlapRadius = std::max(size.x, size.y) * (checkTwoSide ? 0.5f : 1.0f);
    s.findPlayerResultsCount =
        Physics2D::OverlapCircle(XY(s.spinOrigin), s.overlapRadius, PlayerMask(), std::span(circleOverlaps_));
    // The buffer is refilled by the queries below, so the found characters are kept aside first.
    std::array<engine::Ref<Collider2D>, kBuffer> found;
    for (int i = 0; i < s.findPlayerResultsCount; ++i)
        found[static_cast<size_t>(i)] = circleOverlaps_[static_cast<size_t>(i)];
    for (int i = 0; i < s.findPlayerResultsCount; ++i) {
        Collider2D* collider = found[static_cast<size_t>(i)].Get();
        if (!collider || collider->gameObject()->tag != "Player")
            continue;
        auto* controller = collider->GetComponentInParent<ZuriBodyController>();
        if (!controller)
            continue;
        const Vector2 corners[] = {controller->BoundsTopLeftCorner(), controller->BoundsTopRightCorner(),
                                   controller->BoundsBottomLeftCorner(),
                                   controller->BoundsBottomRightCorner()};
        bool swept = false;
        // The first corner found in the sector decides, and the loop ends there, because
        // SweepCorner moves the character and the remaining corners would be out of date.
        for (const Vector2 corner : corners) {
            if (!CheckCornerInsideSwingArea(XY0(corner)))
                continue;
            SweepCorner(*controller, *collider, XY0(corner));
            swept = true;
            break;
        }
        if (!swept)
            ProcessPlayerWithNewTransform(*controller, *collider);
    }
}

// Puts the character one unit ahead of the bar's new place, at about its old distance from the
// pivot. With the pivot at the origin, forward along +z, side (1, 0), angle -90 and reach 3, a
// corner at (2, -2) projects to (2, 0) and turns to (0, -2). Its distance 2.83 is cut to 2.5, so p
// is (0, -2.5), forceDir is (-1, 0) and castPos is (-1, -2.5).
void RotationGate::SweepCorner(ZuriBodyController& controller, Collider2D& collider, Vector3 corner) {
    const Sweep& s = sweep_;
    const Vector3 offset = corner - s.spinOrigin;
    const Vector3 proj = ProjectOrZero(offset, s.longSideVec);
    const float dist = std::min(offset.magnitude(), s.overlapRadius - 0.5f);
    const Vector3 p = NormalisedOrZero(Turned(proj, s.rotateAngle)) * dist;
    const Vector3 forceDir = NormalisedOrZero(Vector3::Cross({p.x, p.y, 0}, s.rotateAxis));
    const Vector3 castPos = s.spinOrigin + p + forceDir;

    engine::Transform* body = controller.transform();
    const Vector3 before = body->position();
    controller.DetachFromMovingPlatform();
    controller.SetTransformPosition(XY(castPos));
    auto* cat = controller.GetComponent<PlayerZuri>();
    if (cat && cat->MovementState.CurrentState == engine::platformer::MovementStates::Dashing)
        if (KittyCharacterSpeedlaunch* launch = cat->speedLaunch())
            launch->ExitDashingState();
    Physics2D::SyncTransforms();

    bool gaveUp = false;
    int movingPasses = 0;
    // Pushes the character out of the level's solids. A pass adds up the separations from the
    // solids found, then moves once; a pass without a move ends the loop. If the sixth pass still
    // had to move it, the character counts as stuck.
    for (int pass = 0; pass < IterateTimes; ++pass) {
        Vector3 at = body->position();
        const int hits = Physics2D::OverlapBox(XY(at), controller.ColliderSize(), 0,
                                               controller.PlatformMaskSave(), std::span(boxOverlaps_));
        bool moved = false;
        for (int h = 0; h < hits; ++h) {
            Collider2D* other = boxOverlaps_[static_cast<size_t>(h)];
            if (!other || other == &collider)
                continue;
            const engine::phys2d::ColliderDistance2D d = Physics2D::Distance(collider, *other);
            if (!d.isValid || !d.isOverlapped || d.pointB == d.pointA)
                continue;
            at += XY0(d.pointB - d.pointA);
            moved = true;
        }
        if (!moved)
            break;
        Place(controller, {at.x, at.y, 0});
        if (++movingPasses == IterateTimes)
            gaveUp = true;
    }

    // A stuck character goes back to castPos and dies there, not where the failed pushes left it.
    // An immutable one stays where the last pass put it, with neither launch nor force.
    if (gaveUp) {
        auto* character = controller.GetComponent<ZuriCharacter>();
        if (character && !character->IsImmutable) {
            Place(controller, castPos);
            character->Kill();
        }
    } else {
        controller.SetRaysParameters();
        if (auto* toast = controller.GetComponent<PlayerToast>()) {
            const PlayerToastState* state = toast->ToastState();
            // Being on butter already is enough; otherwise a paddle of this gate has to lie
            // between the toast and the bar. If neither holds, the toast is launched.
            if ((state && state->StayOnButter) ||
                CheckPlayerHitPaddle(controller, s.spinOrigin, s.rotateAngle, s.longSideVec))
                MoveToastStayOnButter(*toast, controller, forceDir, castPos);
            else
                SpeedLaunchToast(*toast, controller, forceDir, castPos);
        } else {
            const bool hit = CheckPlayerHitPaddle(controller, s.spinOrigin, s.rotateAngle, s.longSideVec);
            auto* character = controller.GetComponent<ZuriCharacter>();
            // Inside the zone the throw is reversed, for the cat's launch and the plain force
            // alike.
            const float sign = character && character->CheckAndProcessInGZone(castPos) ? -1.0f : 1.0f;
            if (hit && cat)
                cat->EnterSpeedLaunch(forceDir * sign);
            else
                controller.SetForce(XY(forceDir) * (overlapForce * sign));
        }
    }
    const Vector3 after = body->position();
    GameUtil::Dispatch(this, GameEvent::PlaySpriteTrailByCharacter, engine::Ref<engine::Transform>(body),
                       before, Vector3(after.x, after.y, 0));
}

// Points against the sweep, to the side the bar has come from. For side (1, 0), angle -90 and an
// offset of (2, -1), the negated projection (-2, 0) turns to (0, 2), and its cross with forward
// gives (1, 0), the opposite of the throw in SweepCorner. An offset square to the old side gives
// zero.
Vector3 RotationGate::BackDirection(Vector3 position) const {
    const Sweep& s = sweep_;
    const Vector3 offset = position - s.spinOrigin;
    const Vector3 m = NormalisedOrZero(Turned(-ProjectOrZero(offset, s.longSideVec), s.rotateAngle));
    return NormalisedOrZero(Vector3::Cross(m * offset.magnitude(), s.rotateAxis));
}

bool RotationGate::IsPaddleOfThisGate(const Collider2D& collider) const {
    return collider.gameObject()->tag == kPaddleTag && collider.transform()->IsChildOf(transform());
}

void RotationGate::ProcessPlayerWithNewTransform(ZuriBodyController& controller, Collider2D& collider) {
    const Sweep& s = sweep_;
    const Vector3 position = controller.transform()->position();
    auto* toast = controller.GetComponent<PlayerToast>();
    if (toast && toast->inControl) {
        Vector3 rel = Turned(position - s.spinOrigin, s.rotateAngle);
        // Keeps the toast clear of the bar's end: half length 5 and width 1 allow 2.5 from the
        // pivot. On a short bar the limit stops at 0, which puts the toast at the pivot.
        const float limit = std::max(0.0f, HalfLongSide() - 2 * controller.Width() - 0.5f);
        if (rel.magnitude() > limit)
            rel = NormalisedOrZero(rel) * limit;
        const Vector3 back = BackDirection(position);
        // The box is twice the character's size, so a paddle beside the toast is found as well as
        // one it overlaps.
        const int hits = Physics2D::OverlapBox(XY(position), controller.ColliderSize() * 2, 0, PropsMask(),
                                               std::span(boxOverlaps_));
        for (int h = 0; h < hits; ++h) {
            const Collider2D* other = boxOverlaps_[static_cast<size_t>(h)];
            if (!other || !IsPaddleOfThisGate(*other))
                continue;
            const auto* paddle = other->GetComponent<ButterPaddle>();
            if (paddle && CheckControllerFacingPaddleBounceDirection(*toast, controller, *paddle)) {
                MoveToastStayOnButter(*toast, controller, back, s.spinOrigin + rel);
                return;
            }
        }
    }
    engine::phys2d::BoxCollider2D* box = boxCollider.Get();
    if (!box)
        return;
    const engine::phys2d::ColliderDistance2D d = Physics2D::Distance(*box, collider);
    if (!d.isValid || !d.isOverlapped)
        return;
    const Vector3 back = BackDirection(position);
    // The character overlaps the bar, so the cast starts one reach behind it and comes back
    // towards it, meeting the bar on its back face. The hit point is then where the character is
    // set down.
    const int hits =
        Physics2D::BoxCast(XY(position + back * s.overlapRadius), controller.ColliderSize(), 0, XY(-back),
                           s.overlapRadius, controller.PlatformMaskSave(), std::span(raycastHits_));
    const engine::phys2d::RaycastHit2D* onBar = nullptr;
    for (int h = 0; h < hits && !onBar; ++h)
        if (raycastHits_[static_cast<size_t>(h)].collider &&
            raycastHits_[static_cast<size_t>(h)].collider->transform() == colliderTF.Get())
            onBar = &raycastHits_[static_cast<size_t>(h)];
    if (!onBar)
        return;
    const PlayerToastState* state = toast ? toast->ToastState() : nullptr;
    if (toast && !(state && state->StayOnButter)) {
        SpeedLaunchToast(*toast, controller, back, XY0(onBar->point));
        return;
    }
    controller.DetachFromMovingPlatform();
    Place(controller, XY0(onBar->point) + back * (controller.Width() * 0.5f));
}

// Turns the character back by the sweep and looks from there straight at the bar's old line. After
// a turn of -90, an offset of (-1, -2.5) becomes (2.5, -1) and the ray runs one unit up to the
// side (1, 0), so a paddle that bounces down counts. A platform met earlier in the hits blocks the
// view, while a paddle that doesn't fit is passed over. A character already on the line gets
// false.
bool RotationGate::CheckPlayerHitPaddle(const ZuriBodyController& controller, Vector3 spinOrigin,
                                        float rotateAngle, Vector3 longSideVec) {
    const Vector3 rel = Turned(controller.transform()->position() - spinOrigin, -rotateAngle);
    const Vector3 start = spinOrigin + rel;
    const Vector3 toward = ProjectOrZero(rel, longSideVec) - rel;
    const float length = toward.magnitude();
    if (length <= kTiny)
        return false;
    const engine::LayerMask platforms = controller.PlatformMaskSave();
    const int hits = Physics2D::Raycast(XY(start), XY(toward / length), length, PropsMask() | platforms,
                                        std::span(raycastHits_));
    const Direction facing = DirectionExtention::GetDirection(toward);
    for (int h = 0; h < hits; ++h) {
        const Collider2D* other = raycastHits_[static_cast<size_t>(h)].collider;
        if (!other)
            continue;
        if (other->gameObject()->tag == kPaddleTag) {
            const auto* paddle = other->GetComponent<ButterPaddle>();
            if (other->transform()->IsChildOf(transform()) && paddle &&
                DirectionExtention::IsOppositeTo(paddle->bounceDirection(), facing))
                return true;
            continue;
        }
        if (platforms.Contains(other->gameObject()->layer()))
            return false;
    }
    return false;
}

// The zone reverses the stretch and the force but not the placement, which stays along dir to keep
// the toast off the bar. The zone is asked about only for a toast in control.
void RotationGate::SpeedLaunchToast(PlayerToast& toast, ZuriBodyController& controller, Vector3 dir,
                                    Vector3 castPos) {
    const float sign = toast.inControl && toast.CheckAndProcessInGZone(castPos) ? -1.0f : 1.0f;
    toast.ResetAnimation();
    toast.SetJumpDirection(1);
    if (ToastPlayerAnimation* look = ToastPlayerAnimation::Of(&toast))
        look->ToasterLaunchStretch(dir * sign);
    if (const ZuriSFX* sounds = toast.sfx.Get())
        sounds->toastSpeedLaunch.Play(gameObject());
    ScreenShake::LightShake();
    if (auto* launch = toast.FindAbility<ToastCharacterSpeedlaunch>())
        launch->Launch(XY(dir) * (toastLaunchForce * sign), colliderTF.Get());
    Place(controller, castPos + dir * (controller.Width() * 1.5f));
}

// Expects dir to point away from the bar: the toast is set one width out along it and then pressed
// back the other way, with the sign of its gravity applied.
void RotationGate::MoveToastStayOnButter(PlayerToast& toast, ZuriBodyController& controller, Vector3 dir,
                                         Vector3 castPos) {
    if (ToastPlayerAnimation* look = ToastPlayerAnimation::Of(&toast))
        look->TopFacing(-dir);
    toast.MovementState.ChangeState(engine::platformer::MovementStates::Idle);
    controller.DetachFromMovingPlatform();
    Place(controller, castPos + dir * controller.Width());
    const ZuriCharacterGravity* gravity = toast.characterGravity();
    const float s = gravity ? gravity->Sign : 1.0f;
    if (!toast.inControl) {
        controller.GravityActive(true);
    } else {
        const Direction d = DirectionExtention::GetDirection(dir);
        // On a sideways-facing paddle gravity would pull the toast along the butter, so it is
        // turned off; for up and down it is left as it was.
        if (d == Direction::LEFT || d == Direction::RIGHT)
            controller.GravityActive(false);
    }
    controller.SetForce(XY(dir) * (kButterPress * s));
}

// The contact has to be on the side facing the paddle: one that bounces left has the toast on its
// left, touching with its right. Flipped gravity swaps the sides, so a paddle bouncing up needs a
// contact above instead of below. Contacts known to either the controller or the toast's state
// count.
bool RotationGate::CheckControllerFacingPaddleBounceDirection(const PlayerToast& toast,
                                                              const ZuriBodyController& controller,
                                                              const ButterPaddle& paddle) {
    const ZuriCharacterGravity* gravity = toast.characterGravity();
    const bool flipped = gravity && gravity->IsFlipped;
    const auto& body = controller.State;
    const PlayerToastState* state = toast.ToastState();
    const bool left = body.IsCollidingLeft || (state && state->IsCollidingLeft);
    const bool right = body.IsCollidingRight || (state && state->IsCollidingRight);
    const bool below = body.IsCollidingBelow || (state && state->IsCollidingGround);
    const bool above = body.IsCollidingAbove || (state && state->IsCollidingAbove);
    switch (paddle.bounceDirection()) {
    case Direction::LEFT:
        return flipped ? left : right;
    case Direction::RIGHT:
        return flipped ? right : left;
    case Direction::UP:
        return flipped ? above : below;
    case Direction::DOWN:
        return flipped ? below : above;
    default:
        return false;
    }
}
