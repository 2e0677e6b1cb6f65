#pragma once
// A camera placement that a CameraBrain applies to its Camera while this is the live virtual camera:
// a lens and a framing body that keeps the followed transform at a point of the view.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

#include <cstdint>

namespace engine {

// Places the camera at a distance behind the target, shifted so that the target sits at
// (screenX, screenY) of the view (viewport units, 0.5 is the centre).
struct FramingTransposer {
    float cameraDistance = 10.0f;
    Vector3 trackedObjectOffset;
    float screenX = 0.5f;
    float screenY = 0.5f;
    // Seconds to close most of the gap on each camera axis; 0 follows at once.
    float xDamping = 0.0f;
    float yDamping = 0.0f;
    float zDamping = 0.0f;
};

struct LensSettings {
    float fieldOfView = 60.0f;
    float orthographicSize = 5.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
};

class VirtualCamera final : public Behaviour {
public:
    int priority = 10;
    Ref<Transform> follow;
    LensSettings lens;
    FramingTransposer body;

    // The enabled, active virtual camera with the highest priority (ties: the most recently
    // enabled), or null.
    static VirtualCamera* Live();

    void OnEnable() override;
    void OnDisable() override;

private:
    uint64_t enabledSequence_ = 0;
};

} // namespace engine
