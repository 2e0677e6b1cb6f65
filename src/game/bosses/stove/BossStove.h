#pragma once
// The world-3 boss: a stove that rains fire patterns from its grid (static phases 1 and 2) or sweeps
// its open mouth across the arena (dynamic phases 3 and 4). A toast touching weakness 1 is swallowed
// and opens weakness 2; a speed-launched toast striking weakness 2 advances the phase; the vertical
// hit in phase 4 dispatches BossEndingStart once. The level flow creates, starts and destroys it.

#include "Drumel.Common/Direction.h"
#include "DrumelRunTime/StretchTween.h"
#include "tween/TweenID.h"

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Easing.h"

#include <string>
#include <vector>

class BossStoveEye;
class BossStoveFirePattern;
class BossStoveFirePatternControl;
class PlayerToast;
class Vibrator;
namespace engine {
class Transform;
namespace phys2d {
class BoxCollider2D;
}
} // namespace engine

class BossStove : public engine::Behaviour {
public:
    static constexpr const char* FullName = "BossStove";
    static constexpr int32_t WEAKNESS_TASK_1 = 1;
    static constexpr int32_t SWEEP_TASK = 2;
    static constexpr int32_t ATTACK_TASK = 3;
    static constexpr int32_t WEAKNESS_TASK_2 = 5;
    // The boss's name in the play trace's boss lines.
    static constexpr const char* kTraceName = "stove";

    engine::Ref<engine::Transform> bossRoot, bossUpperPart, bossLowerPart, weaknessVisualTF;
    engine::Ref<Vibrator> vibratorUpper, vibratorLower;
    engine::Ref<engine::Transform> introSpawnPos;
    engine::Ref<BossStoveEye> eyeControl;
    engine::Ref<engine::GameObject> mouthFire;
    engine::Ref<engine::GameObject> weakness1;
    engine::Ref<engine::phys2d::BoxCollider2D> weaknessCollider1;
    engine::Vector3 weaknessShowOffset1{};
    engine::Ref<engine::Transform> toastInjectInsideAnchor, toastEjectAnchor;
    engine::Ref<engine::phys2d::BoxCollider2D> weaknessCollider2;
    std::vector<engine::Ref<engine::GameObject>> toastersHorizontals, toastersVerticals;
    engine::Ref<BossStoveFirePatternControl> fireControl;
    std::vector<engine::Ref<engine::Transform>> firePatternPhase1, firePatternPhase2, firePatternPhase3,
        firePatternPhase4;
    engine::Ref<engine::Transform> upperRefInGotHitL, upperRefInGotHitR, upperRefInGotHitU;
    engine::Ref<engine::Transform> rootAnchorLInSweepAttack, rootAnchorRInSweepAttack;
    engine::Ref<engine::GameObject> sweepAttackFireGo;
    engine::Ref<BossStoveFirePattern> sweepAttackFirePreL, sweepAttackFirePreR;

    float restTimePhase1 = 8;
    float openMouthDurationPhase1 = 8;
    float fireAttackAnticipationMoveY = 3;
    float introMoveTime = 2;
    float lowerMoveYInTired = -2, lowerMoveTimeInTired = 1;
    float rootMoveYInTired = 2, rootMoveTimeInTired = 2;
    engine::Easing rootMoveEaseInTired = engine::Easing::OutSine;
    float upperMoveYInOpenMouth = 2, lowerMoveYInOpenMouth = -2;
    float openMouthTime = 0.4f;
    engine::Easing openMouthEase = engine::Easing::OutSine;
    float upperMoveXInstantInGotHit = 2, upperMoveXFollowInGotHit = 10;
    float gotHitPauseTime = 1, gotHitRecoverTime = 2;
    float upperMoveYInstantInGotHit = 2;
    float upperMoveYInSweepAttack = 2, lowerMoveYInSweepAttack = -2;
    float moveToSweepAttackTime = 1;
    float sweepAttackTime = 6;
    float sweepAttackOpenMouthTime = 1, sweepAttackCloseMouthTime = 2;
    float ejectToastForce = 80;
    float weaknessHitPause2 = 0.2f;

    std::string sfxAttackChagreStart = "Play_sfx_boss_charge";
    std::string sfxAttackChagreStop = "Stop_sfx_boss_charge";
    std::string sfxFireAttackStart = "Play_sfx_boss_fire_attack";
    std::string sfxFireAttackStop = "Stop_sfx_boss_fire_attack";
    std::string sfxMove = "Play_sfx_boss_move";
    std::string sfxMoveStop = "Stop_sfx_boss_move";
    std::string sfxWeakness1 = "Play_sfx_toaster_adsorb";
    std::string sfxWeakness1b = "Play_sfx_toast_transfer";
    std::string sfxWeakness2 = "Play_sfx_boss_damage";

    engine::Vector3 rootOrgPos{}, upperOrgPos{}, lowerOrgPos{}, upperOrgRot{};
    engine::Ref<PlayerToast> injectedToast;
    bool isToastInside = false;
    bool isFullyActive = false;
    bool isWeaknessExpose1 = false;
    bool isWeaknessExpose2 = false;
    bool isSweepInterupt = false;
    int attackPhase = 0;
    Direction sweepAttackDirection = Direction::RIGHT;
    StretchTween weaknessStretch = StretchTween::LockY();
    TweenID weaknessStretchTween, rootPosTween, upperPosTween, upperRotTween, lowerPosTween, weaknessPosTween,
        mouthAttackFireScaleTween, mouthStaticFireScaleTween;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void SetUpForIntro();
    engine::Task<void> PlayIntro();
    void Activate();
    void Destroy();

    void SetHorizonToasters(bool state);
    void SetVerticalToasters(bool state);
    void StretchWeaknessVisual2();
    engine::Task<void> PlayPhaseStatic(int phase);
    engine::Task<void> PlayPhaseDynamic(int phase);
    void StartNextCycle(int phase, bool dynamic);
    // The phase's pattern list taken from a random root; empty for a phase without roots.
    std::vector<engine::Ref<BossStoveFirePattern>> GetFirePattern(int phase);
    void PlayFireAttackAnticipation(float moveTime);
    void PlayFireAttackEnd();
    engine::Task<void> PlaySweepAttackPre(Direction direction);
    engine::Task<void> PlaySweepAttack(Direction direction);
    engine::Task<void> PlaySweepAttackEnd();
    void SweepInterupt();
    void TweenSweepAttackFire(bool state);
    void TweenMouthStaticFire(bool state);
    engine::Task<void> Weakness1GotHitStatic(engine::Ref<PlayerToast> toast);
    void Weakness1GotHitDynamic(PlayerToast* toast);
    engine::Task<void> Weakness2GotHitHorizontal(engine::Ref<PlayerToast> toast);
    engine::Task<void> Weakness2GotHitVertical(engine::Ref<PlayerToast> toast);
    void PlayGotHitHorizontalPre(Direction hitDirection);
    engine::Task<void> PlayGotHitHorizontal(Direction hitDirection);
    void PlayGotHitVerticalPre();
    engine::Task<void> PlayGotHitVertical();
    void PlayTired();
    void PlayOpenMouth();
    engine::Task<void> PlayGetUp();
    void PlayEndingAssemble();
    void InjectToast(PlayerToast* toast);
    void EjectToast(PlayerToast* toast);
    // The face a weakness hit shows, and the way back from it once the hit has played.
    void ShowHurtFace();
    void RecoverFromHit();

    // Attack cycles (static or dynamic) running now; one at most while the stove plays.
    int RunningCycles() const { return runningCycles_; }

private:
    struct CycleCount;
    void ExposeWeakness1();
    void SetToasters(const std::vector<engine::Ref<engine::GameObject>>& set, bool state);
    std::vector<engine::Ref<engine::Transform>>* Roots(int phase);
    void CheckWeaknesses();
    engine::Task<void> HitPause(PlayerToast* toast, engine::CancellationToken token);
    void SFX(const std::string& name);
    engine::Task<void> AwaitTween(TweenID& handle, engine::CancellationToken token);

    int runningCycles_ = 0;
    // A phase without a pattern list is warned about once.
    std::vector<int> warnedEmptyPhases_;
};
