/*
 * Builds a resizable timer zone and joins it to the level's wiring in both directions. The unit's
 * own object holds the outgoing trigger source, while a child holds the trigger box, the outline
 * and the TimerZone that serves as the incoming target. A reset hides the label but leaves the
 * clock's stamp as it was.
 */
#include "game/gadgets/sensors/TimerZoneUnit.h"

#include "Vesk.LD.Runtime/model/TriggerSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/PhysicsLayers.h"
#include "engine/render/Rectangle.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/gadgets/sensors/TimerZone.h"

::TriggerSource* TimerZoneUnit::TriggerSource() {
    return triggerSource.Get();
}

::TriggerTarget* TimerZoneUnit::TriggerTarget() {
    return source.Get();
}

void TimerZoneUnit::ResetState() {
    if (TimerZone* zone = source.Get())
        zone->HideLabel();
}

void TimerZoneUnit::UpdateVisual() {
    // Only the zone child is scaled. The label is its sibling under the unit, so its text is not
    // stretched along with the area.
    if (TimerZone* zone = source.Get())
        zone->SetSize(gridRect().worldSize());
    Unit::UpdateVisual();
}

void TimerZoneUnit::RegisterTemplate() {
    engine::Template::Register("Units/TimerZone", "TimerZone", [](engine::GameObject& object) {
        auto* unit = object.AddComponent<TimerZoneUnit>();
        unit->type = UnitType::TimerZone;
        unit->reSizeable = true;
        unit->triggerSource = object.AddComponent<::TriggerSource>();

        engine::GameObject* area = engine::GameObject::Create("Zone", object.transform());
        area->SetLayer(engine::phys2d::PhysicsLayers::Props);
        auto* collider = area->AddComponent<engine::phys2d::BoxCollider2D>();
        collider->SetIsTrigger(true);
        collider->SetSize({1, 1});
        auto* outline = area->AddComponent<engine::Rectangle>();
        outline->hollow = true;
        outline->thickness = 0.04f;
        outline->width = 1;
        outline->height = 1;
        outline->color = engine::Color(0.5f, 0.9f, 0.9f, 1);

        engine::GameObject* text = engine::GameObject::Create("Label", object.transform());
        auto* rect = text->AddComponent<engine::ui::RectTransform>();
        rect->sizeDelta = {2, 0.6f};
        auto* label = text->AddComponent<engine::ui::Text>();
        label->fontSize = 0.4f;
        label->alignment = engine::TextAnchor::MiddleCenter;
        // The label starts switched off, because it is shown only from the player's entry until
        // the exit or a reset.
        label->SetEnabled(false);

        // The zone goes on the object that has the trigger box and the outline, since SetSize
        // scales its own transform to size them.
        auto* zone = area->AddComponent<TimerZone>();
        zone->mainLabel = label;
        unit->source = zone;
    });
}
