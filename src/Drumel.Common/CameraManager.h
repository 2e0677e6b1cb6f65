#pragma once
// Moves the camera agent, the transform that the main virtual camera follows: at once, smoothly, or
// by following a body, and sets the main virtual camera's framing distance. The static operations
// act on the newest manager.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "tween/TweenID.h"

namespace engine {
class CameraBrain;
class Tween;
class VirtualCamera;
} // namespace engine

class CameraManager final : public engine::Behaviour {
public:
    engine::Ref<engine::VirtualCamera> normalCam;
    engine::Ref<engine::CameraBrain> brain;
    engine::Ref<engine::Transform> cameraAgent;
    engine::Vector3 followOffset;
    engine::Ref<engine::Transform> followTransform;
    bool followMode = false;
    TweenID smoothTween;
    TweenID camDistTween;
    engine::Vector3 lastCamPos;

    static CameraManager* instance() { return instance_.Get(); }
    // True from the start of a smooth move to its end.
    static bool isPosTweening;

    // The agent's world position (zero without a manager).
    static engine::Vector3 CamAgentPos();
    static void Follow(engine::Transform* body, engine::Vector3 offset = engine::Vector3::zero());
    // Only while following: forgets the body, zeroes the offset and stops.
    static void Freeze();
    static void HardLookAt(engine::Vector3 position);
    static void SafeHardLookAt(engine::Vector3 position) { HardLookAt(position); }
    // x and y only; the agent keeps its z.
    static void HardLookAt2D(engine::Vector3 position);
    // Ease in-out quad; only a move that completes dispatches CameraPositionTweenEnd. Null without a
    // manager or agent.
    static engine::Tween* SmoothLookAt(engine::Vector3 position, float seconds);
    static engine::Tween* SmoothLookAt2D(engine::Vector3 position, float seconds);
    // Ease in-out cubic from the current framing distance. Null without a main virtual camera.
    static engine::Tween* TweenMainCamDistance(float distance, float seconds);
    // A running distance tween keeps running.
    static void SetMainCamDistance(float distance);
    static void SaveLastCamParmas();
    static void RestoreLastCamParmas();

    void Awake() override;
    // After the tween pass, so that following lands on top of a smooth move.
    void LateUpdate() override;

private:
    static engine::Transform* Agent();
    inline static engine::Ref<CameraManager> instance_;
};
