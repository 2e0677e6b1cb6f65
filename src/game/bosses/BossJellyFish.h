/*
 * Holds the whole state of one boss body: scene references, tunable numbers, flags and tween
 * handles. The level flow makes a copy from a template, writes its tunables by name and its two
 * paddle groups, and only then calls `Activate`; the first copy gets `SetIntroFloat` and
 * `PlayIntro` in between. Long moves are awaitable tasks, while checks and short steps are plain
 * methods on the same fields. Before a body goes away the flow calls `Destroy` on it, then
 * destroys the object.
 */
#pragma once
// The boss of world 2: a floating body with two hinged paddles, a weakness on top and one underneath.
// Phase 0 has the top open from the start and claps its paddles every few seconds; in phases 1 and 2
// a player under it provokes a dash down, which shows the core underneath: the toast hitting it is
// injected and opens the top for a while (phase 1), or makes the boss fall apart (phase 2). Every
// phase ends with a hit on the top; the third ends the fight with BossEndingStart. Nothing runs until
// `Activate`; the level flow makes, activates and replaces the boss.

#include "engine/async/Task.h"
#include "engine/core/Object.h"
#include "engine/events/EventListener.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Easing.h"
#include "tween/TweenID.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class Flicker;
class PlayerToast;
class PlayerZuri;
class Vibrator;
class ZuriInputManager;
class ZuriPlayerManager;
namespace engine {
class GameObject;
class Material;
class MeshRenderer;
class Transform;
} // namespace engine
namespace engine::phys2d {
class BoxCollider2D;
}
namespace engine::phys3d {
class BoxCollider;
}

class BossJellyFish : public engine::EventListener {
public:
    static constexpr const char* kTraceName = "jellyfish";
    static constexpr int ATTACK_TWEEN_ID = 0;
    static constexpr int DAMAGE_TWEEN_ID = 1;
    static constexpr int WEAKNESS_TASK = 2;
    static constexpr float kHitStopSeconds = 0.2f;
    // Two milliseconds shorter than `kHitStopSeconds` (0.2 - 0.198 = 0.002), so a wait of this
    // length ends just before a stop of that length. Change the two together.
    static constexpr float kHitStopWait = 0.198f;
    static constexpr float kBobTime = 0.1f;

    // The flow replaces these on each copy when it has groups of its own; otherwise the template's
    // values stay. Its groups belong to the arena and outlive this body, and it switches both off
    // before making a replacement.
    engine::Ref<engine::GameObject> phase1Paddles, phase2Paddles;
    engine::Ref<engine::phys3d::BoxCollider> moveRange, attackRange;
    engine::Ref<engine::phys2d::BoxCollider2D> phase3MoveRange, attackCheckRange;
    engine::Ref<engine::Transform> paddleWallAnchorL, paddleWallAnchorR, headHoverAnchorR;
    engine::Ref<engine::GameObject> collliderLR;
    engine::Ref<Vibrator> overallVibrator, coreVibrator;
    engine::Ref<engine::GameObject> attackRangeDown1Visual, attackRangeDown2Visual;
    engine::Ref<engine::Transform> toastInjectOutsideAnchor, toastInjectInsideAnchor, toastEjectAnchor;
    engine::Color mulfunctionColor{1.0f, 0.85f, 0.2f, 1};
    engine::Color damageColor{1.0f, 0.25f, 0.25f, 1};
    engine::Ref<engine::MeshRenderer> flickerMeshRenderer;
    engine::Ref<Flicker> damageFlicker, mulfunctionFlicker;
    std::shared_ptr<engine::Material> faceMat;
    float unactiveFace = 0, activeFace = 0.25f, freezeFace = 0.5f, hurtFace = 0.75f;
    engine::Ref<engine::Transform> paddleJointL, paddleJointR, stretchPaddleL, stretchPaddleR;
    engine::Ref<engine::Transform> weaknessFrame, weaknessCore, weaknessFrameHide, weaknessCoreHide,
        weaknessFrameShow, weaknessCoreShow;
    engine::Ref<engine::Transform> weaknessUpTF, weaknessUpHide, weaknessUpShow;
    engine::Ref<engine::Transform> paddleOpenAnchorL, paddleOpenAnchorR, paddleCloseAnchorL,
        paddleCloseAnchorR, paddleClampedAnchorL, paddleClampedAnchorR, paddleDashDownAnchorL,
        paddleDashDownAnchorR;
    engine::Ref<engine::phys2d::BoxCollider2D> damageUpCheckRange, damageDownCheckRange, attackHorizonRange,
        attackDown1Range, attackDown2Range;
    engine::Ref<engine::Transform> phase2AttackEndRecoverAnchor;
    std::vector<engine::Ref<engine::GameObject>> disableOnEnding;

    // The floats here are defaults. The flow may overwrite them through `Tunable` after the copy
    // is made and before `Activate`: an entry `vAttackSpeed` with 30 replaces the 40 below.
    // Anything derived from them must be computed late enough to see the new value.
    float introTweenTime = 1, faceScrollTime = 1, faceTweenTime = 0.4f, faceOvershoot = 3;
    float showWeaknessFrameTime = 0.2f, showWeaknessCoreTime = 0.2f, hideWeaknessFrameTime = 0.5f;
    float weaknessUpTweenTime = 0.5f, paddleStretchZ = 2;
    float normalMoveSpeed = 5, damageRecoverTime = 2, damageMoveDownAmount = 3, vulnerableTime = 4;
    float attackRecoverTime = 2, phase3MoveTime = 1, paddleOpenTime = 0.8f, paddleOpenOvershoot = 1;
    float paddleHorizonAttackDetectDelay = 2, paddleHorizonAttackDelay = 2, paddleHorizonAttackTime = 0.8f;
    float paddleHorizonAttackOvershoot = 1, paddleHorizonRecoverDelay = 0.2f, paddleHorizonRecoverTime = 0.8f;
    float attackAccumulateTimeMax = 1, anticipationDist = 2, anticipationTime = 1;
    float vAttackSpeed = 40, vAttackRecoverDelay = 0.5f, vAttackRecoverTime = 0.5f, vAttackImmuteTime = 1;
    float paddleDashDownDuration = 0.3f, paddleDashRecoverDuration = 1, paddleDashRecoverDelay = 0.2f;
    float phase2PosCalibrateDuration = 0.5f, phase3PosCalibrateDuration = 0.5f, phase3TransitionTime = 0.5f;
    float paddleDisassembleTime = 0.3f, assembleDelay = 6, assembleAnticipateTime = 2, assembleTime = 0.3f;
    float phase3AttackEndCd = 3, ejectToastForce = 10, horizonAttackToastForce = 10;
    // Out of reach for a level's tunables, since `Tunable` returns a pointer to a float member.
    engine::Easing vAnticipationEase = engine::Easing::OutSine, vAttackEase = engine::Easing::OutSine;
    engine::Easing paddleOpenEase = engine::Easing::OutBack, paddleCloseEase = engine::Easing::OutBack;
    engine::Easing paddleHorizonAttackEase = engine::Easing::OutBack,
                   paddleClampEase = engine::Easing::InOutSine;

    std::string faceProperty = "_Face";
    std::string introFloatProperty = "_Silhouette";
    std::string flickerColorProperty = "_Color";

    // The charge and move sounds each have a Stop name beside the Play name; the others have none.
    // A body removed in mid-sound depends on `Destroy` to end what is still running.
    std::string sfxAttackChagre = "Play_sfx_boss_charge";
    std::string sfxAttackChagreStop = "Stop_sfx_boss_charge";
    std::string sfxAttack1 = "Play_sfx_boss_move_1";
    std::string sfxAttack2 = "Play_sfx_boss_attack_1";
    std::string sfxMove = "Play_sfx_boss_move";
    std::string sfxMoveStop = "Stop_sfx_boss_move";
    std::string sfxWeakness1 = "Play_sfx_toaster_adsorb";
    std::string sfxWeakness1b = "Play_sfx_toast_transfer";
    std::string sfxWeakness2 = "Play_sfx_boss_damage";

    engine::Bounds moveRangeBounds, attackRangeBounds, phase3MoveRangeBounds;
    engine::Ref<ZuriPlayerManager> playerManager;
    engine::Ref<ZuriInputManager> inputManager;
    engine::Ref<engine::Transform> zuriTF;

    // These initial values are the reset: after a player death the flow makes a new copy instead
    // of clearing the old one. A plain number or flag added here needs its own starting value, or
    // a new boss may begin with garbage in it.
    int attackPhase = 0;
    bool isFullyActive = false, isFollowingPlayer = false, checkingPlayer = true, isInvincible = false;
    bool attacking = false, weaknessUpActive = false, weaknessDownActive = false, isToastInside = false;
    bool paddleTriggerable = true;
    float attackAccumulateTime = 0, paddleHorizonAttackDetectTime = 0;
    engine::Vector3 lastAttackPos{};
    float phase3MoveTargetPosY = 0;
    engine::Ref<PlayerToast> injectedToast;

    TweenID POS_TWEEN, STRETCH_PADDLE_TWEEN_L, STRETCH_PADDLE_TWEEN_R, WEAKNESS_TWEEN, TOAST_INJECT_TWEEN,
        faceTween, phase3MoveTween;

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;

    // The flow passes 1 to the first copy right after making it. It doesn't call this on a
    // replacement, which has to look right without it.
    void SetIntroFloat(float value);
    // The flow awaits this before it hides the dialog and shows the boss's name, so its length
    // sets the pace of the level's intro.
    engine::Task<void> PlayIntro();
    // Comes after `PlayIntro` for the first copy but straight after creation for a replacement, so
    // it can't rely on the intro having run.
    void Activate();
    // Clears what may outlive the body: the detached paddle hinges and the running sounds.
    void Destroy();
    // Called from the arena paddles' triggers whenever a copy is live, which can be before
    // `Activate` and in any phase.
    void PlayerJumpOnPaddleL();
    void PlayerJumpOnPaddleR();

    // The float tunable of that name (the fields above), or null.
    static float BossJellyFish::*Tunable(std::string_view name);
    // Refuses tunables that would hang or divide by zero, keeping the default; one warning per field.
    void ValidateTunables();
    void CacheBounds();

    void CheckPlayer();
    void CheckDamage();
    void CheckAttack();
    void CheckManualEject();

    engine::Task<void> PaddleHorizonAttackAsync();
    engine::Task<void> PaddleVerticalAttackAsync();
    // The toast comes as a `Ref` by value: it may go away while the task is suspended, so the task
    // needs a handle it can test again after a wait. `InjectToast` and `EjectToast` are plain
    // calls and take a plain pointer.
    engine::Task<void> DamageDownAsync(engine::Ref<PlayerToast> toast);
    engine::Task<void> DamageUpAsync();
    engine::Task<void> DisassembleAsync(engine::Ref<PlayerToast> toast);
    void MovePhase3TargetPos();

    engine::Task<void> ShowWeaknessUp();
    void HideWeaknessUp();
    engine::Task<void> ShowWeaknessDown();
    void HideWeaknessDown();
    void WeaknessDownBeingHit();
    void InjectToast(PlayerToast* toast);
    void EjectToast(PlayerToast* toast);
    void ClosePaddles();
    void OpenPaddles();
    void TweenStretchPaddleL();
    void TweenStretchPaddleR();
    void TweenFace(float toFace);
    void ScrollingFace();
    void ResetFace();

protected:
    const engine::ListenerTable& Listeners() const override;

private:
    void SetPhase(int phase);
    void MoveTowards(engine::Vector3 target, const engine::Bounds& box);
    void SetFlickerColor(engine::Color color);
    void ShakeCore();
    void CancelCore();
    void Sfx(const std::string& name);
    // The handle is passed by reference so that one routine can serve both sides and still update
    // that side's own field.
    void TweenStretch(engine::Transform* paddle, TweenID& handle);
    static bool IsPlayer(const engine::GameObject* object);
};
