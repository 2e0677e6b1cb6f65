#pragma once
// The looks and motion of a tube connector: the gate drawn open or shut by the last clip played, the
// cat figure shown while the gate is open, the quarter turns and slides its triggers run, the core's
// blink, and the frame-by-frame pose check of a connector that rides on a moving gadget.

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "engine/render/Animation.h"
#include "game/gadgets/tubes/ConnectorEntrance.h"
#include "tween/TweenID.h"

#include <string>
#include <vector>

namespace engine {
class Renderer;
class Tween;
} // namespace engine

class TubeConnectorAnimation : public engine::Behaviour {
public:
    static constexpr float kPoseEpsilon = 1e-10f;

    engine::Ref<engine::Animation> kittyAnimation;
    engine::Ref<engine::Animation> connectorAnimation;
    engine::Ref<engine::Renderer> kittyRenderer;
    engine::Ref<engine::Transform> mainTF;
    engine::Ref<engine::Transform> rotTF;
    engine::Ref<engine::Transform> coreTF;
    // Drawn while the gate rests shut.
    engine::Ref<engine::GameObject> gateBar;
    std::vector<engine::Ref<ConnectorEntrance>> entrances;
    std::string gateCloseClip = "Gate Close";
    std::string gateOpenClip = "Gate Open";
    std::string kittyIdleClip = "Kitty Idle";
    float time = 1;
    float speed = 10;
    float rotationVisualStaticTH = 0.8f;
    float animationNormalSpeed = 1;
    float animationFastSpeed = 20;
    float kittyMatNormalSpeed = 0.4f;
    float kittyMatFastSpeed = 1;
    int kittyMatSlot = 1;
    std::string kittyMatSpeedProperty = "MovementSpeed";
    engine::Vector3 startPos;
    engine::Vector3 startEuler;
    engine::Vector3 lastPos;
    engine::Vector3 lastEuler;
    bool poseChangedLastFrame = false;
    TweenID coreScaleTween;
    TweenID rotTween;
    TweenID posTween;
    TweenID delayDisableTween;

    bool poseChangedThisFrame() const { return poseChangedThisFrame_; }
    bool IsStatic() const;
    bool IsEnterPoseChangedThisFrame() const { return poseChangedThisFrame_ && !poseChangedLastFrame; }
    bool IsExitPoseChangedThisFrame() const { return !poseChangedThisFrame_ && poseChangedLastFrame; }

    void LateUpdate() override;

    void UpdateStartPose();
    void PlayGateOpen(bool fast);
    void PlayGateClose();
    void BlinkScale();
    void BlinkEntrances();
    void ResetEntrancesAnimations();
    void StopGateAnimations();
    engine::Tween& TweenRotate(float amount);
    engine::Tween& TweenByOffset(engine::Vector3 offset);
    engine::Tween& TweenToLocalPos(engine::Vector3 p);
    void SetAnimationEnable(bool state);
    void CheckPoseChanged();
    void SaveLastPose();
    void Reset();

private:
    void SetKittyShown(bool shown);
    bool poseChangedThisFrame_ = false;
};
