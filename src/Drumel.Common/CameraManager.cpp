/*
 * Static calls look up the newest live manager and act on its agent or main virtual camera; when
 * either is missing they do nothing, or answer zero or null. Hard moves write the agent's position
 * at once, and smooth moves hand it to a tween whose completion clears the shared flag and
 * dispatches the end event. Following only stores a body and an offset, which LateUpdate applies
 * on each run, so while it is on it overrides what the other moves wrote.
 */
#include "Drumel.Common/CameraManager.h"

#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/GameUtil.h"
#include "engine/core/StaticReset.h"
#include "engine/render/VirtualCamera.h"
#include "engine/tween/Tween.h"
#include "tween/TweenExt.h"

using engine::Vector3;

bool CameraManager::isPosTweening = false;

namespace {
// The flag is static and outlives every manager, so it needs its own reset. The constant exists
// only to run the registration during static initialisation.
const bool kReset = engine::StaticReset::Register([] { CameraManager::isPosTweening = false; });
} // namespace

engine::Transform* CameraManager::Agent() {
    CameraManager* manager = instance();
    return manager ? manager->cameraAgent.Get() : nullptr;
}

// The new manager is published before the older one is destroyed, so static calls reach the new
// one from then on. The comparison with this keeps a repeated call from destroying the manager
// itself.
void CameraManager::Awake() {
    CameraManager* previous = instance_.Get();
    instance_ = this;
    isPosTweening = false;
    if (previous && previous != this)
        engine::Destroy(previous);
}

void CameraManager::LateUpdate() {
    if (!followMode)
        return;
    engine::Transform* body = followTransform.Get();
    engine::Transform* agent = cameraAgent.Get();
    if (!body) {
        // The body was destroyed: stop as Freeze does rather than follow a dangling reference.
        followTransform = nullptr;
        followOffset = Vector3::zero();
        followMode = false;
        return;
    }
    // The offset is added along the world axes, so turning the body does not swing the agent round
    // it. A body at (3, 1, 0) with offset (0, 2, -10) puts the agent at (3, 3, -10).
    if (agent)
        agent->SetPosition(body->position() + followOffset);
}

Vector3 CameraManager::CamAgentPos() {
    engine::Transform* agent = Agent();
    return agent ? agent->position() : Vector3::zero();
}

void CameraManager::Follow(engine::Transform* body, Vector3 offset) {
    CameraManager* manager = instance();
    if (!manager)
        return;
    // The agent does not move until the next LateUpdate. A null body is accepted here, and that
    // LateUpdate then switches following off again.
    manager->followTransform = body;
    manager->followOffset = offset;
    manager->followMode = true;
}

// Only the follow state is cleared, so the agent stays where it was last put.
void CameraManager::Freeze() {
    CameraManager* manager = instance();
    if (!manager || !manager->followMode)
        return;
    manager->followTransform = nullptr;
    manager->followOffset = Vector3::zero();
    manager->followMode = false;
}

void CameraManager::HardLookAt(Vector3 position) {
    if (engine::Transform* agent = Agent())
        agent->SetPosition(position);
}

void CameraManager::HardLookAt2D(Vector3 position) {
    // With the agent at z -10, a target of (4, 5, 0) moves it to (4, 5, -10).
    if (engine::Transform* agent = Agent())
        agent->SetPosition({position.x, position.y, agent->position().z});
}

engine::Tween* CameraManager::SmoothLookAt(Vector3 position, float seconds) {
    engine::Transform* agent = Agent();
    if (!agent)
        return nullptr;
    isPosTweening = true;
    engine::Tween& tween = TweenExt::TweenPos(agent, position, seconds);
    // The manager cannot be null here, because Agent() has just found the agent through it.
    TweenExt::setTweenId(tween, instance()->smoothTween);
    tween.SetEase(engine::Easing::InOutQuad).SetOnComplete([] {
        isPosTweening = false;
        GameUtil::Dispatch(nullptr, GameEvent::CameraPositionTweenEnd);
    });
    return &tween;
}

engine::Tween* CameraManager::SmoothLookAt2D(Vector3 position, float seconds) {
    engine::Transform* agent = Agent();
    if (!agent)
        return nullptr;
    // The agent's z is read once, at the call, and becomes the fixed z target of the whole move.
    return SmoothLookAt({position.x, position.y, agent->position().z}, seconds);
}

engine::Tween* CameraManager::TweenMainCamDistance(float distance, float seconds) {
    CameraManager* manager = instance();
    engine::VirtualCamera* camera = manager ? manager->normalCam.Get() : nullptr;
    if (!camera)
        return nullptr;
    // The update callback holds a reference that reads as null once the camera is destroyed, so a
    // tween that outlives the camera writes nothing.
    engine::Ref<engine::VirtualCamera> target(camera);
    engine::Tween& tween = TweenExt::Tween(manager, camera->body.cameraDistance, distance);
    TweenExt::setTweenId(tween, manager->camDistTween);
    tween.SetTime(seconds).SetEase(engine::Easing::InOutCubic).SetOnUpdate([target](float value) {
        if (engine::VirtualCamera* live = target.Get())
            live->body.cameraDistance = value;
    });
    return &tween;
}

void CameraManager::SetMainCamDistance(float distance) {
    CameraManager* manager = instance();
    if (engine::VirtualCamera* camera = manager ? manager->normalCam.Get() : nullptr)
        camera->body.cameraDistance = distance;
}

// There is one slot: a second save overwrites the first, and restoring does not empty it. Only the
// position is kept, not the framing distance or the follow state.
void CameraManager::SaveLastCamParmas() {
    if (CameraManager* manager = instance(); manager && manager->cameraAgent.Get())
        manager->lastCamPos = manager->cameraAgent->position();
}

void CameraManager::RestoreLastCamParmas() {
    if (CameraManager* manager = instance(); manager && manager->cameraAgent.Get())
        manager->cameraAgent->SetPosition(manager->lastCamPos);
}
