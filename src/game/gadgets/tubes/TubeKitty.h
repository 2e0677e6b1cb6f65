#pragma once
// The cat's stretched body travelling inside one tube, moved by a spline follower: it enters at a
// mouth's fraction, travels towards the far end (faster for a moment after entering, ten times faster
// in speed mode), and at an end squeezes out of a free mouth, is handed to a connector, or turns back
// when the way is blocked or missing. Disabled while no cat is inside.

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "engine/spline/SplineFollower.h"
#include "tween/TweenID.h"

class TubeConnector;
class TubeEntrance;
class TubeKittyRenderer;
namespace engine {
class SplineFollower;
}

class TubeKitty : public engine::Behaviour {
public:
    static constexpr float enterSpeedUp = 1.6f;
    static constexpr float autoMoveTurnSpeed = 3;
    static constexpr float kEnterRampSeconds = 0.2f;
    static constexpr float kExitSearchRadius = 1;
    static constexpr float kMinLength = 1e-5f;
    static constexpr const char* kNoEntranceLog = "Tube Duvev try exit no entrance";

    engine::Ref<TubeKittyRenderer> tubeKittyRenderer;
    float moveSpeed = 2;
    float dotTH = 0.2f;
    float squeezeOutTime = 0.5f;
    // The body moves only along the player's move input (reversing when pushed back) instead of by itself.
    bool useManualInput = false;
    bool autoMoveSlowDownOnTurn = false;
    engine::Ref<TubeEntrance> exitEntrance;
    engine::Ref<TubeConnector> tubeConnector;
    float animationSpeedModifier = 1;
    engine::Vector3 autoMoveDirection;
    TweenID speedModifyTween;
    TweenID exitTubeTween;

    bool isMovingForward() const { return isMovingForward_; }
    engine::SplineFollower* positioner() const { return positioner_.Get(); }
    // The body's fraction of the spline.
    double lerp() const;
    bool isTryingToExitTube() const { return exitTubeTween.isTweening(); }
    // The spline's length; a tube of one tile has none.
    float SplineLength() const;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void OnDisable() override;
    void Update() override;

    void OnEnterTube(double entrancePosRatio, const TubeEntrance* through = nullptr);
    void SetPositionerMovingForward(bool forward);
    void CancelExitTube();
    void TryExitTube();
    void FindExit();
    void OnExitTube();
    void Disable();

private:
    void AutoMovement();
    void ManualInput();
    void Reverse() { SetPositionerMovingForward(!isMovingForward_); }

    engine::Ref<engine::SplineFollower> positioner_;
    bool isMovingForward_ = true;
    bool subscribed_ = false;
};
