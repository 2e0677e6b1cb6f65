/*
 * Moves the gate with a tween that writes only `thisVec`; `Update` then places the transform
 * there, refreshes physics and shoves characters, and `Arrive` sets the exact goal. `Activate` and
 * `DeActivate` start the moves, called through the trigger or, in auto mode, by the endless
 * `AutoPeroid` loop. Goals and resets derive from `startPos`, so it must hold the resting place
 * before a move begins. The queries share two fixed buffers, whose contents are good only until
 * the next query.
 */
#include "game/gadgets/PositionGate.h"

#include "DrumelRunTime/GameUtil.h"
#include "Vesk.LD.Runtime/model/ITriggerTargetUnit.h"
#include "Vesk.LD.Runtime/model/Unit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/PhysicsLayers.h"
#include "game/characters/ZuriBodyController.h"
#include "game/characters/ZuriCharacter.h"
#include "game/services/VeskSFXUtil.h"
#include "tween/Ease.h"
#include "tween/EaseType.h"
#include "tween/TweenExt.h"

#include <span>

namespace {

using engine::Vector2;
using engine::Vector3;
using engine::phys2d::Collider2D;
using engine::phys2d::Physics2D;

// Initialising this constant performs the registration, so no gate has to ask for it.
const bool kReset = engine::StaticReset::Register(&PositionGate::ResetStatics);

constexpr float kDirectionEpsilon = 1e-5f;
constexpr float kPushStep = 0.1f;
constexpr float kCrushScale = 0.9f;
constexpr float kInstantShrink = 0.1f;

// A vector no longer than the epsilon gives zero instead of a division by almost nothing; (3, 4,
// 0) gives (0.6, 0.8, 0).
Vector3 NormalisedOrZero(Vector3 v) {
    const float length = v.magnitude();
    return length <= kDirectionEpsilon ? Vector3() : v / length;
}

Vector2 XY(Vector3 v) {
    return {v.x, v.y};
}

engine::LayerMask PlayerMask() {
    return engine::LayerMask::Of(engine::phys2d::PhysicsLayers::Player);
}

} // namespace

void PositionGate::ResetStatics() {
    sfxFrame = 0;
    sfxPlayTime = 0;
}

void PositionGate::Awake() {
    movingMotion_ = GetComponentInChildren<MovingMotion>(true);
    if (MovingMotion* motion = movingMotion_.Get())
        motion->placedByOwner = true;
    const Collider2D* main = mainCollider.Get();
    // Read again in `Reset`, since `SetColliderFollow` can switch the collider in between.
    shouldPushPlayer = main && main->enabled();
}

void PositionGate::OnEnable() {
    startPos = transform()->position();
}

void PositionGate::OnDisable() {
    VeskSFXUtil::StopAllSFX(this);
}

void PositionGate::Update() {
    MovingMotion* motion = movingMotion_.Get();
    if (!motion || !motion->InMotion)
        return;
    transform()->SetPosition(thisVec);
    // The overlap queries below must see the gate at its new place, not at that of the last frame.
    Physics2D::SyncTransforms();
    // Paused: no speed, and the last place stays, so the move picks up where it stood.
    if (engine::Time::deltaTime() > 0) {
        // The speed is computed while the last place is still the previous frame's; storing the
        // new place first would leave no distance to measure.
        motion->ComputeSpeed(thisVec);
        motion->SetLastPos(thisVec);
    } else {
        motion->CurrentSpeed = Vector3();
    }
    FindPlayerAndPush();
}

void PositionGate::SetState(bool value) {
    // An auto gate is driven by its own loop, so outside state changes are ignored.
    if (isAuto)
        return;
    TriggerTarget::SetState(value);
}

void PositionGate::PlaySwitchSound(const std::string& eventName) {
    const int64_t frame = engine::Time::frameCount();
    // The count restarts with each new frame. If three gates switch in one frame, the first two
    // play and raise the count to 2, and the third returns silently.
    if (sfxFrame != frame)
        sfxPlayTime = 0;
    else if (sfxPlayTime >= 2)
        return;
    VeskSFXUtil::PlaySFX(this, eventName);
    sfxFrame = frame;
    ++sfxPlayTime;
}

void PositionGate::Activate() {
    if (!isAuto)
        PlaySwitchSound(gateOnSFX);
    TweenToPos(targetPos());
    // The instant collider jumps to the far end now, while the body takes the length of the move
    // to get there.
    SetInstantColliderPos(targetPos());
}

void PositionGate::DeActivate() {
    if (!isAuto)
        PlaySwitchSound(gateOffSFX);
    // The stop event goes out before `TweenToPos`, which may start the move sound again; in the
    // other order it would follow the new start.
    VeskSFXUtil::PlaySFX(this, gateMoveOffSFX);
    TweenToPos(startPos);
    SetInstantColliderPos(startPos);
}

void PositionGate::Cancel() {
    TriggerTarget::Cancel();
    posTween.Cancel();
    if (MovingMotion* motion = movingMotion_.Get())
        motion->Reset();
    VeskSFXUtil::PlaySFX(this, gateMoveOffSFX);
    // Every delay in `AutoPeroid` waits on this token, so cancelling the gate also ends its
    // shuttling.
    GameUtil::CancelToken(this, PEROID_TASK);
}

void PositionGate::Reset() {
    // Comes first so that neither a running tween nor the auto loop moves the gate after it is put
    // back.
    Cancel();
    transform()->SetPosition(startPos);
    SetInstantColliderPos(startPos);
    const Collider2D* main = mainCollider.Get();
    shouldPushPlayer = main && main->enabled();
    TriggerTarget::Reset();
}

int32_t PositionGate::UnitUid() {
    ITriggerTargetUnit* owner = GetUnit();
    Unit* unit = owner ? owner->unit() : nullptr;
    return unit ? unit->uid() : 0;
}

void PositionGate::TweenToPos(Vector3 newPos) {
    if (useMoveSfx)
        VeskSFXUtil::PlaySFX(this, gateMoveOnSFX);
    MovingMotion* motion = movingMotion_.Get();
    const Vector3 current = transform()->position();
    if (motion) {
        motion->SetInMotion();
        // The first speed of this move is then measured from here and not from where an earlier
        // move left off.
        motion->SetLastPos(current);
        motion->SetDirection(newPos - current);
    }
    thisVec = current;
    const float fullLength = toggleOffset.magnitude();
    // Written as a negated comparison so that NaN is caught too; infinity passes it and is caught
    // by the second test.
    if (!(fullLength > kZeroOffset) || !std::isfinite(fullLength)) {
        // A move over no offset has no duration: it arrives at once.
        if (!warnedZeroOffset_) {
            warnedZeroOffset_ = true;
            engine::Log::Warning("The gate {} has no offset to move by; its moves arrive at once", UnitUid());
        }
        // An earlier tween would otherwise go on writing `thisVec` after the arrival.
        posTween.Cancel();
        Arrive(newPos);
        return;
    }
    // The time shrinks with the distance left. With `time` 2 and an offset 4 long, a gate sent
    // back from 1 unit away takes 2 * 1 / 4 = 0.5 seconds.
    const float duration = time * (newPos - current).magnitude() / fullLength;
    engine::Tween& tween = TweenExt::Tween(this, current, newPos);
    tween.SetTime(duration);
    tween.SetEase(easeType.value_or(engine::Easing::Linear));
    tween.SetOnUpdateVector3([this](Vector3 value) { thisVec = value; });
    moveGoal_ = newPos;
    tween.SetOnComplete([this] { Arrive(moveGoal_); });
    TweenExt::setTweenId(tween, posTween);
}

void PositionGate::Arrive(Vector3 destination) {
    // The riders moved with the gate's last frame already; they go the rest of the way with it.
    MovingMotion* carrier = movingMotion_.Get();
    // Must run before the transform is set, or the remaining distance would be zero. A gate at y
    // 2.9 bound for 3 takes its riders up the last 0.1. This applies only when the motion sits on
    // the gate's own transform.
    if (carrier && carrier->InMotion && carrier->transform() == transform())
        carrier->MoveWithRiders(destination - transform()->position());
    transform()->SetPosition(destination);
    thisVec = destination;
    if (MovingMotion* motion = movingMotion_.Get())
        motion->Reset();
    CheckInstantColliderOverlap();
    if (useMoveSfx)
        VeskSFXUtil::PlaySFX(this, gateMoveOffSFX);
}

void PositionGate::SetInstantColliderPos(Vector3 pos) {
    if (Collider2D* instant = instantCollider.Get()) {
        instant->transform()->SetPosition(pos);
        Physics2D::SyncTransforms();
    }
}

void PositionGate::UpdateStartPos() {
    startPos = transform()->position();
}

// The easing is read when a move starts, so a change here shows from the next move on.
void PositionGate::SetEaseType(int index) {
    switch (index) {
    case 0:
        easeType = EaseType::Out(Ease::Bounce);
        break;
    case 1:
        easeType = EaseType::Out(Ease::Cubic);
        break;
    case 2:
        easeType = EaseType::Out(Ease::Sine);
        break;
    case 3:
        easeType = engine::Easing::Linear;
        break;
    case 4:
        easeType = EaseType::InOut(Ease::Cubic);
        break;
    default:
        break;
    }
}

// With both colliders present exactly one is enabled: the one that travels with the gate, or the
// one that jumps to the goal.
void PositionGate::SetColliderFollow(bool follow) {
    if (Collider2D* main = mainCollider.Get())
        main->SetEnabled(follow);
    if (Collider2D* instant = instantCollider.Get())
        instant->SetEnabled(!follow);
}

void PositionGate::RunAutoPeroid(bool init) {
    GameUtil::Run(AutoPeroid(init));
}

// One loop for as long as the token lives, rather than a new task each period: a gate that shuttles
// all level long takes no allocation per swing.
engine::Task<void> PositionGate::AutoPeroid(bool init) {
    const engine::CancellationToken token = GameUtil::GetToken(this, PEROID_TASK);
    // The start delay applies once, ahead of the loop, and not to each swing.
    if (init)
        co_await GameUtil::TaskDelay(delayTime, token);
    for (;;) {
        // Placed before `Activate`, because the tween starts from the transform's current
        // position. In repeat mode both halves of the loop run from start to target; otherwise the
        // second half returns. With `time` and `pauseTime` at 1, out, hold, back and hold take 4
        // seconds.
        if (usingRepeat)
            transform()->SetPosition(startPos);
        Activate();
        co_await GameUtil::TaskDelay(time, token);
        co_await GameUtil::TaskDelay(pauseTime, token);
        if (usingRepeat) {
            transform()->SetPosition(startPos);
            Activate();
        } else {
            DeActivate();
        }
        co_await GameUtil::TaskDelay(time, token);
        co_await GameUtil::TaskDelay(pauseTime, token);
    }
}

void PositionGate::FindPlayerAndPush() {
    MovingMotion* motion = movingMotion_.Get();
    Collider2D* main = mainCollider.Get();
    if (!shouldPushPlayer || !motion || !main ||
        motion->DirectionVec.sqrMagnitude() < MovingMotion::kStillEpsilon)
        return;
    const Vector2 gateSize = XY(main->bounds().size());
    const int found = Physics2D::OverlapBox(XY(thisVec), gateSize, 0, PlayerMask(), std::span(players_));
    const Vector3 pushDirection = motion->DirectionVec;
    const Direction direction = DirectionExtention::GetDirection(pushDirection);
    const Vector3 step = pushDirection * kPushStep;
    for (int i = 0; i < found; ++i) {
        Collider2D* collider = players_[static_cast<size_t>(i)];
        if (!collider || collider->gameObject()->tag != "Player" ||
            !CheckPushObjectInSameSide(*collider, pushDirection))
            continue;
        const Vector3 p = collider->transform()->position();
        auto* controller = collider->GetComponentInParent<ZuriBodyController>();
        if (!controller)
            continue;
        // A rider standing on the gate is carried at the gate's speed by its controller; pushed as
        // well, it was lifted clear of the gate every few frames and landed on it again.
        if (controller->AttachedPathMovement.Get() == motion)
            continue;
        // Stays false for a body without a character or a gravity component, which is then treated
        // as upright.
        bool flipped = false;
        if (auto* character = controller->GetComponent<ZuriCharacter>())
            if (ZuriCharacterGravity* gravity = character->characterGravity())
                flipped = gravity->IsFlipped;
        Vector3 newPos = p + step;
        const Vector2 bodySize = controller->ColliderSize();
        // Tries places further along the motion until the body's box no longer meets this gate.
        // Other platforms in the result do not count here; they matter in the crush test. With a
        // unit direction the first step is 0.1 and up to ten more follow, so a body moves at most
        // 1.1 per call before any side slide.
        for (int attempt = 0; attempt < kMaxPushSteps; ++attempt) {
            const int hits = Physics2D::OverlapBox(XY(newPos), bodySize, 0, controller->PlatformMaskSave(),
                                                   std::span(bodies_));
            bool meetsGate = false;
            for (int h = 0; h < hits; ++h)
                meetsGate = meetsGate || bodies_[static_cast<size_t>(h)] == main;
            if (!meetsGate)
                break;
            newPos += step;
        }
        // Judged with the pushed place, before the controller is moved, so push and side slide
        // reach it as one position.
        if (sidePushOn && IsAboutToCrush(direction, newPos, *controller, flipped, main))
            newPos += GetSidePushAmount(pushDirection, newPos, *controller, flipped);
        controller->SetTransformPosition(XY(newPos));
    }
}

bool PositionGate::CheckPushObjectInSameSide(const Collider2D& collider, Vector3 pushDirection) const {
    const Vector3 d = NormalisedOrZero(collider.transform()->position() - thisVec);
    // A negative dot product means the body is behind the moving gate. A body exactly at the
    // gate's position gives 0 and still counts as ahead.
    if (Vector3::Dot(pushDirection, d) < 0)
        return false;
    const Collider2D* main = mainCollider.Get();
    if (!main)
        return true;
    const engine::Bounds gate = main->bounds();
    const engine::Bounds body = collider.bounds();
    const Vector3 gc = gate.center, ge = gate.extents, pc = body.center, pe = body.extents;
    const float th = checkSideTH;
    // For sideways motion, a body that overlaps the top or bottom edge by less than `checkSideTH`
    // is on that face, not in the way. With the gate centred at y 0, half height 1 and threshold
    // 0.1, a body above whose lower edge is at 0.95 is skipped, while one at 0.85 is pushed.
    if (pushDirection.x != 0) {
        if (pc.y > gc.y && pc.y - pe.y > gc.y + ge.y - th)
            return false;
        if (pc.y < gc.y && pc.y + pe.y < gc.y - ge.y + th)
            return false;
    }
    // The same test for vertical motion, against the left and right edges. A diagonal move has to
    // pass both.
    if (pushDirection.y != 0) {
        if (pc.x > gc.x && pc.x - pe.x > gc.x + ge.x - th)
            return false;
        if (pc.x < gc.x && pc.x + pe.x < gc.x - ge.x + th)
            return false;
    }
    return true;
}

// Under flipped gravity the ground is overhead, so the grounded and above flags trade places for
// up and down. A direction outside the four is never blocked.
bool PositionGate::BlockedTowards(Direction direction, const ZuriBodyController& controller,
                                  bool isGravityFlipped) {
    const auto& state = controller.State;
    switch (direction) {
    case Direction::UP:
        return isGravityFlipped ? state.IsGrounded() : state.IsCollidingAbove;
    case Direction::DOWN:
        return isGravityFlipped ? state.IsCollidingAbove : state.IsGrounded();
    case Direction::RIGHT:
        return state.IsCollidingRight;
    case Direction::LEFT:
        return state.IsCollidingLeft;
    default:
        return false;
    }
}

bool PositionGate::IsAboutToCrush(Direction direction, Vector3 playerNewPos, ZuriBodyController& controller,
                                  bool isGravityFlipped, const Collider2D* gateCollider) {
    // The four straight directions rely on the controller's collision flags alone; any other
    // direction goes on to the overlap query.
    switch (direction) {
    case Direction::UP:
    case Direction::DOWN:
    case Direction::RIGHT:
    case Direction::LEFT:
        return BlockedTowards(direction, controller, isGravityFlipped);
    default:
        break;
    }
    int hitCount = 0;
    std::span<Collider2D*> results;
    // Uses the body's bound scaled to 0.9 at its new place. Hitting the gate itself is expected,
    // so only some other collider means a crush.
    if (!controller.SmallerBoundOverlap(playerNewPos, controller.PlatformMaskSave(), hitCount, results,
                                        kCrushScale))
        return false;
    for (int i = 0; i < hitCount; ++i)
        if (results[static_cast<size_t>(i)] != gateCollider)
            return true;
    return false;
}

Vector3 PositionGate::GetSidePushAmount(Vector3 pushDirection, Vector3 playerNewPos,
                                        const ZuriBodyController& controller, bool isGravityFlipped) const {
    // The cross product gives the axis across the motion, and the character's offset from the gate
    // picks the side. For a push up the axis is (1, 0, 0); a character 0.3 to the right with width
    // 0.8 slides 0.4 to the right. One exactly in line has no side and gets no slide.
    const Vector3 n = Vector3::Cross(pushDirection, Vector3::forward());
    Vector3 side;
    if (n.sqrMagnitude() > 0)
        side = NormalisedOrZero(Vector3::Project(playerNewPos - thisVec, n));
    const Direction sideDirection = DirectionExtention::GetDirection(side);
    // With a wall on that side too there is no room to slide, so only the push remains.
    if (BlockedTowards(sideDirection, controller, isGravityFlipped))
        return Vector3();
    // Half the body's extent along the slide: width for left or right, height otherwise.
    const bool across = sideDirection == Direction::LEFT || sideDirection == Direction::RIGHT;
    return side * ((across ? controller.Width() : controller.Height()) * 0.5f);
}

void PositionGate::CheckInstantColliderOverlap() {
    Collider2D* instant = instantCollider.Get();
    // A disabled instant collider means the travelling body is the solid one, and nobody is
    // killed.
    if (!instant || !instant->enabled())
        return;
    Physics2D::SyncTransforms();
    // The box loses 0.1 in each dimension, 0.05 per side, so a character merely touching the edge
    // is spared. A 1 by 2 collider is queried as 0.9 by 1.9.
    const Vector2 size = XY(instant->bounds().size()) - Vector2(kInstantShrink, kInstantShrink);
    const int found = Physics2D::OverlapBox(XY(instant->transform()->position()), size, 0, PlayerMask(),
                                            std::span(players_));
    for (int i = 0; i < found; ++i) {
        Collider2D* collider = players_[static_cast<size_t>(i)];
        if (!collider || collider->gameObject()->tag != "Player")
            continue;
        if (auto* character = collider->GetComponentInParent<ZuriCharacter>())
            character->Kill();
    }
}
