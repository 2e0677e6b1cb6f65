/*
 * Connects the facing toggle and the play state of a level unit to the arc preview on its child
 * object. A toggle change is stored in the preview and redrawn at once. Entering play deactivates
 * the child, and a reset activates it again.
 */
#include "game/gadgets/toasters/ToastTrajectoryLdPreviewUnit.h"

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "game/characters/abilities/FlipJumpPreviewLineDrawer.h"
#include "game/gadgets/toasters/ToastTrajectoryLdPreview.h"

void ToastTrajectoryLdPreviewUnit::SetToggleStateData(const std::string& key, int toggleIndex) {
    ToastTrajectoryLdPreview* shown = preview.Get();
    if (key != FACING_RIGHT || !shown)
        return;
    shown->facingRight = toggleIndex == 1;
    // Before the preview's Init has succeeded this draws nothing, but the stored facing is used by
    // the drawing in its Start.
    shown->UpdatePoints();
}

void ToastTrajectoryLdPreviewUnit::EnterPlayState() {
    if (ToastTrajectoryLdPreview* shown = preview.Get())
        shown->gameObject()->SetActive(false);
}

void ToastTrajectoryLdPreviewUnit::ResetState() {
    if (ToastTrajectoryLdPreview* shown = preview.Get())
        shown->gameObject()->SetActive(true);
}

void ToastTrajectoryLdPreviewUnit::RegisterTemplate() {
    engine::Template::Register(
        "Units/ToastTrajectoryPreview", "ToastTrajectoryPreview", [](engine::GameObject& object) {
            auto* unit = object.AddComponent<ToastTrajectoryLdPreviewUnit>();
            unit->type = UnitType::ToastTrajectoryPreview;
            engine::GameObject* holder = engine::GameObject::Create("Preview", object.transform());
            // The drawer is added before the preview, whose Awake looks for it on the same object.
            holder->AddComponent<FlipJumpPreviewLineDrawer>();
            unit->preview = holder->AddComponent<ToastTrajectoryLdPreview>();
            unit->menuData = std::make_shared<UnitMenuData>();
            unit->menuData->toggleButtonData = {{FACING_RIGHT, "Facing", {"Left", "Right"}}};
        });
}
