/*
 * Once per frame, after LateUpdate, copies the live virtual camera's lens to the Camera on the
 * same object and moves that camera toward the framed position. The damped position is kept apart
 * from the impulse offset, which is added only to the final placement. The live camera of the last
 * update is remembered, so that a change, or a return from having none, jumps instead of gliding.
 */
#include "engine/render/CameraBrain.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/ImpulseSource.h"
#include "engine/render/VirtualCamera.h"

#include <cmath>

namespace engine {

namespace {

// The share of the remaining gap closed in one step: 99 % of it within `damping` seconds.
float DampingFactor(float damping, float dt) {
    // Written as a negation so that NaN also closes the whole gap, as 0 does, and never reaches
    // the division.
    if (!(damping > 0.0f))
        return 1.0f;
    // Independent of the frame rate: with damping 1, a step of 0.5 s leaves 0.1 of the gap, and
    // two such steps leave 0.01, the same as one step of 1 s. A step of 0 moves nothing.
    return 1.0f - std::exp(std::log(0.01f) * dt / damping);
}

} // namespace

void CameraBrain::OnEnable() {
    // The id is kept because OnDisable needs it to remove this handler, which captures this
    // object.
    slotId_ = Engine::Current().AddSlotHandler(FrameSlot::AfterLateUpdate, [this] { ManualUpdate(); });
}

void CameraBrain::OnDisable() {
    Engine::Current().RemoveSlotHandler(FrameSlot::AfterLateUpdate, slotId_);
    // Forgetting the live camera makes the first update after enabling again a cut, not a glide
    // from a stale position.
    live_ = nullptr;
}

void CameraBrain::ManualUpdate() {
    Camera* camera = GetComponent<Camera>();
    VirtualCamera* virtualCamera = VirtualCamera::Live();
    if (!camera || !virtualCamera) {
        live_ = nullptr;
        return;
    }
    // Compared before live_ is overwritten; the other way round no cut would be seen.
    const bool cut = live_.Get() != virtualCamera;
    live_ = virtualCamera;

    const LensSettings& lens = virtualCamera->lens;
    // Copied on each update, so a lens value set directly on the Camera lasts only until the next
    // one.
    camera->fieldOfView = lens.fieldOfView;
    camera->orthographicSize = lens.orthographicSize;
    camera->nearClipPlane = lens.nearClipPlane;
    camera->farClipPlane = lens.farClipPlane;

    Transform* own = virtualCamera->transform();
    const Quaternion rotation = own->rotation();
    Vector3 desired = own->position();
    if (Transform* target = virtualCamera->follow.Get()) {
        const FramingTransposer& body = virtualCamera->body;
        const float distance = body.cameraDistance;
        const float halfHeight = camera->orthographic
                                     ? lens.orthographicSize
                                     : distance * std::tan(lens.fieldOfView * Mathf::Deg2Rad * 0.5f);
        const float halfWidth = halfHeight * camera->aspect();
        // Steps back from the target along the view, then sideways so that the target shows at
        // screenX, screenY. With halfWidth 10, a screenX of 0.75 moves the camera 5 to the left,
        // which puts the target halfway from the centre to the right edge.
        desired = target->position() + body.trackedObjectOffset - rotation * Vector3::forward() * distance -
                  rotation * Vector3::right() * ((body.screenX - 0.5f) * 2.0f * halfWidth) -
                  rotation * Vector3::up() * ((body.screenY - 0.5f) * 2.0f * halfHeight);
    }

    if (cut) {
        basePosition_ = desired;
    } else {
        const float dt = ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime();
        const FramingTransposer& body = virtualCamera->body;
        // The gap is turned into camera axes so that x, y and z damping act across, up and along
        // the view, then turned back before it is added. Rotation itself is not damped.
        Vector3 gap = Quaternion::Inverse(rotation) * (desired - basePosition_);
        gap.x *= DampingFactor(body.xDamping, dt);
        gap.y *= DampingFactor(body.yDamping, dt);
        gap.z *= DampingFactor(body.zDamping, dt);
        basePosition_ += rotation * gap;
    }
    camera->transform()->SetPositionAndRotation(basePosition_ + CurrentImpulse(), rotation);
}

} // namespace engine
