#include "game/bosses/BossCube.h"

#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/Flicker.h"
#include "DrumelRunTime/GameUtil.h"
#include "DrumelRunTime/Vibrator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics3d/BoxCollider.h"
#include "game/bosses/BossCubeToaster.h"
#include "game/bosses/BossTrace.h"
#include "game/characters/PlayerToast.h"
#include "game/characters/PlayerZuri.h"
#include "game/characters/ToastController.h"
#include "game/characters/ZuriPlayerManager.h"
#include "game/characters/presentation/ScreenShake.h"
#include "game/gadgets/MovingMotion.h"
#include "tween/TweenExt.h"
#include "tween/TweenExtSystem.h"

#include <algorithm>
#include <cmath>

using engine::Vector2;
using engine::Vector3;
namespace phys2d = engine::phys2d;

namespace {

constexpr int kMaxHits = 16;

Vector3 Unit(Direction direction) {
    switch (direction) {
    case Direction::LEFT:
        return Vector3::left();
    case Direction::RIGHT:
        return Vector3::right();
    case Direction::UP:
        return Vector3::up();
    case Direction::DOWN:
        return Vector3::down();
    default:
        return Vector3::zero();
    }
}

const char* FaceName(Direction direction) {
    switch (direction) {
    case Direction::LEFT:
        return "LEFT";
    case Direction::RIGHT:
        return "RIGHT";
    case Direction::DOWN:
        return "DOWN";
    default:
        return "NONE";
    }
}

engine::Bounds BoxBounds(const engine::phys3d::BoxCollider* box) {
    if (!box)
        return {};
    return engine::Bounds(box->transform()->position(), box->size);
}

} // namespace

const engine::ListenerTable& BossCube::Listeners() const {
    static const engine::ListenerTable table{
        engine::On<&BossCube::OnToastEnterSlot>("OnToastEnterSlot", {GameEvent::ToastEnterSlot}),
        engine::On<&BossCube::OnToastExitSlot>("OnToastExitSlot", {GameEvent::ToastExitSlot}),
        engine::On<&BossCube::OnKillPlayer>("OnKillPlayer", {GameEvent::KillPlayer}),
    };
    return table;
}

int BossCube::DirectionIndex(Direction direction) {
    switch (direction) {
    case Direction::RIGHT:
        return 1;
    case Direction::DOWN:
        return 3;
    default:
        return 0;
    }
}

void BossCube::SetActive(const engine::Ref<engine::GameObject>& object, bool on) {
    if (engine::GameObject* live = object.Get())
        live->SetActive(on);
}

void BossCube::SetFace(const std::array<engine::Ref<engine::GameObject>, 4>& faces, int index, bool on) {
    SetActive(faces[static_cast<size_t>(index)], on);
}

void BossCube::SetPhase(int phase) {
    if (attackPhase == phase)
        return;
    attackPhase = phase;
    BossTrace::Phase(kTraceName, phase);
}

void BossCube::Start() {
    playerManager = engine::GameObject::FindObjectOfType<ZuriPlayerManager>();
    if (ZuriPlayerManager* players = playerManager.Get()) {
        if (PlayerZuri* cat = players->playerZuri())
            zuriTF = cat->transform();
        if (PlayerToast* toast = players->playerToast())
            toastTF = toast->transform();
    }
    moveRangeBounds = BoxBounds(moveRange.Get());
    attackRangeBounds = BoxBounds(attackRange.Get());
    isFollowingPlayer = true;
    // The first frame's speed is measured from where the boss starts, not from the origin.
    if (MovingMotion* motion = movingMotion.Get())
        motion->SetLastPos(transform()->position());
    for (const auto& warning : attackRangeVisuals)
        SetActive(warning, false);
    for (const auto& shield : shieldVisuals)
        SetActive(shield, true);
    BossTrace::Phase(kTraceName, attackPhase);
}

engine::Transform* BossCube::ChaseTarget() const {
    if (engine::Transform* slot = toastSlotTF.Get())
        return slot;
    if (engine::Transform* cat = zuriTF.Get())
        if (const PlayerZuri* zuri = cat->gameObject()->GetComponent<PlayerZuri>(); zuri && zuri->IsAssembled)
            return cat;
    return toastTF.Get();
}

void BossCube::Update() {
    if (isFollowingPlayer && attackPhase != 4) {
        if (engine::Transform* target = ChaseTarget()) {
            const Vector3 at = transform()->position();
            const Vector3 goal = target->position();
            Vector3 point = goal;
            const engine::Bounds* box = &moveRangeBounds;
            if (attackPhase != 0) {
                box = &attackRangeBounds;
                const float left = attackRangeBounds.min().x, right = attackRangeBounds.max().x;
                point.x = attackPhase == 1 ? (at.x < goal.x ? left : right) : left;
            }
            const Vector3 delta = point - at;
            const float reach = normalMoveSpeed * engine::Time::deltaTime();
            const float distance = delta.magnitude();
            Vector3 next = distance <= reach || distance == 0 ? point : at + delta * (reach / distance);
            next.x = std::clamp(next.x, box->min().x, box->max().x);
            next.y = std::clamp(next.y, box->min().y, box->max().y);
            transform()->SetPosition(next);
        }
    }
    if (isFollowingPlayer && checkingAttack) {
        Direction start = Direction::None;
        if (attackPhase == 0 && CheckShouldAttack(Direction::DOWN))
            start = Direction::DOWN;
        else if (attackPhase == 1 && CheckShouldAttack(Direction::LEFT))
            start = Direction::LEFT;
        else if (attackPhase == 1 && CheckShouldAttack(Direction::RIGHT))
            start = Direction::RIGHT;
        else if (attackPhase == 3 && CheckShouldAttack(Direction::RIGHT))
            start = Direction::RIGHT;
        if (start != Direction::None)
            GameUtil::Run(AttackAsync(start));
    }
    CheckDamage();
    CheckAttack();
    phys2d::Physics2D::SyncTransforms();
    if (MovingMotion* motion = movingMotion.Get()) {
        const Vector3 now = transform()->position();
        motion->ComputeSpeed(now);
        motion->SetLastPos(now);
    }
}

bool BossCube::CheckShouldAttack(Direction direction) {
    const phys2d::BoxCollider2D* box =
        attackRangeColliders[static_cast<size_t>(DirectionIndex(direction))].Get();
    const bool down = direction == Direction::DOWN;
    const int max = down ? attackDownAccumulateFrameMax : attackHorizonAccumulateFrameMax;
    bool seen = false;
    if (box) {
        std::array<phys2d::Collider2D*, kMaxHits> hits{};
        const int count = phys2d::Physics2D::OverlapBox(Vector2(box->transform()->position()), box->size(), 0,
                                                        engine::LayerMask::Everything(), hits);
        seen = std::any_of(hits.begin(), hits.begin() + count,
                           [](phys2d::Collider2D* hit) { return hit->gameObject()->CompareTag("Player"); });
    }
    if (seen) {
        ++attackAccumulateFrame;
        return attackAccumulateFrame >= max;
    }
    if (down) {
        attackAccumulateFrame = 0;
        return false;
    }
    return attackAccumulateFrame >= attackHorizonAccumulateFrameMax;
}

void BossCube::CheckDamage() {
    if (checkingAttack || isInvincible)
        return;
    Direction face = Direction::None;
    if (attackPhase == 0)
        face = Direction::DOWN;
    else if (attackPhase == 1)
        face = Direction::LEFT;
    else if (attackPhase == 3)
        face = Direction::RIGHT;
    if (face == Direction::None)
        return;
    const engine::GameObject* shield = shieldVisuals[static_cast<size_t>(DirectionIndex(face))].Get();
    if (shield && shield->activeSelf())
        return;
    const phys2d::BoxCollider2D* box = damageCheckRange.Get();
    if (!box)
        return;
    std::array<phys2d::Collider2D*, kMaxHits> hits{};
    const int count = phys2d::Physics2D::OverlapBox(Vector2(box->transform()->position()), box->size(), 0,
                                                    engine::LayerMask::Everything(), hits);
    const Vector3 at = transform()->position();
    for (int i = 0; i < count; ++i) {
        engine::GameObject* object = hits[i]->gameObject();
        if (!object->CompareTag("Player"))
            continue;
        const ToastController* controller = object->GetComponent<ToastController>();
        if (!controller || !controller->State.IsCollidingWithAnything())
            continue;
        const Vector3 p = object->transform()->position();
        const Vector2 speed = controller->WorldSpeed();
        bool straight = false;
        if (face == Direction::LEFT)
            straight = p.x < at.x && std::abs(speed.y) <= kStraightSpeed;
        else if (face == Direction::RIGHT)
            straight = p.x > at.x && std::abs(speed.y) <= kStraightSpeed;
        else
            straight = p.y < at.y && std::abs(speed.x) <= kStraightSpeed;
        if (straight) {
            GameUtil::Run(DamageAsync(face));
            return;
        }
    }
}

void BossCube::CheckAttack() {
    if (attackDirection == Direction::None)
        return;
    const Vector3 now = transform()->position();
    if (const phys2d::BoxCollider2D* box = attackCheckRange.Get()) {
        std::array<phys2d::RaycastHit2D, kMaxHits> hits{};
        const int count = phys2d::Physics2D::BoxCast(
            Vector2(lastAttackPos), box->size(), 0, Vector2(Unit(attackDirection)),
            (now - lastAttackPos).magnitude(), engine::LayerMask::Everything(), hits);
        for (int i = 0; i < count; ++i) {
            engine::GameObject* object = hits[i].collider->gameObject();
            if (!object->CompareTag("Player"))
                continue;
            if (PlayerToast* toast = object->GetComponent<PlayerToast>()) {
                toast->Kill();
            } else if (PlayerZuri* cat = object->GetComponent<PlayerZuri>()) {
                cat->Kill();
            } else if (BossCubeToaster* toaster = toasterManager.Get()) {
                // The toaster's own Player-tagged body: smashed, and the toast in it with it. One
                // smash per sweep, however many of its colliders the cast met.
                if (!toaster->toasterTF || !toaster->toasterTF->gameObject()->activeSelf())
                    continue;
                if (toastSlotTF) {
                    PlayerToast* held = toaster->ReleaseHeldToast();
                    if (ZuriPlayerManager* players = playerManager.Get(); !held && players)
                        held = players->playerToast();
                    if (held)
                        held->Kill();
                    toaster->Destroy();
                } else {
                    toaster->Destroy();
                    toaster->RespawnAsync();
                }
            }
        }
    }
    lastAttackPos = now;
}

void BossCube::AttackDown() {
    GameUtil::Run(AttackAsync(Direction::DOWN));
}

engine::Task<void> BossCube::AttackAsync(Direction direction) {
    isFollowingPlayer = false;
    checkingAttack = false;
    const int i = DirectionIndex(direction);
    if (Vibrator* shake = vibrator.Get())
        shake->Shake();
    SetFace(attackRangeVisuals, i, true);
    SetActive(angryFace, true);
    SetFace(shieldVisuals, i, false);
    const Vector3 orgPos = transform()->position();
    const Vector3 anticipationPos = orgPos - Unit(direction) * anticipationDist;
    const engine::CancellationToken token = GameUtil::GetToken(this, ATTACK_TASK);
    co_await TweenExtSystem::GetUnitTask(
        TweenExt::setTweenId(
            TweenExt::TweenPos(transform(), anticipationPos, anticipationTime).SetEase(anticipationEase),
            POS_TWEEN),
        token);

    lastAttackPos = transform()->position();
    attackDirection = direction;
    Vector3 end = orgPos;
    if (direction == Direction::LEFT)
        end.x = attackRangeBounds.min().x;
    else if (direction == Direction::RIGHT)
        end.x = attackRangeBounds.max().x;
    else
        end.y = attackRangeBounds.min().y;
    if (Vibrator* shake = vibrator.Get())
        shake->Cancel();
    const float duration = (end - anticipationPos).magnitude() / attackSpeed;
    co_await TweenExtSystem::GetUnitTask(
        TweenExt::setTweenId(TweenExt::TweenPos(transform(), end, duration).SetEase(attackEase), POS_TWEEN),
        token);

    attackDirection = Direction::None;
    ScreenShake::HeavyShake();
    SetFace(attackRangeVisuals, i, false);
    SetActive(angryFace, false);
    SetActive(mulfunctionFace, true);
    co_await GameUtil::TaskDelay(recoverDelay, token);
    if (attackPhase == 0)
        co_await TweenExtSystem::GetUnitTask(
            TweenExt::setTweenId(TweenExt::TweenPos(transform(), orgPos, recoverTime)
                                     .SetOvershoot(recoverOvershoot)
                                     .SetEase(recoverEase),
                                 POS_TWEEN),
            token);
    isFollowingPlayer = true;
    co_await GameUtil::TaskDelay(attackImmuteTime, token);
    SetActive(mulfunctionFace, false);
    SetFace(shieldVisuals, i, true);
    checkingAttack = true;
    attackAccumulateFrame = 0;
}

engine::Task<void> BossCube::DamageAsync(Direction damageDirection) {
    BossTrace::Hit(kTraceName, FaceName(damageDirection));
    GameUtil::CancelToken(this, ATTACK_TASK);
    POS_TWEEN.Cancel();
    isFollowingPlayer = false;
    isInvincible = true;
    checkingAttack = false;
    attackAccumulateFrame = 0;
    attackDirection = Direction::None;
    SetActive(mulfunctionFace, true);
    SetActive(angryFace, false);
    const int i = DirectionIndex(damageDirection);
    SetFace(weaknessVisuals, i, false);
    SetFace(shieldVisuals, i, false);
    SetFace(attackRangeVisuals, i, false);
    if (damageDirection == Direction::DOWN)
        SetPhase(1);
    else if (damageDirection == Direction::LEFT && attackPhase == 1)
        SetPhase(3);
    else if (attackPhase == 3)
        SetPhase(4);
    if (Flicker* flicker = damageFlicker.Get())
        flicker->Blink();
    ScreenShake::HeavyShake();
    if (attackPhase == 4)
        co_return;
    const engine::CancellationToken token = GameUtil::GetToken(this, DAMAGE_TASK);
    co_await GameUtil::TaskDelay(damageRecoverTime, token);
    if (Flicker* flicker = damageFlicker.Get())
        flicker->Reset();
    SetActive(mulfunctionFace, false);
    isFollowingPlayer = true;
    isInvincible = false;
    checkingAttack = true;
    if (attackPhase == 1)
        if (BossCubeToaster* toaster = toasterManager.Get())
            toaster->Spawn();
}

void BossCube::OnToastEnterSlot(engine::GameObject* slotGO) {
    toastSlotTF = slotGO ? slotGO->transform() : nullptr;
}

void BossCube::OnToastExitSlot() {
    toastSlotTF = nullptr;
}

void BossCube::OnKillPlayer() {
    // One sweep may kill the cat and the toast in one frame: a second reload would meet the first
    // one's new scene.
    if (reloadPending)
        return;
    reloadPending = true;
    // Unscaled: a hit stop held by the kill (the arbiter stops at a death) must not hold the reload.
    TweenExt::After(this, kReloadDelay, [] { GameUtil::ReloadScene(); }).SetIgnoreTimeScale();
}
