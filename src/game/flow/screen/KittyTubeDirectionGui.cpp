/*
 * Builds four arrows around a point on a canvas and shows those that a direction mask contains. An
 * event brings a world position and a mask: the position is projected into the parent rectangle to
 * move the root, then the mask switches the arrows. The arrows are children of the root, so moving
 * it carries them all.
 */
#include "game/flow/screen/KittyTubeDirectionGui.h"

#include "Drumel.Common/GameEvent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

KittyTubeDirectionGui* KittyTubeDirectionGui::Build(engine::GameObject* canvas, float arrowSize,
                                                    float spacing) {
    engine::GameObject* root =
        engine::GameObject::Create("Tube Direction Gui", canvas ? canvas->transform() : nullptr);
    auto* rect = root->AddComponent<engine::ui::RectTransform>();
    // Anchored to the parent's lower-left corner, the root's anchoredPosition counts from the same
    // origin as the viewport point that GetScreenPoint scales.
    rect->anchorMin = rect->anchorMax = {0, 0};
    rect->sizeDelta = {0, 0};
    auto* gui = root->AddComponent<KittyTubeDirectionGui>();
    const auto arrow = [&](const char* name, engine::Vector2 at) {
        engine::GameObject* object = engine::GameObject::Create(name, root->transform());
        auto* place = object->AddComponent<engine::ui::RectTransform>();
        // The root has no size, so its centre is the junction's point itself and the arrow's
        // position is a plain distance from it.
        place->anchorMin = place->anchorMax = {0.5f, 0.5f};
        place->anchoredPosition = at;
        place->sizeDelta = {arrowSize, arrowSize};
        auto* image = object->AddComponent<engine::ui::Image>();
        image->color = engine::Color(1, 0.85f, 0.3f, 1);
        image->raycastTarget = false;
        object->SetActive(false);
        return object;
    };
    gui->arrowUp = arrow("Up", {0, spacing});
    gui->arrowDown = arrow("Down", {0, -spacing});
    gui->arrowLeft = arrow("Left", {-spacing, 0});
    gui->arrowRight = arrow("Right", {spacing, 0});
    if (canvas)
        gui->parentTF = canvas->GetComponent<engine::ui::RectTransform>();
    return gui;
}

const engine::ListenerTable& KittyTubeDirectionGui::Listeners() const {
    using F = KittyTubeDirectionGui;
    static const engine::ListenerTable table{
        engine::On<&F::OnShowInputDirections>("OnShowInputDirections", {GameEvent::ShowInputDirections}),
    };
    return table;
}

engine::Vector3 KittyTubeDirectionGui::GetScreenPoint(engine::Vector3 world) const {
    // The main camera is looked up on each call and not stored, so a later change of main camera
    // takes effect at the next show.
    const engine::Camera* camera = followCam ? followCam.Get() : engine::Camera::main();
    const engine::ui::RectTransform* parent = parentTF.Get();
    if (!parent && transform()->parent())
        parent = transform()->parent()->gameObject()->GetComponent<engine::ui::RectTransform>();
    if (!camera || !parent)
        return {};
    // In a 1920 × 1080 parent, a viewport point of (0.25, 0.5) becomes (480, 540). Without a
    // camera or a parent rectangle the result is zero, which puts the arrows at the lower-left
    // corner.
    const engine::Vector3 viewport = camera->WorldToViewportPoint(world);
    const engine::Rect area = parent->rect();
    return {viewport.x * area.width, viewport.y * area.height, viewport.z};
}

// The position is taken once per event; the arrows do not follow the junction if the camera moves
// afterwards.
void KittyTubeDirectionGui::OnShowInputDirections(engine::Vector3 worldPos, DirectionMask mask) {
    if (auto* rect = gameObject()->GetComponent<engine::ui::RectTransform>()) {
        const engine::Vector3 point = GetScreenPoint(worldPos);
        rect->anchoredPosition = {point.x, point.y};
    }
    SetArrows(mask);
}

void KittyTubeDirectionGui::SetArrows(DirectionMask mask) {
    directionMask = mask;
    const std::pair<engine::GameObject*, Direction> arrows[] = {{arrowUp.Get(), Direction::UP},
                                                                {arrowDown.Get(), Direction::DOWN},
                                                                {arrowLeft.Get(), Direction::LEFT},
                                                                {arrowRight.Get(), Direction::RIGHT}};
    // Each arrow is set on or off, so a mask of UP and LEFT also hides a DOWN left from the
    // previous junction.
    for (const auto& [arrow, direction] : arrows)
        if (arrow)
            arrow->SetActive(DirectionExtention::Contain(mask, direction));
}

// Switches the arrows off but leaves directionMask at the last mask shown.
void KittyTubeDirectionGui::Hide() {
    for (engine::GameObject* arrow : {arrowUp.Get(), arrowDown.Get(), arrowLeft.Get(), arrowRight.Get()})
        if (arrow)
            arrow->SetActive(false);
}

// The arrows are separate objects, so without this they would stay on screen when just this
// component is switched off.
void KittyTubeDirectionGui::OnDisable() {
    Hide();
}
