/*
 * Runs a boss fight whose attackPhase goes from 0 to 2, with 3 for beaten. Update moves the body,
 * then polls for a player to attack, a weak spot being hit, a dash striking someone and a manual
 * eject; the first two polls start the coroutines that play out attacks and damage. Polls and
 * coroutines share flags such as checkingPlayer, isInvincible and weaknessUpActive, and damage
 * sequences cancel the attack's token before taking their own. Start caches the bounds the
 * movement needs, and Update does nothing until Activate has run. Upper hits advance the phase;
 * lower hits by a toast expose the upper spot.
 */
#include "game/bosses/BossJellyFish.h"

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
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/TweenEngine.h"
#include "game/bosses/BossTrace.h"
#include "game/characters/KittyController.h"
#include "game/characters/PlayerToast.h"
#include "game/characters/PlayerZuri.h"
#include "game/characters/ZuriInputManager.h"
#include "game/characters/ZuriPlayerManager.h"
#include "game/characters/abilities/KittyCharacterSpeedlaunch.h"
#include "game/characters/abilities/ToastCharacterSpeedlaunch.h"
#include "game/characters/presentation/ScreenShake.h"
#include "game/characters/presentation/ToastPlayerAnimation.h"
#include "game/services/SlowMotion.h"
#include "game/services/VeskSFXUtil.h"
#include "game/services/ZuriSFX.h"
#include "tween/TweenExt.h"
#include "tween/TweenExtSystem.h"

#include <algorithm>
#include <array>
#include <cmath>

using engine::Vector2;
using engine::Vector3;
namespace phys2d = engine::phys2d;

namespace {

// Size of the hit buffers below. Queries made with the Everything mask put non-player colliders
// into the same slots, so crowded check boxes need room for those too.
constexpr int kMaxHits = 16;

// With a centre y of 3 and an extent y of 2, Top gives 5 and Bottom gives 1. They turn the cached
// bounds into heights for the dash's end and the phase 2 bobbing.
float Top(const engine::Bounds& box) {
    return box.center.y + box.extents.y;
}

float Bottom(const engine::Bounds& box) {
    return box.center.y - box.extents.y;
}

engine::LayerMask PlayerLayers() {
    return engine::LayerMask::Of(phys2d::PhysicsLayers::Player);
}

// The check box at its transform's place with its size, angle 0.
int Overlap(const phys2d::BoxCollider2D* box, engine::LayerMask mask, std::span<phys2d::Collider2D*> hits) {
    // A check box left unassigned counts as zero hits, so callers can loop over the result without
    // testing the box first.
    if (!box)
        return 0;
    return phys2d::Physics2D::OverlapBox(Vector2(box->transform()->position()), box->size(), 0, mask, hits);
}

} // namespace

// The table is empty, so this class handles no events through it. It is static because a reference
// to it is returned.
const engine::ListenerTable& BossJellyFish::Listeners() const {
    static const engine::ListenerTable table{};
    return table;
}

// The tag covers both the cat and the toast; callers that must tell them apart look for the
// PlayerToast or PlayerZuri component afterwards. A null object is simply not a player.
bool BossJellyFish::IsPlayer(const engine::GameObject* object) {
    return object && object->CompareTag("Player");
}

// Maps a text key to the matching float field, so that a value can be set by name. The result is a
// pointer to member and still needs a boss object to be applied to. Nothing is range-checked here;
// ValidateTunables does that for four of the fields when Start runs.
float BossJellyFish::*BossJellyFish::Tunable(std::string_view name) {
    using B = BossJellyFish;
    // clang-format off
    static const std::pair<const char*, float B::*> table[] = {
        {"introTweenTime", &B::introTweenTime}, {"faceScrollTime", &B::faceScrollTime},
        {"faceTweenTime", &B::faceTweenTime}, {"faceOvershoot", &B::faceOvershoot},
        {"showWeaknessFrameTime", &B::showWeaknessFrameTime}, {"showWeaknessCoreTime", &B::showWeaknessCoreTime},
        {"hideWeaknessFrameTime", &B::hideWeaknessFrameTime}, {"weaknessUpTweenTime", &B::weaknessUpTweenTime},
        {"paddleStretchZ", &B::paddleStretchZ}, {"normalMoveSpeed", &B::normalMoveSpeed},
        {"damageRecoverTime", &B::damageRecoverTime}, {"damageMoveDownAmount", &B::damageMoveDownAmount},
        {"vulnerableTime", &B::vulnerableTime}, {"attackRecoverTime", &B::attackRecoverTime},
        {"phase3MoveTime", &B::phase3MoveTime}, {"paddleOpenTime", &B::paddleOpenTime},
        {"paddleOpenOvershoot", &B::paddleOpenOvershoot},
        {"paddleHorizonAttackDetectDelay", &B::paddleHorizonAttackDetectDelay},
        {"paddleHorizonAttackDelay", &B::paddleHorizonAttackDelay},
        {"paddleHorizonAttackTime", &B::paddleHorizonAttackTime},
        {"paddleHorizonAttackOvershoot", &B::paddleHorizonAttackOvershoot},
        {"paddleHorizonRecoverDelay", &B::paddleHorizonRecoverDelay},
        {"paddleHorizonRecoverTime", &B::paddleHorizonRecoverTime},
        {"attackAccumulateTimeMax", &B::attackAccumulateTimeMax}, {"anticipationDist", &B::anticipationDist},
        {"anticipationTime", &B::anticipationTime}, {"vAttackSpeed", &B::vAttackSpeed},
        {"vAttackRecoverDelay", &B::vAttackRecoverDelay}, {"vAttackRecoverTime", &B::vAttackRecoverTime},
        {"vAttackImmuteTime", &B::vAttackImmuteTime}, {"paddleDashDownDuration", &B::paddleDashDownDuration},
        {"paddleDashRecoverDuration", &B::paddleDashRecoverDuration},
        {"paddleDashRecoverDelay", &B::paddleDashRecoverDelay},
        {"phase2PosCalibrateDuration", &B::phase2PosCalibrateDuration},
        {"phase3PosCalibrateDuration", &B::phase3PosCalibrateDuration},
        {"phase3TransitionTime", &B::phase3TransitionTime}, {"paddleDisassembleTime", &B::paddleDisassembleTime},
        {"assembleDelay", &B::assembleDelay}, {"assembleAnticipateTime", &B::assembleAnticipateTime},
        {"assembleTime", &B::assembleTime}, {"phase3AttackEndCd", &B::phase3AttackEndCd},
        {"ejectToastForce", &B::ejectToastForce}, {"horizonAttackToastForce", &B::horizonAttackToastForce},
    };
    // clang-format on
    for (const auto& [key, field] : table)
        if (name == key)
            return field;
    // An unknown name gives null, which the caller has to test before using the result.
    return nullptr;
}

// Puts back a usable value where a bad one would break the movement or the timers. The tests are
// written as a negated comparison so that NaN, which fails every comparison, is refused as well.
void BossJellyFish::ValidateTunables() {
    auto refuse = [](const char* field, float& value, float fallback) {
        // Logged before the assignment so that the message still shows the refused value.
        engine::Log::Warning("BossJellyFish: {} {} refused, {} kept", field, value, fallback);
        value = fallback;
    };
    // The dash time is a distance divided by this speed, so zero would give an endless dash and a
    // negative speed a negative time.
    if (!(vAttackSpeed > 0))
        refuse("vAttackSpeed", vAttackSpeed, 40);
    // Zero is allowed here and just holds the body still while it follows. A negative speed would
    // make the step in MoveTowards point away from the target.
    if (!(normalMoveSpeed >= 0))
        refuse("normalMoveSpeed", normalMoveSpeed, 5);
    // This and the next limit are compared with timers that grow by the frame time. At zero or
    // less an attack would start on the first frame that counts.
    if (!(attackAccumulateTimeMax > 0))
        refuse("attackAccumulateTimeMax", attackAccumulateTimeMax, 1);
    if (!(paddleHorizonAttackDetectDelay > 0))
        refuse("paddleHorizonAttackDetectDelay", paddleHorizonAttackDetectDelay, 2);
}

// Turns the range colliders into plain world-space boxes once. They are not refreshed later, so
// moving or resizing a collider after Start has no effect on the boss. A missing collider leaves
// its bounds as they were.
void BossJellyFish::CacheBounds() {
    if (engine::phys3d::BoxCollider* box = moveRange.Get()) {
        const Vector3 size = box->size;
        moveRangeBounds = engine::Bounds(box->transform()->position(), Vector3(size.x, size.y, 1));
    }
    // Only the transform: the box's centre offset is not added here.
    if (engine::phys3d::BoxCollider* box = attackRange.Get()) {
        const Vector3 size = box->size;
        attackRangeBounds = engine::Bounds(box->transform()->position(), Vector3(size.x, size.y, 1));
    }
    if (phys2d::BoxCollider2D* box = phase3MoveRange.Get()) {
        const Vector3 at = box->transform()->position();
        const Vector2 centre = Vector2(at) + box->offset();
        // Unlike the two boxes above, this one adds the collider's offset. Its depth is 1 around
        // the collider's own z, and CheckPlayer tests the body's position against it with
        // Contains, so the body's z has to stay within 0.5 of that.
        phase3MoveRangeBounds =
            engine::Bounds(Vector3(centre.x, centre.y, at.z), Vector3(box->size().x, box->size().y, 1));
    }
}

// Tunables are checked and bounds cached before anything can move the boss. The cat's transform is
// looked up once here; if there is no cat at this point, zuriTF stays unset and Update skips the
// following.
void BossJellyFish::Start() {
    ValidateTunables();
    CacheBounds();
    playerManager = engine::GameObject::FindObjectOfType<ZuriPlayerManager>();
    inputManager = ZuriInputManager::GetInstance();
    if (ZuriPlayerManager* players = playerManager.Get())
        if (PlayerZuri* cat = players->playerZuri())
            zuriTF = cat->transform();
    if (engine::GameObject* sides = collliderLR.Get())
        sides->SetActive(false);
    ResetFace();
}

// Changes the phase and traces it, but only on a real change. The coroutines read attackPhase
// again after their waits, so where this is called within a sequence matters.
void BossJellyFish::SetPhase(int phase) {
    if (attackPhase == phase)
        return;
    attackPhase = phase;
    BossTrace::Phase(kTraceName, phase);
}

void BossJellyFish::Update() {
    if (!isFullyActive)
        return;
    // Sequences that tween the body clear this flag first; otherwise this block and the tween
    // would both write the position each frame.
    if (isFollowingPlayer) {
        if (engine::Transform* cat = zuriTF.Get()) {
            const Vector3 target = cat->position();
            if (attackPhase <= 1) {
                MoveTowards(target, moveRangeBounds);
            } else if (attackPhase == 2) {
                // In phase 2 the cat steers only the sideways movement. The height comes from
                // phase3MoveTargetPosY, which the tween from MovePhase3TargetPos swings up and
                // down.
                MoveTowards(Vector3(target.x, phase3MoveTargetPosY, target.z), phase3MoveRangeBounds);
                // The height is written outright and not approached at normalMoveSpeed, so the
                // body stays exactly on the bobbing curve. Whoever pauses that tween must
                // therefore bring the body back to the same height before following resumes, or it
                // will jump.
                Vector3 at = transform()->position();
                at.y = phase3MoveTargetPosY;
                transform()->SetPosition(at);
            }
        }
    }
    CheckPlayer();
    CheckDamage();
    CheckAttack();
    CheckManualEject();
}

// Moves one frame's step towards the target after clamping its x and y into the box. The z is not
// clamped, so the body also drifts to the target's depth.
void BossJellyFish::MoveTowards(Vector3 target, const engine::Bounds& box) {
    const Vector3 low = box.min(), high = box.max();
    target.x = std::clamp(target.x, low.x, high.x);
    target.y = std::clamp(target.y, low.y, high.y);
    const Vector3 at = transform()->position();
    const Vector3 delta = target - at;
    const float reach = normalMoveSpeed * engine::Time::deltaTime();
    const float distance = delta.magnitude();
    // With speed 5 and a frame of 0.02 s the reach is 0.1; at a distance of 2 the body covers 0.05
    // of the way. A target within reach is taken exactly, which prevents overshoot and also keeps
    // a distance of zero out of the division.
    transform()->SetPosition(distance <= reach ? target : at + delta * (reach / distance));
}

// Decides when to attack. Both attacks clear checkingPlayer when they begin and set it again at
// their end, which keeps a second one from starting meanwhile.
void BossJellyFish::CheckPlayer() {
    if (!checkingPlayer || isInvincible)
        return;
    const float dt = engine::Time::deltaTime();
    // In phase 0 the attack comes on a plain timer, wherever the player is. The time spent
    // attacking is not counted because checkingPlayer is false then.
    if (attackPhase == 0) {
        paddleHorizonAttackDetectTime += dt;
        if (paddleHorizonAttackDetectTime >= paddleHorizonAttackDetectDelay) {
            paddleHorizonAttackDetectTime = 0;
            GameUtil::Run(PaddleHorizonAttackAsync());
        }
        return;
    }
    phys2d::BoxCollider2D* box = nullptr;
    // Phase 2 looks for a player only while the body is inside its movement box, so no dash begins
    // while it is still on its way there.
    if (attackPhase == 1)
        box = attackDown1Range.Get();
    else if (attackPhase == 2 && phase3MoveRangeBounds.Contains(transform()->position()))
        box = attackDown2Range.Get();
    if (!box)
        return;
    std::array<phys2d::Collider2D*, kMaxHits> hits{};
    const int count = Overlap(box, engine::LayerMask::Everything(), hits);
    const bool seen = std::any_of(hits.begin(), hits.begin() + count,
                                  [](phys2d::Collider2D* hit) { return IsPlayer(hit->gameObject()); });
    if (!seen)
        return;
    // The time adds up only on frames with a player in the box and is not cleared when the player
    // leaves. With a limit of 1 s, 0.4 s inside, a break, and another 0.6 s inside start the dash.
    attackAccumulateTime += dt;
    if (attackAccumulateTime >= attackAccumulateTimeMax) {
        attackAccumulateTime = 0;
        GameUtil::Run(PaddleVerticalAttackAsync());
    }
}

// Looks for players touching an exposed weak spot and starts the matching damage sequence, at most
// one per frame. isInvincible is not tested here: it holds back attacks, while the weakness flags
// alone decide whether a hit counts.
void BossJellyFish::CheckDamage() {
    std::array<phys2d::Collider2D*, kMaxHits> hits{};
    // The upper spot takes precedence: while it is exposed the lower one is not tested at all. Any
    // player counts here, cat or toast.
    if (weaknessUpActive) {
        const int count = Overlap(damageUpCheckRange.Get(), PlayerLayers(), hits);
        for (int i = 0; i < count; ++i) {
            if (IsPlayer(hits[i]->gameObject())) {
                GameUtil::Run(DamageUpAsync());
                return;
            }
        }
        return;
    }
    if (!weaknessDownActive)
        return;
    const int count = Overlap(damageDownCheckRange.Get(), PlayerLayers(), hits);
    for (int i = 0; i < count; ++i) {
        engine::GameObject* object = hits[i]->gameObject();
        if (!IsPlayer(object))
            continue;
        // Only a toast can damage the lower spot, since it is the toast that gets put inside the
        // boss. A cat in the box is passed over and the search goes on.
        PlayerToast* toast = object->GetComponent<PlayerToast>();
        if (!toast)
            continue;
        // The same hit leads to different sequences: in phase 2 the paddles come off, in phase 1
        // they open. In other phases it has no effect.
        if (attackPhase == 2) {
            GameUtil::Run(DisassembleAsync(toast));
            return;
        }
        if (attackPhase == 1) {
            GameUtil::Run(DamageDownAsync(toast));
            return;
        }
    }
}

// Kills players struck during the downward dash. It sweeps the box from last frame's position to
// the present one, so a fast body cannot skip over someone: at 40 units per second and a 0.02 s
// frame it covers 0.8 units between checks.
void BossJellyFish::CheckAttack() {
    if (!attacking)
        return;
    phys2d::BoxCollider2D* box = attackCheckRange.Get();
    const Vector3 now = transform()->position();
    if (box) {
        std::array<phys2d::RaycastHit2D, kMaxHits> hits{};
        const float distance = (now - lastAttackPos).magnitude();
        // The direction is fixed to straight down, and only the length comes from the real
        // movement. This fits the dash, whose start and end share the same x and z.
        const int count = phys2d::Physics2D::BoxCast(Vector2(lastAttackPos), box->size(), 0, Vector2(0, -1),
                                                     distance, engine::LayerMask::Everything(), hits);
        for (int i = 0; i < count; ++i) {
            engine::GameObject* object = hits[i].collider->gameObject();
            if (!IsPlayer(object))
                continue;
            // The loop goes on after a kill, so two players under the body are both struck in the
            // same sweep.
            if (PlayerToast* toast = object->GetComponent<PlayerToast>())
                toast->Kill();
            else if (PlayerZuri* cat = object->GetComponent<PlayerZuri>())
                cat->Kill();
        }
    }
    // Updated even when there is no check box, so the next sweep starts where this one ended.
    lastAttackPos = now;
}

// Lets the player leave the boss early by pressing the disassemble button. The damage sequence
// keeps running its wait; because EjectToast clears injectedToast, neither another press nor the
// end of that sequence ejects the toast again.
void BossJellyFish::CheckManualEject() {
    if (!isToastInside)
        return;
    ZuriInputManager* input = inputManager.Get();
    PlayerToast* toast = injectedToast.Get();
    if (!input || !toast || !input->IsDisassembleButtonDown())
        return;
    EjectToast(toast);
    HideWeaknessUp();
    CancelCore();
}

// Phase 0 attack: the paddles wind up, then slam together and fling nearby players sideways
// without killing them. checkingPlayer comes back only after the attack time and both recovery
// delays, and the detect timer then has to fill up again before the next slam.
engine::Task<void> BossJellyFish::PaddleHorizonAttackAsync() {
    checkingPlayer = false;
    ShakeCore();
    Sfx(sfxAttackChagre);
    const engine::CancellationToken token = GameUtil::GetToken(this, ATTACK_TWEEN_ID);
    // The anchor's local position is given to the hinge as it is, so hinge and anchor must sit in
    // the same parent space. The other paddle tweens that use local positions rely on this too.
    if (engine::Transform* hinge = paddleJointL.Get(); hinge && paddleClampedAnchorL)
        TweenExt::TweenLocalPos(hinge, paddleClampedAnchorL->localPosition(), paddleHorizonAttackDelay)
            .SetEase(paddleClampEase);
    if (engine::Transform* hinge = paddleJointR.Get(); hinge && paddleClampedAnchorR)
        TweenExt::TweenLocalPos(hinge, paddleClampedAnchorR->localPosition(), paddleHorizonAttackDelay)
            .SetEase(paddleClampEase);
    TweenFace(unactiveFace);
    co_await GameUtil::TaskDelay(paddleHorizonAttackDelay, token);

    Sfx(sfxAttackChagreStop);
    Sfx(sfxAttack1);
    // Players are looked up once, at the moment the slam starts. Someone who enters the range
    // while the paddles are still closing is not pushed.
    std::array<phys2d::Collider2D*, kMaxHits> hits{};
    const int count = Overlap(attackHorizonRange.Get(), PlayerLayers(), hits);
    const float bodyX = transform()->position().x;
    for (int i = 0; i < count; ++i) {
        engine::GameObject* object = hits[i]->gameObject();
        if (!IsPlayer(object))
            continue;
        // Players are pushed away from the body's centre. With the body at x 4, a player at 6 goes
        // right; one at exactly 4 goes left, as the comparison is strict.
        const Vector3 side = object->transform()->position().x > bodyX ? Vector3::right() : Vector3::left();
        if (PlayerZuri* cat = object->GetComponent<PlayerZuri>()) {
            if (auto* launch = cat->FindAbility<KittyCharacterSpeedlaunch>())
                launch->EnterSpeedLaunch(side);
            if (KittyController* controller = cat->kittyController())
                controller->SetForce(Vector2(side * horizonAttackToastForce));
        } else if (PlayerToast* toast = object->GetComponent<PlayerToast>()) {
            if (auto* launch = toast->FindAbility<ToastCharacterSpeedlaunch>())
                launch->Launch(Vector2(side * horizonAttackToastForce), nullptr);
        }
    }
    if (engine::Transform* hinge = paddleJointL.Get(); hinge && paddleCloseAnchorL)
        TweenExt::TweenLocalPos(hinge, paddleCloseAnchorL->localPosition(), paddleHorizonAttackTime)
            .SetEase(paddleHorizonAttackEase)
            .SetOvershoot(paddleHorizonAttackOvershoot);
    if (engine::Transform* hinge = paddleJointR.Get(); hinge && paddleCloseAnchorR)
        TweenExt::TweenLocalPos(hinge, paddleCloseAnchorR->localPosition(), paddleHorizonAttackTime)
            .SetEase(paddleHorizonAttackEase)
            .SetOvershoot(paddleHorizonAttackOvershoot);
    TweenStretchPaddleL();
    TweenStretchPaddleR();
    TweenFace(activeFace);
    co_await GameUtil::TaskDelay(paddleHorizonAttackTime, token);
    CancelCore();
    co_await GameUtil::TaskDelay(paddleHorizonRecoverDelay, token);
    co_await GameUtil::TaskDelay(paddleHorizonRecoverTime, token);
    checkingPlayer = true;
}

// Attack of phases 1 and 2: expose the lower weak spot, rise a little, dash to the bottom of the
// attack range, then return. The lower spot stays open through the dash and a short while after
// it, which is the player's chance to strike back.
engine::Task<void> BossJellyFish::PaddleVerticalAttackAsync() {
    // Cancelling before getting a token ends what still waits on the old one and gives this attack
    // a token of its own.
    GameUtil::CancelToken(this, ATTACK_TWEEN_ID);
    const engine::CancellationToken token = GameUtil::GetToken(this, ATTACK_TWEEN_ID);
    checkingPlayer = false;
    isFollowingPlayer = false;
    paddleHorizonAttackDetectTime = 0;
    // Pausing the bobbing freezes phase3MoveTargetPosY at the height the body has now. The body
    // returns to orgPos before the tween resumes, so Update continues from the same height.
    phase3MoveTween.Pause();
    // Taken after following has been switched off, so this stays the body's true resting place
    // until the rise begins.
    const Vector3 orgPos = transform()->position();
    const Vector3 anticipationPos = orgPos + Vector3::up() * anticipationDist;
    co_await ShowWeaknessDown();
    // ShowWeaknessDown waits on the object's own token and not on this attack's, so it finishes
    // even when the attack was cancelled meanwhile. Without this test a cancelled attack would go
    // on to its dash.
    if (token.IsCancellationRequested())
        co_return;

    ShakeCore();
    ScrollingFace();
    Sfx(sfxAttackChagre);
    if (engine::GameObject* sides = collliderLR.Get())
        sides->SetActive(false);
    if (engine::GameObject* mark = (attackPhase == 1 ? attackRangeDown1Visual : attackRangeDown2Visual).Get())
        mark->SetActive(true);
    co_await TweenExtSystem::GetUnitTask(
        TweenExt::setTweenId(
            TweenExt::TweenPos(transform(), anticipationPos, anticipationTime).SetEase(vAnticipationEase),
            POS_TWEEN),
        token);

    // The sweep's start must be set before attacking is raised; otherwise the first CheckAttack
    // would sweep from wherever the previous dash ended.
    lastAttackPos = transform()->position();
    attacking = true;
    CancelCore();
    Sfx(sfxMove);
    if (attackPhase == 1) {
        if (engine::Transform* hinge = paddleJointL.Get(); hinge && paddleDashDownAnchorL)
            TweenExt::TweenAngleLocal(hinge, paddleDashDownAnchorL->localEulerAngles(),
                                      paddleDashDownDuration)
                .SetEase(engine::Easing::InCubic);
        if (engine::Transform* hinge = paddleJointR.Get(); hinge && paddleDashDownAnchorR)
            TweenExt::TweenAngleLocal(hinge, paddleDashDownAnchorR->localEulerAngles(),
                                      paddleDashDownDuration)
                .SetEase(engine::Easing::InCubic);
    }
    // The dash keeps x and z and ends at the lower edge of the attack range. Its time is measured
    // from the raised position: from y 12 down to -8 at speed 40 takes 20 / 40 = 0.5 s.
    const Vector3 dashEnd(orgPos.x, Bottom(attackRangeBounds), orgPos.z);
    const float dashTime = (dashEnd - anticipationPos).magnitude() / vAttackSpeed;
    co_await TweenExtSystem::GetUnitTask(
        TweenExt::setTweenId(TweenExt::TweenPos(transform(), dashEnd, dashTime).SetEase(vAttackEase),
                             POS_TWEEN),
        token);

    ScreenShake::HeavyShake();
    TweenFace(freezeFace);
    Sfx(sfxMoveStop);
    Sfx(sfxAttackChagreStop);
    Sfx(sfxAttack2);
    // Both markers are switched off whatever the phase, so none is left showing.
    if (engine::GameObject* mark = attackRangeDown1Visual.Get())
        mark->SetActive(false);
    if (engine::GameObject* mark = attackRangeDown2Visual.Get())
        mark->SetActive(false);
    // Cleared before the return trip, so the rising body does not kill on its way back.
    attacking = false;
    co_await GameUtil::TaskDelay(vAttackRecoverDelay, token);

    if (attackPhase == 1) {
        if (engine::Transform* hinge = paddleJointL.Get(); hinge && paddleOpenAnchorL)
            TweenExt::TweenAngleLocal(hinge, paddleOpenAnchorL->localEulerAngles(), paddleDashRecoverDuration)
                .SetEase(engine::Easing::OutExpo)
                .SetDelay(paddleDashRecoverDelay);
        if (engine::Transform* hinge = paddleJointR.Get(); hinge && paddleOpenAnchorR)
            TweenExt::TweenAngleLocal(hinge, paddleOpenAnchorR->localEulerAngles(), paddleDashRecoverDuration)
                .SetEase(engine::Easing::OutExpo)
                .SetDelay(paddleDashRecoverDelay)
                .SetOnComplete([sides = collliderLR] {
                    // The side colliders come back only when the right paddle has swung open
                    // again. The callback holds its own reference and tests it, because the object
                    // may be gone by then.
                    if (engine::GameObject* object = sides.Get())
                        object->SetActive(true);
                });
    }
    co_await TweenExtSystem::GetUnitTask(
        TweenExt::setTweenId(
            TweenExt::TweenPos(transform(), orgPos, vAttackRecoverTime).SetEase(engine::Easing::InOutBack),
            POS_TWEEN),
        token);
    // Phase 1 also moves to a fixed anchor before it follows the cat again. Phase 2 needs no such
    // step, as its height is already the frozen bobbing height.
    if (attackPhase == 1 && phase2AttackEndRecoverAnchor)
        co_await TweenExtSystem::GetUnitTask(
            TweenExt::setTweenId(TweenExt::TweenPos(transform(), phase2AttackEndRecoverAnchor->position(),
                                                    phase2PosCalibrateDuration)
                                     .SetEase(engine::Easing::InOutSine),
                                 POS_TWEEN),
            token);
    isFollowingPlayer = true;
    phase3MoveTween.Resume();
    // The weak spot stays open for this long after the body is back, and only then closes.
    co_await GameUtil::TaskDelay(vAttackImmuteTime, token);
    HideWeaknessDown();
    TweenFace(activeFace);
    co_await GameUtil::TaskDelay(attackRecoverTime, token);
    checkingPlayer = true;
}

// Phase 1 answer to a toast hitting the lower spot: the boss stops, opens its paddles, takes the
// toast in and shows the upper spot for vulnerableTime. If nobody hits that in time, the toast is
// thrown out and the fight goes on in the same phase.
engine::Task<void> BossJellyFish::DamageDownAsync(engine::Ref<PlayerToast> toast) {
    BossTrace::Hit(kTraceName, "DOWN");
    GameUtil::CancelToken(this, ATTACK_TWEEN_ID);
    GameUtil::CancelToken(this, DAMAGE_TWEEN_ID);
    // The dash tween is cancelled by its own handle as well as through the token, so the body
    // stops where it was hit.
    POS_TWEEN.Cancel();
    const engine::CancellationToken token = GameUtil::GetToken(this, DAMAGE_TWEEN_ID);
    checkingPlayer = false;
    attacking = false;
    // Only CheckPlayer reads this flag, so the boss starts no attack while it is stunned but its
    // upper spot can still be hit.
    isInvincible = true;
    isFollowingPlayer = false;
    paddleHorizonAttackDetectTime = 0;
    if (engine::GameObject* mark = attackRangeDown1Visual.Get())
        mark->SetActive(false);
    if (engine::GameObject* mark = attackRangeDown2Visual.Get())
        mark->SetActive(false);
    WeaknessDownBeingHit();
    if (engine::GameObject* sides = collliderLR.Get())
        sides->SetActive(true);
    ShakeCore();
    ScreenShake::MediumShake();
    TweenFace(freezeFace);
    Sfx(sfxAttackChagreStop);
    Sfx(sfxMoveStop);
    Sfx(sfxWeakness1);
    Sfx(sfxWeakness1b);
    OpenPaddles();
    if (PlayerToast* hit = toast.Get())
        InjectToast(hit);
    co_await ShowWeaknessUp();
    // ShowWeaknessUp waits on a separate token, so cancelling this damage sequence has to be
    // checked by hand once it returns.
    if (token.IsCancellationRequested())
        co_return;

    // Raised only after the upper spot is fully out. CheckManualEject needs this flag and a toast
    // in injectedToast.
    isToastInside = true;
    CancelCore();
    SetFlickerColor(mulfunctionColor);
    if (Flicker* flicker = mulfunctionFlicker.Get())
        flicker->Blink();
    co_await GameUtil::TaskDelay(vulnerableTime, token);

    HideWeaknessDown();
    HideWeaknessUp();
    CancelCore();
    if (Flicker* flicker = mulfunctionFlicker.Get())
        flicker->Reset();
    isInvincible = false;
    isFollowingPlayer = true;
    isToastInside = false;
    // The toast may already be out through a manual eject; injectedToast is then null and nothing
    // happens.
    if (PlayerToast* inside = injectedToast.Get())
        EjectToast(inside);
    if (attackPhase == 1 && phase2AttackEndRecoverAnchor)
        co_await TweenExtSystem::GetUnitTask(
            TweenExt::setTweenId(TweenExt::TweenPos(transform(), phase2AttackEndRecoverAnchor->position(),
                                                    phase2PosCalibrateDuration)
                                     .SetEase(engine::Easing::InOutSine),
                                 POS_TWEEN),
            token);
    co_await GameUtil::TaskDelay(attackRecoverTime, token);
    checkingPlayer = true;
}

// A hit on the upper spot, the step that moves the fight on: phase 0 goes to 1, phase 1 to 2, and
// phase 2 to 3, which ends it. attackPhase keeps its old value through the hit stop, so the
// branches below still see the phase in which the hit landed.
engine::Task<void> BossJellyFish::DamageUpAsync() {
    BossTrace::Hit(kTraceName, "UP");
    GameUtil::CancelToken(this, ATTACK_TWEEN_ID);
    GameUtil::CancelToken(this, DAMAGE_TWEEN_ID);
    const engine::CancellationToken token = GameUtil::GetToken(this, DAMAGE_TWEEN_ID);
    Sfx(sfxAttackChagreStop);
    Sfx(sfxMoveStop);
    Sfx(sfxWeakness2);
    isFollowingPlayer = false;
    isInvincible = true;
    // Lowers weaknessUpActive at once, so the player still standing in the check box does not
    // start this sequence again on the next frame.
    HideWeaknessUp();
    SetFlickerColor(damageColor);
    if (Flicker* flicker = damageFlicker.Get())
        flicker->Blink();
    ShakeCore();
    ScreenShake::HeavyShake();
    if (Flicker* flicker = mulfunctionFlicker.Get())
        flicker->Reset();
    TweenFace(hurtFace);
    // The paddles are closed in phase 0 and this first hit opens them.
    if (attackPhase == 0) {
        OpenPaddles();
        if (engine::GameObject* sides = collliderLR.Get())
            sides->SetActive(true);
    }
    if (PlayerToast* inside = injectedToast.Get())
        EjectToast(inside);
    // A relative move that goes down and comes back, so the body ends at the height it started
    // from.
    TweenExt::setTweenId(
        TweenExt::TweenPosByY(transform(), -damageMoveDownAmount, kBobTime).SetLoopPingPong(1), POS_TWEEN);
    SlowMotion::TimePause(kHitStopSeconds);
    co_await GameUtil::TaskDelay(kHitStopWait, token);

    if (attackPhase == 1) {
        if (engine::GameObject* paddles = phase1Paddles.Get())
            paddles->SetActive(false);
    } else if (attackPhase == 2) {
        // Phase 3 matches no branch in Update, CheckPlayer or the lower half of CheckDamage, so
        // neither following nor attacks go on. The ending event is sent after the paddles and
        // listed objects are off, and the early return skips the recovery.
        SetPhase(3);
        SetEnabled(false);
        if (engine::GameObject* paddles = phase2Paddles.Get())
            paddles->SetActive(false);
        for (const engine::Ref<engine::GameObject>& object : disableOnEnding)
            if (engine::GameObject* off = object.Get())
                off->SetActive(false);
        BossTrace::Ending(kTraceName);
        GameUtil::Dispatch(this, GameEvent::BossEndingStart);
        co_return;
    }
    co_await GameUtil::TaskDelay(damageRecoverTime, token);

    if (Flicker* flicker = damageFlicker.Get())
        flicker->Reset();
    CancelCore();
    TweenFace(activeFace);
    isInvincible = false;
    checkingPlayer = true;
    isFollowingPlayer = true;
    // The new phase starts only after the recovery wait, together with its paddles being shown.
    if (attackPhase == 0) {
        SetPhase(1);
        if (engine::GameObject* paddles = phase1Paddles.Get())
            paddles->SetActive(true);
        co_return;
    }
    if (attackPhase == 1) {
        // Phase 2 starts with the bobbing at the top of its box, so the body is brought to that
        // height first. The transition wait should be no shorter than this tween if the body is to
        // arrive before the phase changes.
        TweenExt::TweenPosY(transform(), Top(phase3MoveRangeBounds), phase3PosCalibrateDuration)
            .SetEase(engine::Easing::InOutSine);
        ShakeCore();
        co_await GameUtil::TaskDelay(phase3TransitionTime, token);
        CancelCore();
        SetPhase(2);
        checkingPlayer = true;
        if (engine::GameObject* paddles = phase2Paddles.Get())
            paddles->SetActive(true);
        // Resets the bobbing height to the top. No wait stands between SetPhase(2) and this call,
        // so Update does not place the body at an outdated height; keep it that way.
        MovePhase3TargetPos();
    }
}

// Phase 2 answer to a toast hitting the lower spot: the paddles detach and slide to the walls
// while the body rises with the toast inside, then everything is put together again. The upper
// spot can be hit in between, which cancels this sequence and ends the fight.
engine::Task<void> BossJellyFish::DisassembleAsync(engine::Ref<PlayerToast> toast) {
    BossTrace::Hit(kTraceName, "DOWN");
    GameUtil::CancelToken(this, ATTACK_TWEEN_ID);
    GameUtil::CancelToken(this, DAMAGE_TWEEN_ID);
    POS_TWEEN.Cancel();
    const engine::CancellationToken token = GameUtil::GetToken(this, DAMAGE_TWEEN_ID);
    engine::Transform* hingeL = paddleJointL.Get();
    engine::Transform* hingeR = paddleJointR.Get();
    // The parents are noted before the hinges are detached, as they are needed for putting the
    // paddles back. They are held as references because several waits lie in between.
    engine::Ref<engine::Transform> parentL = hingeL ? hingeL->parent() : nullptr;
    engine::Ref<engine::Transform> parentR = hingeR ? hingeR->parent() : nullptr;

    // How far the body rises: the height gap between the two anchors, or 0 if either is missing.
    float rise = 0;
    if (headHoverAnchorR && paddleWallAnchorL)
        rise = headHoverAnchorR->position().y - paddleWallAnchorL->position().y;
    const float bodyY = transform()->position().y;
    // Keeps the body inside its movement box. With the body at 8, a rise of 5 and a top of 10, the
    // rise is cut to 2.
    if (bodyY + rise > Top(phase3MoveRangeBounds))
        rise = Top(phase3MoveRangeBounds) - bodyY;

    checkingPlayer = false;
    attacking = false;
    isInvincible = true;
    // Set here and not left to ShowWeaknessUp, so the upper spot counts as open from the first
    // moment, before its tween is done.
    weaknessUpActive = true;
    isFollowingPlayer = false;
    paddleHorizonAttackDetectTime = 0;
    if (engine::GameObject* mark = attackRangeDown2Visual.Get())
        mark->SetActive(false);
    WeaknessDownBeingHit();
    ShakeCore();
    ScreenShake::LightShake();
    TweenFace(freezeFace);
    Sfx(sfxAttackChagreStop);
    Sfx(sfxMoveStop);
    Sfx(sfxWeakness1);
    phase3MoveTween.Pause();
    if (PlayerToast* hit = toast.Get())
        InjectToast(hit);
    // Started without waiting, so the upper spot comes out while the paddles slide apart.
    GameUtil::Run(ShowWeaknessUp());
    ShakeCore();
    SetFlickerColor(mulfunctionColor);
    if (Flicker* flicker = mulfunctionFlicker.Get())
        flicker->Blink();
    ScreenShake::MediumShake();

    if (hingeL) {
        // Detached first, so that the body's rise does not carry the paddles with it; they then
        // move along x only, to their wall anchors.
        hingeL->SetParent(nullptr);
        if (paddleWallAnchorL)
            TweenExt::TweenPosX(hingeL, paddleWallAnchorL->position().x, paddleDisassembleTime);
    }
    if (hingeR) {
        hingeR->SetParent(nullptr);
        if (paddleWallAnchorR)
            TweenExt::TweenPosX(hingeR, paddleWallAnchorR->position().x, paddleDisassembleTime);
    }
    TweenExt::TweenPosByY(transform(), rise, paddleDisassembleTime);
    co_await GameUtil::TaskDelay(paddleDisassembleTime, token);
    ScreenShake::MediumShake();
    Sfx(sfxAttack2);
    co_await GameUtil::TaskDelay(assembleDelay, token);

    ShakeCore();
    // If the upper spot was not hit by now, the chance is over: the toast is thrown out and the
    // spot closes.
    if (PlayerToast* inside = injectedToast.Get())
        EjectToast(inside);
    HideWeaknessUp();
    co_await GameUtil::TaskDelay(assembleAnticipateTime, token);

    // The hinges are fetched again, since the raw pointers from the start may be stale after the
    // waits.
    if (engine::Transform* hinge = paddleJointL.Get()) {
        // Put back under its parent before the tween starts, because the target is a local
        // position and means something else without that parent.
        hinge->SetParent(parentL.Get());
        if (paddleOpenAnchorL)
            TweenExt::TweenLocalPos(hinge, paddleOpenAnchorL->localPosition(), assembleTime);
    }
    if (engine::Transform* hinge = paddleJointR.Get()) {
        hinge->SetParent(parentR.Get());
        if (paddleOpenAnchorR)
            TweenExt::TweenLocalPos(hinge, paddleOpenAnchorR->localPosition(), assembleTime);
    }
    // The bobbing tween has been paused since the hit, so this height has not changed and Update
    // can take over without a jump when following resumes.
    TweenExt::TweenPosY(transform(), phase3MoveTargetPosY, assembleTime);
    co_await GameUtil::TaskDelay(assembleTime, token);

    HideWeaknessUp();
    HideWeaknessDown();
    CancelCore();
    if (Flicker* flicker = mulfunctionFlicker.Get())
        flicker->Reset();
    isInvincible = false;
    isFollowingPlayer = true;
    phase3MoveTween.Resume();
    co_await GameUtil::TaskDelay(phase3AttackEndCd, token);
    checkingPlayer = true;
}

// Starts the endless vertical swing of phase 2. It changes only the target height; Update applies
// it to the body, and attacks pause and resume it through phase3MoveTween.
void BossJellyFish::MovePhase3TargetPos() {
    phase3MoveTargetPosY = Top(phase3MoveRangeBounds);
    const float bottom = Bottom(phase3MoveRangeBounds), top = Top(phase3MoveRangeBounds);
    // The value runs from 1 to 0 and back, so the swing starts at the top. With a box from 2 to
    // 10, a value of 0.25 gives 2 + 0.25 * 8 = 4.
    TweenExt::setTweenId(TweenExt::Tween(this, 1.0f, 0.0f)
                             .SetTime(phase3MoveTime)
                             .SetEase(engine::Easing::InOutSine)
                             .SetLoopPingPong(-1)
                             .SetOnUpdate([self = engine::Ref<BossJellyFish>(this), bottom, top](float v) {
                                 // The tween has no end of its own, so it holds a reference that
                                 // is tested on each update in case the boss is gone.
                                 if (BossJellyFish* boss = self.Get())
                                     boss->phase3MoveTargetPosY =
                                         bottom + std::clamp(v, 0.0f, 1.0f) * (top - bottom);
                             }),
                         phase3MoveTween);
}

// Slides the upper spot out and counts it as hittable only once it has arrived. The tween waits
// half its own length first: with a tween time of 0.4 s the spot is open after 0.6 s. Without a
// transform or anchor it opens at once.
engine::Task<void> BossJellyFish::ShowWeaknessUp() {
    const engine::CancellationToken token = GameUtil::GetToken(this, WEAKNESS_TASK);
    engine::Transform* top = weaknessUpTF.Get();
    if (top) {
        top->gameObject()->SetActive(true);
        if (weaknessUpShow) {
            engine::Tween& tween =
                TweenExt::TweenLocalPos(top, weaknessUpShow->localPosition(), weaknessUpTweenTime)
                    .SetEase(engine::Easing::OutBack)
                    .SetOvershoot(5)
                    .SetDelay(weaknessUpTweenTime * 0.5f);
            co_await TweenExtSystem::GetUnitTask(TweenExt::setTweenId(tween, WEAKNESS_TWEEN), token);
        }
    }
    weaknessUpActive = true;
}

// Cancels the token a running ShowWeaknessUp waits on and closes the spot for hits at once, while
// it is still sliding back. Both directions use WEAKNESS_TWEEN as their handle.
void BossJellyFish::HideWeaknessUp() {
    GameUtil::CancelToken(this, WEAKNESS_TASK);
    weaknessUpActive = false;
    if (engine::Transform* top = weaknessUpTF.Get(); top && weaknessUpHide)
        TweenExt::setTweenId(
            TweenExt::TweenLocalPos(top, weaknessUpHide->localPosition(), weaknessUpTweenTime)
                .SetEase(engine::Easing::OutSine),
            WEAKNESS_TWEEN);
}

// Brings out the frame and then the core, one after the other, and opens the lower spot after
// both. It waits on the object's token, so callers have to check their own token afterwards.
engine::Task<void> BossJellyFish::ShowWeaknessDown() {
    const engine::CancellationToken token = destroyToken();
    engine::Transform* frame = weaknessFrame.Get();
    engine::Transform* core = weaknessCore.Get();
    if (frame) {
        frame->gameObject()->SetActive(true);
        if (weaknessFrameHide)
            frame->SetLocalPosition(weaknessFrameHide->localPosition());
    }
    if (core) {
        // Needed each time, because WeaknessDownBeingHit switches the core off. Both parts are
        // also put back to their hidden places so that the slide starts from there.
        core->gameObject()->SetActive(true);
        if (weaknessCoreHide)
            core->SetLocalPosition(weaknessCoreHide->localPosition());
    }
    if (frame && weaknessFrameShow)
        co_await TweenExtSystem::GetUnitTask(
            TweenExt::TweenLocalPos(frame, weaknessFrameShow->localPosition(), showWeaknessFrameTime)
                .SetEase(engine::Easing::OutBack),
            token);
    if (core && weaknessCoreShow)
        co_await TweenExtSystem::GetUnitTask(
            TweenExt::TweenLocalPos(core, weaknessCoreShow->localPosition(), showWeaknessCoreTime)
                .SetEase(engine::Easing::OutBack),
            token);
    weaknessDownActive = true;
}

// Slides both parts back in the same time, hideWeaknessFrameTime. The flag drops right away, so
// hits stop counting before the parts are hidden.
void BossJellyFish::HideWeaknessDown() {
    if (engine::Transform* frame = weaknessFrame.Get(); frame && weaknessFrameHide)
        TweenExt::TweenLocalPos(frame, weaknessFrameHide->localPosition(), hideWeaknessFrameTime)
            .SetEase(engine::Easing::InBack);
    if (engine::Transform* core = weaknessCore.Get(); core && weaknessCoreHide)
        TweenExt::TweenLocalPos(core, weaknessCoreHide->localPosition(), hideWeaknessFrameTime)
            .SetEase(engine::Easing::InBack);
    weaknessDownActive = false;
}

// The core vanishes on the spot instead of sliding back, and dropping the flag keeps the same
// contact from counting twice.
void BossJellyFish::WeaknessDownBeingHit() {
    if (engine::Transform* core = weaknessCore.Get())
        core->gameObject()->SetActive(false);
    weaknessDownActive = false;
}

// Disables the toast, hangs it on the outside anchor and slides it into the boss. injectedToast
// then marks it as held, and whoever ends the hold has to go through EjectToast or do the same
// clean-up as Destroy.
void BossJellyFish::InjectToast(PlayerToast* toast) {
    injectedToast = toast;
    toast->Disable();
    toast->ResetAnimation();
    if (engine::Transform* outside = toastInjectOutsideAnchor.Get()) {
        toast->transform()->SetParent(outside, false);
        toast->transform()->SetLocalPosition(Vector3::zero());
        toast->transform()->SetLocalRotation(engine::Quaternion::identity());
    }
    // The toast now hangs under the outside anchor, so the inside anchor's local position has to
    // be given in that same space.
    if (toastInjectInsideAnchor)
        TweenExt::setTweenId(TweenExt::TweenLocalPos(toast->transform(),
                                                     toastInjectInsideAnchor->localPosition(),
                                                     weaknessUpTweenTime)
                                 .SetEase(engine::Easing::InOutBack),
                             TOAST_INJECT_TWEEN);
}

// Frees the held toast, puts it at the eject anchor and launches it downwards. Callers test
// injectedToast first; clearing it at the end is what keeps the toast from being ejected twice.
void BossJellyFish::EjectToast(PlayerToast* toast) {
    // The slide into the boss must stop first, or it would keep pulling the toast after its
    // release.
    TOAST_INJECT_TWEEN.Cancel();
    toast->RestoreTransform();
    if (engine::Transform* anchor = toastEjectAnchor.Get())
        toast->ShowUpPos(anchor->position());
    toast->Respawn();
    const Vector3 push = Vector3::down() * ejectToastForce;
    if (auto* launch = toast->FindAbility<ToastCharacterSpeedlaunch>())
        launch->Launch(Vector2(push), nullptr);
    toast->SetJumpDirection(1);
    if (ToastPlayerAnimation* look = ToastPlayerAnimation::Of(toast))
        look->ToasterLaunchStretch(push);
    if (ZuriSFX* sounds = toast->sfx.Get())
        VeskSFXUtil::Play(this, sounds->toastSpeedLaunch);
    injectedToast = nullptr;
}

// Snaps the hinges to the closed anchors and swings them to the closed angle. It uses world
// positions, whereas OpenPaddles uses local ones. Closed paddles do not react to players jumping
// on them.
void BossJellyFish::ClosePaddles() {
    auto close = [this](engine::Transform* hinge, engine::Transform* anchor) {
        if (!hinge || !anchor)
            return;
        hinge->SetPosition(anchor->position());
        TweenExt::TweenAngleLocal(hinge, anchor->localEulerAngles(), paddleOpenTime)
            .SetEase(paddleCloseEase)
            .SetOvershoot(paddleOpenOvershoot);
    };
    close(paddleJointL.Get(), paddleCloseAnchorL.Get());
    close(paddleJointR.Get(), paddleCloseAnchorR.Get());
    paddleTriggerable = false;
}

void BossJellyFish::OpenPaddles() {
    auto open = [this](engine::Transform* hinge, engine::Transform* anchor) {
        if (!hinge)
            return;
        // The slam and wind-up tweens are started without a handle, so they are stopped here
        // through the hinge's object. Left running, they would pull the hinge away from its open
        // position.
        if (auto* tweens = engine::TweenEngine::TryGet())
            tweens->Cancel(hinge->gameObject());
        if (!anchor)
            return;
        hinge->SetLocalPosition(anchor->localPosition());
        // Runs on unscaled time because DamageUpAsync opens the paddles and then pauses the game
        // for its hit stop; the swing goes on through it.
        TweenExt::TweenAngleLocal(hinge, anchor->localEulerAngles(), paddleOpenTime)
            .SetEase(paddleOpenEase)
            .SetOvershoot(paddleOpenOvershoot)
            .SetIgnoreTimeScale();
    };
    open(paddleJointL.Get(), paddleOpenAnchorL.Get());
    open(paddleJointR.Get(), paddleOpenAnchorR.Get());
    paddleTriggerable = true;
}

// Stretches the paddle along z at once, then after 0.2 s lets it spring back to 1 within a second.
// The scale is set outright, so repeated hits do not add up. Each side has its own handle and can
// restart alone.
void BossJellyFish::TweenStretch(engine::Transform* paddle, TweenID& handle) {
    if (!paddle)
        return;
    paddle->SetLocalScale(Vector3(1, 1, paddleStretchZ));
    TweenExt::setTweenId(
        TweenExt::TweenScaleZ(paddle, 1, 1).SetEase(engine::Easing::OutElastic).SetDelay(0.2f), handle);
}

void BossJellyFish::TweenStretchPaddleL() {
    TweenStretch(stretchPaddleL.Get(), STRETCH_PADDLE_TWEEN_L);
}

void BossJellyFish::TweenStretchPaddleR() {
    TweenStretch(stretchPaddleR.Get(), STRETCH_PADDLE_TWEEN_R);
}

// Called when a player lands on the left paddle; it bounces only while the paddles are open.
void BossJellyFish::PlayerJumpOnPaddleL() {
    if (paddleTriggerable)
        TweenStretchPaddleL();
}

void BossJellyFish::PlayerJumpOnPaddleR() {
    if (paddleTriggerable)
        TweenStretchPaddleR();
}

// Eases the face value from whatever the material shows now to toFace. The back easing runs past
// the target before settling, so faceOvershoot also decides which neighbouring values show
// briefly.
void BossJellyFish::TweenFace(float toFace) {
    engine::Material* face = faceMat.get();
    if (!face)
        return;
    TweenExt::setTweenId(
        TweenExt::Tween(this, face->GetFloat(faceProperty), toFace)
            .SetTime(faceTweenTime)
            .SetEase(engine::Easing::OutBack)
            .SetOvershoot(faceOvershoot)
            .SetOnUpdate([material = faceMat, name = faceProperty](float v) { material->SetFloat(name, v); }),
        faceTween);
}

// Runs the face value from 0 to 1 over and over while the dash winds up. It has no end of its own
// and uses the same handle as TweenFace, through which ResetFace can stop it.
void BossJellyFish::ScrollingFace() {
    if (!faceMat)
        return;
    TweenExt::setTweenId(
        TweenExt::Tween(this, 0.0f, 1.0f)
            .SetTime(faceScrollTime)
            .SetRepeat(-1)
            .SetOnUpdate([material = faceMat, name = faceProperty](float v) { material->SetFloat(name, v); }),
        faceTween);
}

void BossJellyFish::ResetFace() {
    // Cancelled before the value is written, since a running tween would overwrite it on its next
    // update.
    faceTween.Cancel();
    if (faceMat)
        faceMat->SetFloat(faceProperty, unactiveFace);
}

void BossJellyFish::SetIntroFloat(float value) {
    if (faceMat)
        faceMat->SetFloat(introFloatProperty, value);
}

// Fades the intro value from its current setting to 0 while the boss shakes. SetIntroFloat has to
// set the starting value beforehand. The wait lasts introTweenTime even when there is no face
// material, so the caller's timing stays the same.
engine::Task<void> BossJellyFish::PlayIntro() {
    if (faceMat)
        TweenExt::Tween(this, faceMat->GetFloat(introFloatProperty), 0.0f)
            .SetTime(introTweenTime)
            .SetEase(engine::Easing::InOutSine)
            .SetOnUpdate(
                [material = faceMat, name = introFloatProperty](float v) { material->SetFloat(name, v); });
    if (Vibrator* shake = overallVibrator.Get())
        shake->Shake();
    co_await GameUtil::TaskDelay(this, introTweenTime);
}

// Starts the fight once the intro is over: paddles closed, lower spot shut, upper spot open from
// the start. isFullyActive lets Update through. The phase is traced here because SetPhase stays
// silent when the phase does not change.
void BossJellyFish::Activate() {
    ClosePaddles();
    HideWeaknessDown();
    weaknessUpActive = true;
    isFollowingPlayer = true;
    isFullyActive = true;
    if (engine::Transform* top = weaknessUpTF.Get())
        top->gameObject()->SetActive(true);
    CancelCore();
    BossTrace::Phase(kTraceName, attackPhase);
}

void BossJellyFish::Destroy() {
    // A toast held in the core would go with the boss's object: it is given back first.
    if (PlayerToast* inside = injectedToast.Get()) {
        // Stopped before the transform is restored, so the tween does not go on moving the
        // released toast.
        TOAST_INJECT_TWEEN.Cancel();
        inside->RestoreTransform();
        injectedToast = nullptr;
    }
    if (Flicker* flicker = damageFlicker.Get())
        flicker->Reset();
    // The hinges are destroyed separately because DisassembleAsync may have taken them out from
    // under the boss, in which case they would outlive its object.
    if (engine::Transform* hinge = paddleJointL.Get())
        engine::Destroy(hinge->gameObject());
    if (engine::Transform* hinge = paddleJointR.Get())
        engine::Destroy(hinge->gameObject());
    Sfx(sfxAttackChagreStop);
    Sfx(sfxMoveStop);
}

void BossJellyFish::OnDestroy() {
    VeskSFXUtil::StopAllSFX(this);
}

// Puts the face value and the flicker colour back, as both were written to materials and not to
// this object.
void BossJellyFish::OnApplicationQuit() {
    ResetFace();
    if (engine::MeshRenderer* renderer = flickerMeshRenderer.Get())
        if (std::shared_ptr<engine::Material> shared = renderer->sharedMaterial())
            shared->SetColor(flickerColorProperty, mulfunctionColor);
}

// Writes to the shared material, so other renderers using that material change colour too.
void BossJellyFish::SetFlickerColor(engine::Color color) {
    if (engine::MeshRenderer* renderer = flickerMeshRenderer.Get())
        if (std::shared_ptr<engine::Material> shared = renderer->sharedMaterial())
            shared->SetColor(flickerColorProperty, color);
}

void BossJellyFish::ShakeCore() {
    if (Vibrator* shake = coreVibrator.Get())
        shake->Shake();
}

void BossJellyFish::CancelCore() {
    if (Vibrator* shake = coreVibrator.Get())
        shake->Cancel();
}

void BossJellyFish::Sfx(const std::string& name) {
    VeskSFXUtil::PlaySFX(this, name);
}
