/*
 * Builds and sizes a resizable zone marked with the tag that SwapDroid defines for its dead zones.
 * The collider and the drawn rectangle hang side by side under the unit, so the two menu choices,
 * layer and padding, change only the look. A change of either choice runs the same refresh as a
 * resize.
 */
#include "game/gadgets/droid/DroidDeadZoneUnit.h"

#include "Vesk.LD.Runtime/model/UnitMenuData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/PhysicsLayers.h"
#include "engine/render/Rectangle.h"
#include "game/gadgets/droid/SwapDroid.h"

void DroidDeadZoneUnit::UpdateVisual() {
    SetVisualSize();
    Unit::UpdateVisual();
}

// The collider is sized before the check for a visual, so the zone keeps its proper area even
// without one.
void DroidDeadZoneUnit::SetVisualSize() {
    const engine::Vector2 size = gridRect().worldSize();
    if (engine::phys2d::BoxCollider2D* collider = zoneCollider.Get())
        collider->SetSize(size);
    engine::Transform* visual = visualTF.Get();
    if (!visual)
        return;
    // A padded zone of 3 by 4 is drawn 3 by 6 while its collider stays 3 by 4. A state other than
    // 1 counts as unpadded, and likewise as the back layer below.
    const bool padded = GetToggleState(TOGGLE_VISUAL_PADDING) == 1;
    visual->SetLocalScale({size.x, size.y + (padded ? 2.0f : 0.0f), 1});
    visual->SetLocalPosition({0, 0, GetToggleState(TOGGLE_TYPE) == 1 ? fgPosZ : bgPosz});
}

// Only reports a value outside 0 and 1; the redraw for a changed choice happens in OnToggleState.
void DroidDeadZoneUnit::SetToggleStateData(const std::string& key, int toggleIndex) {
    if ((key == TOGGLE_TYPE || key == TOGGLE_VISUAL_PADDING) && (toggleIndex < 0 || toggleIndex > 1))
        engine::Log::Warning("Droid dead zone {}: \"{}\" {} is not one of its choices; ignored", uid(), key,
                             toggleIndex);
}

// Other toggle keys have no effect on this zone's look, so they cause no redraw.
void DroidDeadZoneUnit::OnToggleState(const std::string& key, int /*toggleIndex*/) {
    if (key == TOGGLE_TYPE || key == TOGGLE_VISUAL_PADDING)
        UpdateVisual();
}

void DroidDeadZoneUnit::RegisterTemplate() {
    engine::Template::Register(kTemplatePath, "Droid Dead Zone", [](engine::GameObject& object) {
        auto* unit = object.AddComponent<DroidDeadZoneUnit>();
        unit->type = UnitType::DroidDeadZone;
        unit->reSizeable = true;
        engine::GameObject* zone = engine::GameObject::Create("Zone", object.transform());
        zone->SetLayer(engine::phys2d::PhysicsLayers::TestBlock);
        zone->tag = SwapDroid::kDeadZoneTag;
        auto* collider = zone->AddComponent<engine::phys2d::BoxCollider2D>();
        collider->SetIsTrigger(true);
        unit->colliderTF = zone->transform();
        unit->zoneCollider = collider;
        // A sibling of the zone object and not its child, so that its scale and depth offset leave
        // the collider alone.
        engine::GameObject* visual = engine::GameObject::Create("Visual", object.transform());
        visual->AddComponent<engine::Rectangle>()->color = engine::Color(0.85f, 0.3f, 0.3f, 0.25f);
        unit->visualTF = visual->transform();
        unit->menuData = std::make_shared<UnitMenuData>();
        unit->menuData->toggleButtonData = {{TOGGLE_TYPE, "Layer", {"Back", "Front"}},
                                            {TOGGLE_VISUAL_PADDING, "Padding", {"None", "Padded"}}};
    });
}
