#pragma once
// Drives the Camera on its object from the live virtual camera after every LateUpdate: framing,
// damping, lens and impulses. A change of live camera is a cut; with none, the camera is left alone.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"

namespace engine {

class VirtualCamera;

class CameraBrain final : public Behaviour {
public:
    // Damping in unscaled time (the impulses keep scaled time).
    bool ignoreTimeScale = false;

    VirtualCamera* liveCamera() const { return live_.Get(); }
    // Places the camera now (the frame loop does this once per frame).
    void ManualUpdate();

    void OnEnable() override;
    void OnDisable() override;

private:
    Ref<VirtualCamera> live_;
    // The placement before impulses, so that a shake leaves no trace once it ends.
    Vector3 basePosition_;
    int slotId_ = 0;
};

} // namespace engine
