/*
 * Assembles a one-by-one trigger box with a cross drawn over it, and offers the sensor on the same
 * object as the source for the unit's wiring. A reset of the unit is passed on to that sensor, or
 * does nothing if the sensor is gone.
 */
#include "game/gadgets/sensors/SpeedySensorUnit.h"

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/PhysicsLayers.h"
#include "engine/render/SpriteRenderer.h"
#include "game/gadgets/GadgetLook.h"
#include "game/gadgets/SpeedySensor.h"

::TriggerSource* SpeedySensorUnit::TriggerSource() {
    return sensor.Get();
}

void SpeedySensorUnit::ResetState() {
    if (SpeedySensor* live = sensor.Get())
        live->ResetState();
}

void SpeedySensorUnit::RegisterTemplate() {
    engine::Template::Register("Units/SpeedySensor", "SpeedySensor", [](engine::GameObject& object) {
        auto* unit = object.AddComponent<SpeedySensorUnit>();
        unit->type = UnitType::SpeedySensor;
        object.SetLayer(engine::phys2d::PhysicsLayers::Props);
        auto* collider = object.AddComponent<engine::phys2d::BoxCollider2D>();
        collider->SetIsTrigger(true);
        collider->SetSize({1, 1});
        auto* sensor = object.AddComponent<SpeedySensor>();
        sensor->mainCollider = collider;
        unit->sensor = sensor;
        engine::GameObject* cross = engine::GameObject::Create("Visual", object.transform());
        // Both bars hang under this one transform, so turning it turns the whole cross while the
        // trigger box on the unit's object keeps still.
        sensor->visual = cross->transform();
        // The same bar lying and standing; its length of 0.9 stays within the 1 by 1 trigger.
        for (const engine::Vector2 size : {engine::Vector2{0.9f, 0.18f}, engine::Vector2{0.18f, 0.9f}}) {
            engine::GameObject* bar = engine::GameObject::Create("Bar", cross->transform());
            auto* look = bar->AddComponent<engine::SpriteRenderer>();
            look->size = size;
            look->color = GadgetLook::kGeneralColor;
        }
    });
}
