/*
 * Fits a resizable dead zone to its grid rectangle and builds its template. The template puts the
 * trigger collider, the zone component and the quarter-turn rotation on one child, with the drawn
 * rectangle beneath it, so the turn applies to contact and look alike. A visual refresh first
 * writes the size into both, then lets the base class finish.
 */
#include "game/gadgets/collectibles/CollectibleDeadZoneUnit.h"

#include "Vesk.LD.Runtime/model/UnitVisualRotation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/render/Rectangle.h"
#include "game/gadgets/GadgetLook.h"
#include "game/gadgets/collectibles/CollectibleDeadZone.h"

#include <utility>

void CollectibleDeadZoneUnit::UpdateVisual() {
    SetVisualSize();
    Unit::UpdateVisual();
}

engine::Vector2 CollectibleDeadZoneUnit::SetVisualSize() {
    engine::Vector2 size = gridRect().worldSize();
    // With a world rectangle of 2 by 5, facing 1 or 3 gives a local size of 5 by 2, which the
    // child's quarter turn brings back to 2 by 5. Facings 0 and 2 keep the axes as they are.
    const int facing = GetToggleState(TOGGLE_DIRECTION_4);
    // The grid rectangle is already turned; the zone's own frame is not.
    if (facing == 1 || facing == 3)
        std::swap(size.x, size.y);
    if (engine::Transform* visual = visualTF.Get())
        visual->SetLocalScale({size.x, size.y, 1});
    if (engine::phys2d::BoxCollider2D* collider = zoneCollider.Get())
        collider->SetSize(size);
    return size;
}

void CollectibleDeadZoneUnit::RegisterTemplate() {
    engine::Template::Register(kTemplatePath, "Collectible Dead Zone", [](engine::GameObject& object) {
        auto* unit = object.AddComponent<CollectibleDeadZoneUnit>();
        unit->type = UnitType::CollectibleDeadZone;
        unit->reSizeable = true;
        engine::GameObject* turned = engine::GameObject::Create("Zone", object.transform());
        turned->AddComponent<UnitVisualRotation>()->data = GadgetLook::kDirection4;
        auto* collider = turned->AddComponent<engine::phys2d::BoxCollider2D>();
        collider->SetIsTrigger(true);
        unit->zoneCollider = collider;
        unit->deadZone = turned->AddComponent<CollectibleDeadZone>();
        engine::GameObject* visual = engine::GameObject::Create("Visual", turned->transform());
        auto* rect = visual->AddComponent<engine::Rectangle>();
        rect->color = engine::Color(0.9f, 0.75f, 0.2f, 0.25f);
        // The scale is written to this inner node, so it never stretches the collider, which gets
        // its size separately.
        unit->visualTF = visual->transform();
        unit->shapeRect = rect;
        unit->menuData = std::make_shared<UnitMenuData>();
        unit->menuData->toggleButtonData = {
            {TOGGLE_DIRECTION_4, "Direction", {"Up", "Right", "Down", "Left"}}};
    });
}
