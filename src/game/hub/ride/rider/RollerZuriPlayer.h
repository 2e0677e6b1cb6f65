#pragma once
// The ride's rider: the cat on its toast carried along a track by `splineFollower`. It reads the jump
// and the throw, tests obstacles, collectables and the course's triggers around the cat each frame,
// takes damage, falls back to the last checkpoint (its track, percent and camera) and finishes the
// ride into the hub. States (each change is traced as "ride state NAME"):
//   None          scene start; left at the intro's end, or at once without an intro;
//   InGame        jumps, throws and every test; nothing moves before `MiniGameStart` without an intro;
//   PathTransition a paddle's flight, a fall or a booster launch: only the trigger tests;
//   InBooster     waiting at a booster's anchor: a jump press charges it;
//   EndingStart, InEnding, EndingFinish: the ending; in `InEnding` a jump press stretches the view.
// Per frame only while `isGameStart`, which is false before the start and between a fall and its
// respawn. Every overlap goes into the one ten-entry buffer; colliders beyond ten are seen the next
// frame, since the ones met are disabled. The finish and the skip act once per scene and never while
// a scene load is under way, so the hub is asked for once.

#include "Drumel.Common/GameEnums.h"
#include "engine/async/Task.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/events/EventEnum.h"
#include "engine/events/EventListener.h"
#include "engine/physics3d/BoxCollider.h"
#include "engine/spline/Spline.h"
#include "engine/spline/SplineFollower.h"

#include <array>
#include <span>

class RollerEnding;
class RollerZuriAnimation;
class ZuriInputManager;

// clang-format off
#define ROLLER_GAME_STATE_VALUES(X) \
    X(None, 0) X(InGame, 1) X(PathTransition, 2) X(InBooster, 3) X(EndingStart, 91) X(InEnding, 92) \
    X(EndingFinish, 93)
// clang-format on
ENGINE_ENUM(RollerGameState, ROLLER_GAME_STATE_VALUES)

class RollerZuriPlayer : public engine::EventListener {
public:
    static constexpr int kOverlapCount = 10;
    static constexpr int kEndingCam = 3;
    static constexpr float kBlankOutFade = 0.2f;
    static constexpr int64_t kBlankOutDelayMs = 500;

    engine::Ref<engine::Transform> zuriTF;
    engine::Ref<engine::Transform> toastTF;
    engine::Ref<RollerZuriAnimation> zuriAnimation;
    engine::Ref<engine::SplineFollower> splineFollower;
    engine::Ref<engine::phys3d::BoxCollider> zuriCollider;
    engine::Ref<engine::phys3d::BoxCollider> toastCollider;
    engine::LayerMask obstacleLayer;
    engine::LayerMask collectLayer;
    engine::LayerMask triggerLayer;
    float normalSpeed = 1;
    float boostSpeed = 3;
    bool playIntroOnAwake = false;
    EnterWorldBaseReason finishReason = EnterWorldBaseReason::Finish_W01;
    EnterWorldBaseReason endReason = EnterWorldBaseReason::RollerEnd_W01;

    bool isSurfing = false;
    bool isJumping = false;
    bool isFloating = false;
    bool isAssembled = false;
    bool isImmute = false;

    // Where a fall brings the rider back: the track as well as the percent, since a paddle may have
    // moved the rider to another track since.
    double checkPointPercent = 0;
    engine::Ref<engine::Spline> checkPointTrack;
    int checkPointCam = 1;

    bool isGameStart = false;
    bool isGameOver = false;
    RollerGameState gameState = RollerGameState::None;

    engine::Ref<ZuriInputManager> input;
    engine::Ref<RollerEnding> ending;

    void Start() override;
    void Update() override;

    void SetState(RollerGameState state);
    void MiniGameStart();
    void Disassemble();
    void TakeDamage();
    void InstantKill();
    void GameOver();

    // Called by the presentation when its motions end.
    void OnJumpComplete();
    void OnFloatFallEnd();
    void OnFloatDisassembleEnd();
    void OnToastFallComplete();
    void EnterEndingState();
    // Tells the hub how the ride ended, marks the level on the first finish and loads the hub.
    void FinishRoller();

    void OnMiniGameStart();
    void OnMiniGameGameOver();
    void OnBlankOutShowEnd();
    void OnRollerIntroEnd();
    void OnRollerBoosterLaunch();
    void OnRollerPathTransitionEnd();
    void OnSkipLevel();

protected:
    const engine::ListenerTable& Listeners() const override;

private:
    void Jump();
    void TestObstacles();
    void TestCollectables();
    void TestWideTriggers();
    void TestNarrowTriggers();
    void Collect(engine::phys3d::Collider& collider);
    int OverlapBox(const engine::Transform* at, const engine::phys3d::BoxCollider* size,
                   engine::LayerMask mask);
    int OverlapSphere(float radius, engine::LayerMask mask);
    engine::Vector3 CatCentre() const;
    float CatSize() const;
    void StartImmunity();
    void SetPose(bool surfing, bool jumping, bool floating);
    void TraceTrack() const;
    // The hub may be asked for once per scene, and not while another load runs.
    bool MayLeave();
    engine::Task<void> BlankOutAfterDelay(bool show);

    std::array<engine::phys3d::Collider*, kOverlapCount> overlapColliders_{};
    double immuneUntil_ = 0;
    bool left_ = false;
};
