/*
 * Ties the toast clone's checkpoint to its editor unit. The registered template builds the unit,
 * the checkpoint component and the nodes it moves between, and links them through checkPoint; the
 * unit's hooks then act through that reference and do nothing when it is empty.
 */
#include "Vesk.LD.Runtime/model/ToastCloneCheckPointUnit.h"

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"

void ToastCloneCheckPointUnit::SetToggleStateData(const std::string& key, int toggleIndex) {
    // The index follows the order of the labels in RegisterTemplate: 0 is "Left" and 1 is "Right",
    // so a new record's 0 faces left.
    if (key == TOGGLE_SPAWN_DIRECTION)
        if (ToastPlayerCheckPoint* point = checkPoint.Get())
            point->IsFacingRight = toggleIndex == 1;
}

void ToastCloneCheckPointUnit::ResetState() {
    if (ToastPlayerCheckPoint* point = checkPoint.Get())
        point->Hide();
}

void ToastCloneCheckPointUnit::RegisterTemplate() {
    engine::Template::Register(kTemplatePath, "Toast Clone Check Point", [](engine::GameObject& object) {
        auto* unit = object.AddComponent<ToastCloneCheckPointUnit>();
        unit->type = UnitType::ToastCloneCheckPoint;
        auto* point = object.AddComponent<ToastPlayerCheckPoint>();
        point->PlayerType = PlayerCheckPoint::Type::ToastClone;
        unit->checkPoint = point;
        engine::GameObject* visual = engine::GameObject::Create("Visual", object.transform());
        engine::GameObject* shown = engine::GameObject::Create("Show Up", object.transform());
        engine::GameObject* hidden = engine::GameObject::Create("Hide", object.transform());
        // The markers are siblings of the visual, so their local positions can be given to it
        // directly. From -0.5 to 0.5 the full rise is 1 unit.
        shown->transform()->SetLocalPosition({0, 0.5f, 0});
        hidden->transform()->SetLocalPosition({0, -0.5f, 0});
        point->visual = visual->transform();
        point->showUpPos = shown->transform();
        point->hidePos = hidden->transform();
        unit->menuData = std::make_shared<UnitMenuData>();
        unit->menuData->toggleButtonData = {{TOGGLE_SPAWN_DIRECTION, "Facing", {"Left", "Right"}}};
    });
}
