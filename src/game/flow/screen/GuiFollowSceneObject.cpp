/*
 * Projects a world object into the parent rectangle and places the element there on each update.
 * Init has to find the camera and the rectangle first, since the projection needs both. GetOffset
 * measures the gap between the object's point and the element; stored as the offset, it keeps the
 * element where it stands.
 */
#include "game/flow/screen/GuiFollowSceneObject.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

// With manualInit set, Init is left to the owner; an Update that comes before a camera is set
// switches the component off.
void GuiFollowSceneObject::Start() {
    if (!manualInit)
        Init();
}

void GuiFollowSceneObject::Init() {
    if (!followCam)
        followCam = engine::Camera::main();
    if (!followCam) {
        SetEnabled(false);
        return;
    }
    if (!parentTF) {
        engine::Transform* parent = transform()->parent();
        auto* rect = parent ? parent->gameObject()->GetComponent<engine::ui::RectTransform>() : nullptr;
        if (!rect) {
            SetEnabled(false);
            return;
        }
        parentTF = rect;
    }
}

engine::Vector3 GuiFollowSceneObject::GetScreenPoint(engine::Vector3 world) const {
    const engine::Camera* camera = followCam.Get();
    const engine::ui::RectTransform* parent = parentTF.Get();
    if (!camera || !parent)
        return {};
    // Viewport coordinates are fractions of the view: (0.5, 0.25) in an 800 × 600 parent gives
    // (400, 150).
    const engine::Vector3 viewport = camera->WorldToViewportPoint(world);
    const engine::Rect area = parent->rect();
    return {viewport.x * area.width, viewport.y * area.height, viewport.z};
}

engine::Vector3 GuiFollowSceneObject::GetOffset() const {
    const engine::GameObject* target = sceneGO.Get();
    if (!followCam || !target)
        return {};
    return GetScreenPoint(target->transform()->position()) - transform()->position();
}

void GuiFollowSceneObject::Update() {
    const engine::GameObject* target = sceneGO.Get();
    // A followed object that is gone leaves nothing to follow: reading it every frame would fail.
    if (!followCam || !target) {
        SetEnabled(false);
        return;
    }
    transform()->SetPosition(GetScreenPoint(target->transform()->position()) - offset);
}
