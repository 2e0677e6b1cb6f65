#pragma once
// A trigger target whose solid bar turns at once, about its middle (two-sided) or one end
// (one-sided), by a fixed part of a turn when switched on and back when switched off. The turn being
// instant, the gate moves the characters the bar sweeps through itself: each goes ahead of the bar's
// new place and is thrown along the sweep (the cat pushed or dashing, the toast speed-launched), a
// toast stuck on one of the bar's butter paddles turns with it, characters the new bar overlaps go to
// its back face, and one that cannot be freed from the level's solids dies. No per-frame work.

#include "Vesk.LD.Runtime/model/TriggerTarget.h"
#include "engine/async/DelayedCall.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/physics2d/Physics2D.h"
#include "tween/TweenID.h"

#include <array>
#include <string>

class ButterPaddle;
class PlayerToast;
class RotationGateDiscreteTrail;
class RotationGateTrail;
class RotationRack;
class ZuriBodyController;
namespace engine {
class Transform;
namespace phys2d {
class BoxCollider2D;
class Collider2D;
} // namespace phys2d
} // namespace engine

class RotationGate : public TriggerTarget {
public:
    static constexpr float DEGREE_45_DOT = 0.71f;
    static constexpr int IterateTimes = 6;
    static constexpr float enableRotatableTagDuration = 0.1f;
    static constexpr int kBuffer = 8;

    engine::Ref<engine::Transform> colliderTF;
    engine::Ref<engine::phys2d::BoxCollider2D> boxCollider;
    engine::Ref<engine::Transform> visualTF;
    engine::Ref<engine::Transform> visualSmearTF;
    engine::Ref<RotationRack> rack;
    engine::Ref<engine::Transform> trailRoot;
    engine::Ref<RotationGateTrail> trailA, trailB;
    engine::Ref<RotationGateDiscreteTrail> discreteTrail;
    float trailRotateAngle = 140;
    engine::Vector3 axis{0, 1, 0};
    float amount = 1;
    float time = 1;
    float easeOutPassRatio = 0.4f;
    float colliderDisableDuration = 0.4f;
    float overlapForce = 20;
    float toastLaunchForce = 100;
    std::string gateOnSFX = "Play_sfx_bridge_open";
    std::string gateOffSFX = "Play_sfx_bridge_close";
    engine::Vector3 startEuler;
    bool isOn = false;
    bool checkTwoSide = true;
    TweenID rotTween;
    int delayTagToken = 1;

    // What one switch works with, captured before the bar turns.
    struct Sweep {
        float rotateAngle = 0;
        engine::Vector3 rotateAxis;
        engine::Vector3 spinOrigin;
        engine::Vector3 longSideVec;
        engine::Vector3 lerpSideVec;
        float overlapRadius = 0;
        int findPlayerResultsCount = 0;
    };

    void Awake() override;
    void Reset() override;
    void Activate() override;
    void DeActivate() override;

    void VisualRotateInstant(float rotateAmount);
    // The bar is tagged rotatable for `duration` of scaled time from now (a switch within it starts
    // the time again).
    void EnableRotatableTagInDuration(float duration);
    void VisualDiscreteTrailTween(float rotateAmount);
    // The alternative looks a gate's own animation may play: arcs along the sweep on the continuous
    // trails, and the smear spinning a bouncing turn.
    void VisualTrailTween(float sign);
    void VisualSmearRotateTween(float rotateAmount);
    void OverlapArea(float rotateAmount);
    bool CheckPlayerHitPaddle(const ZuriBodyController& controller, engine::Vector3 spinOrigin,
                              float rotateAngle, engine::Vector3 longSideVec);
    void SpeedLaunchToast(PlayerToast& toast, ZuriBodyController& controller, engine::Vector3 dir,
                          engine::Vector3 castPos);
    static void MoveToastStayOnButter(PlayerToast& toast, ZuriBodyController& controller, engine::Vector3 dir,
                                      engine::Vector3 castPos);
    static bool CheckControllerFacingPaddleBounceDirection(const PlayerToast& toast,
                                                           const ZuriBodyController& controller,
                                                           const ButterPaddle& paddle);
    // Inside the swept sector: in the angle of the sector's middle and within the reach.
    bool CheckCornerInsideSwingArea(engine::Vector3 corner) const;
    // The half of the bar's longer side, its reach about a middle pivot.
    float HalfLongSide() const;

    const Sweep& lastSweep() const { return sweep_; }

private:
    void Switch(float rotateAmount, bool on);
    void SweepCorner(ZuriBodyController& controller, engine::phys2d::Collider2D& collider,
                     engine::Vector3 corner);
    void ProcessPlayerWithNewTransform(ZuriBodyController& controller, engine::phys2d::Collider2D& collider);
    engine::Vector3 BackDirection(engine::Vector3 position) const;
    bool IsPaddleOfThisGate(const engine::phys2d::Collider2D& collider) const;
    static void UntagBar(void* gate);

    Sweep sweep_;
    // Kept, not a task per switch: a gate switching all the time makes no coroutine frame.
    engine::DelayedCall tagWait_;
    std::array<engine::phys2d::Collider2D*, kBuffer> circleOverlaps_{};
    std::array<engine::phys2d::Collider2D*, kBuffer> boxOverlaps_{};
    std::array<engine::phys2d::RaycastHit2D, kBuffer> raycastHits_{};
};
