#pragma once
// A user-interface element that follows a world object on screen: each frame it stands at the
// object's screen point (within its parent rectangle) minus its offset. Without a camera, without a
// rectangle parent, or once the followed object is gone, it switches itself off.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"

namespace engine {
class Camera;
class GameObject;
} // namespace engine
namespace engine::ui {
class RectTransform;
}

class GuiFollowSceneObject : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> sceneGO;
    engine::Ref<engine::Camera> followCam;
    engine::Ref<engine::ui::RectTransform> parentTF;
    bool manualInit = false;
    engine::Vector3 offset{};

    void Start() override;
    void Update() override;

    // The main camera and the parent rectangle when not set; without either the component is off.
    void Init();
    // The camera's viewport point of `world`, x times the parent's width, y times its height, z the
    // viewport depth.
    engine::Vector3 GetScreenPoint(engine::Vector3 world) const;
    engine::Vector3 GetOffset() const;
    void SetOffset(engine::Vector3 value) { offset = value; }
};
