/*
 * Sets up a resizable gravity zone and passes level events on to its GravityTriggerZone, which
 * does the actual switching. The unit sizes the look and the trigger box from the same grid
 * rectangle, stores the inversion choice in the zone, and resets the zone when a container starts
 * or the state is reset. The gravity object is built inactive and handed to the zone, so its state
 * follows the zone's SetActive.
 */
#include "game/gadgets/gates/GravityZoneUnit.h"

#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/GameUtil.h"
#include "Vesk.LD.Runtime/model/WorldGrid.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/PhysicsLayers.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"

void GravityZoneUnit::SetToggleStateData(const std::string& key, int toggleIndex) {
    Unit::SetToggleStateData(key, toggleIndex);
    if (key != DEFAULT_STATE)
        return;
    if (GravityTriggerZone* zone = triggerZone.Get()) {
        zone->invertTrigger = toggleIndex == 1;
        // The reset applies the new flag at once: in play, index 1 turns the untriggered zone on
        // and index 0 turns it off.
        zone->Reset();
    }
}

void GravityZoneUnit::UpdateVisual() {
    SetVisualSize(gridRect().size());
    Unit::UpdateVisual();
}

// The look is stretched by its scale while the box gets a size of its own, because they sit on
// different objects. sizeOffset changes only the box, so the area can be made larger or smaller
// than what is seen.
void GravityZoneUnit::SetVisualSize(engine::Vector2Int cells) {
    const engine::Vector2 w =
        WorldGrid::GetWorldVector(engine::Vector2(static_cast<float>(cells.x), static_cast<float>(cells.y)));
    if (engine::Transform* visual = visualTF.Get())
        visual->SetLocalScale({w.x, w.y, 1});
    if (engine::phys2d::BoxCollider2D* box = boxCollider.Get())
        box->SetSize(w + sizeOffset);
}

void GravityZoneUnit::EnterContainerMode() {
    Unit::EnterContainerMode();
    MaterialThemeUpdate();
}

// The event is sent only for a muted zone; with the toggle at 0 nothing is dispatched.
void GravityZoneUnit::EnterPlayState() {
    Unit::EnterPlayState();
    if (GetToggleState(std::string(MUTE_EXIT_SFX)) == 1)
        GameUtil::Dispatch(this, GameEvent::SetGravityZoneExitSFX, false);
}

// Puts the zone in its untriggered state as the container starts, so an inverted zone begins
// switched on.
void GravityZoneUnit::OnStartContainer() {
    if (GravityTriggerZone* zone = triggerZone.Get())
        zone->Reset();
}

void GravityZoneUnit::ResetState() {
    Unit::ResetState();
    if (GravityTriggerZone* zone = triggerZone.Get())
        zone->Reset();
}

void GravityZoneUnit::RegisterTemplate() {
    engine::Template::Register(kTemplatePath, "GravityZone", [](engine::GameObject& object) {
        auto* unit = object.AddComponent<GravityZoneUnit>();
        unit->type = UnitType::GravityZone;
        unit->size = {4, 4};
        unit->reSizeable = true;
        auto* zone = object.AddComponent<GravityTriggerZone>();
        unit->triggerZone = zone;

        engine::GameObject* look = engine::GameObject::Create("Zone Look", object.transform());
        look->transform()->SetLocalPosition({0, 0, 0.2f});
        auto* renderer = look->AddComponent<engine::SpriteRenderer>();
        auto material = std::make_shared<engine::Material>("Universal Render Pipeline/Unlit", "Gravity Zone");
        material->SetColor(kZoneColor);
        // The property name is taken from the zone, so the material and the fade work on the same
        // value. It starts at 0, the off end of the fade, to match the inactive gravity object.
        material->SetFloat(zone->tweenProperty, 0);
        material->alphaProperty = zone->tweenProperty;
        renderer->SetSharedMaterial(material);
        zone->meshRenderer = renderer;
        unit->visualTF = look->transform();

        // The gravity itself: a trigger area on the test-block layer whose up points down, so the
        // characters inside fall upwards.
        engine::GameObject* gravity = engine::GameObject::Create("Gravity", object.transform());
        gravity->SetLayer(engine::phys2d::PhysicsLayers::TestBlock);
        gravity->transform()->SetLocalRotation(engine::Quaternion::Euler(0, 0, 180));
        unit->gravityZone = gravity->AddComponent<engine::platformer::GravityZone>();
        auto* box = gravity->AddComponent<engine::phys2d::BoxCollider2D>();
        box->SetIsTrigger(true);
        unit->boxCollider = box;
        // SetActive on the zone does nothing outside play, so the gravity stays off there unless
        // something else enables it.
        gravity->SetActive(false);
        // Puts the object on the list the zone switches; without this entry the look would fade
        // but the gravity would never turn on.
        zone->gravityGOs.emplace_back(gravity);

        unit->menuData = std::make_shared<UnitMenuData>();
        unit->menuData->toggleButtonData = {{DEFAULT_STATE, "Default", {"Off", "On"}},
                                            {MUTE_EXIT_SFX, "Exit Sound", {"On", "Muted"}}};
        unit->defaultData = std::make_shared<UnitDefault>();
        // Both start at 0: the zone is off until triggered, and the exit sound is heard.
        unit->defaultData->dataEntries = {{DEFAULT_STATE, 0}, {MUTE_EXIT_SFX, 0}};
    });
}
