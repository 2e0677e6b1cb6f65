#pragma once
// Pointer presses on 3D colliders: at the input poll the main camera's ray through the primary
// pointer (mouse button 0; on the phone the first finger) is cast at its press and at its release;
// when both hit the same collider, every enabled `PointerReleasedOverHandler` of its object is called
// once. A press that starts over the UI is not passed on. Made on first use (`Ensure`), so a scene
// without such colliders pays nothing.

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/math/Vector2.h"
#include "engine/ui/EventHandlers.h"

#include <optional>
#include <vector>

namespace engine {

namespace phys3d {
class Collider;
}

struct PointerReleasedOverHandler {
    virtual ~PointerReleasedOverHandler() = default;
    virtual void OnPointerReleasedOver() = 0;
};

namespace ui {

class PhysicsPointer final : public EngineModule {
public:
    PhysicsPointer();
    void Shutdown() override;

    // Makes the module (after the pointer state it reads, so it sees this frame's edges).
    static void Ensure();

private:
    void Poll();
    // The collider under the screen point, or none.
    phys3d::Collider* Cast(Vector2 screenPoint) const;

    Engine* engine_;
    int pollId_ = 0;
    bool pressed_ = false;
    Ref<phys3d::Collider> pressedOn_;
    std::vector<RaycastResult> uiHits_;
};

} // namespace ui
} // namespace engine
