/*
 * Builds a resizable toast sensor that is both a source and a target of trigger wiring, and keeps
 * its time in step with the stored record. ValidateRawData notes the template's time and fills an
 * empty record, LoadVector3Data moves a usable stored time into the sensor, and SetTime carries an
 * edit to both. Validation has to come before the first load, since it takes the time that a
 * refused entry falls back to.
 */
#include "game/gadgets/sensors/ToastSensorUnit.h"

#include "Vesk.LD.Runtime/model/TriggerTarget.h"
#include "Vesk.LD.Runtime/model/UnitNumberText.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/PhysicsLayers.h"
#include "engine/render/Disc.h"
#include "engine/render/SpriteRenderer.h"
#include "game/gadgets/GadgetLook.h"
#include "game/gadgets/ToastSensor.h"

#include <cmath>
#include <memory>
#include <vector>

::TriggerSource* ToastSensorUnit::TriggerSource() {
    return toastSensor.Get();
}

::TriggerTarget* ToastSensorUnit::TriggerTarget() {
    return triggerTarget.Get();
}

// Writes the sensor's present time to all three components. A missing sensor gives 0, a time that
// a load refuses.
void ToastSensorUnit::InitVector3Data(UnitData& record) {
    const float t = toastSensor ? toastSensor->time : 0.0f;
    record.vector3s = std::make_shared<std::vector<engine::Vector3>>(1, engine::Vector3{t, t, t});
}

void ToastSensorUnit::ValidateRawData() {
    ToastSensor* sensor = toastSensor.Get();
    if (!sensor)
        return;
    // The time is taken only once, before a load can replace it. Read again later, a loaded 5 in
    // the sensor would pass for the template's time and end up in the next empty record.
    if (!templateTimeTaken_) {
        templateTime_ = sensor->time;
        templateTimeTaken_ = true;
    }
    if (!unitData.vector3s || unitData.vector3s->empty())
        unitData.vector3s = std::make_shared<std::vector<engine::Vector3>>(
            1, engine::Vector3{templateTime_, templateTime_, templateTime_});
}

void ToastSensorUnit::LoadVector3Data() {
    ToastSensor* sensor = toastSensor.Get();
    if (!sensor || !unitData.vector3s || unitData.vector3s->empty())
        return;
    const float stored = (*unitData.vector3s)[0].x;
    // A time that is not above zero would give the ring no time to count and the spin none to turn.
    if (!std::isfinite(stored) || stored <= 0) {
        engine::Log::Warning("The toast sensor {} stores the time {}, which is not above 0; it keeps {}",
                             uid(), stored, templateTime_);
        // The sensor may still hold the time of an earlier load, so it is set back explicitly. The
        // refused entry itself stays in the record.
        sensor->time = templateTime_;
        return;
    }
    sensor->time = stored;
}

void ToastSensorUnit::WriteTimeEntry() {
    const float t = toastSensor ? toastSensor->time : 0.0f;
    if (!unitData.vector3s || unitData.vector3s->empty())
        unitData.vector3s = std::make_shared<std::vector<engine::Vector3>>(1);
    (*unitData.vector3s)[0] = {t, t, t};
}

void ToastSensorUnit::SetTime(float t) {
    // Zero, negative and NaN times fail this test. The entry is then written from the sensor's
    // unchanged time, so the record and the sensor still agree.
    if (ToastSensor* sensor = toastSensor.Get(); sensor && t > 0)
        sensor->time = t;
    WriteTimeEntry();
}

std::optional<std::string> ToastSensorUnit::GetProperty(const std::string& key) {
    if (key != SENSOR_TIME || !toastSensor)
        return std::nullopt;
    return UnitNumberText::Format(toastSensor->time);
}

void ToastSensorUnit::SetProperty(const std::string& key, const std::string& value) {
    if (key != SENSOR_TIME)
        return;
    // Text that does not parse as a number leaves both the sensor and the record alone.
    if (const std::optional<float> t = UnitNumberText::ParseFloat(value))
        SetTime(*t);
}

void ToastSensorUnit::UpdateVisual() {
    const engine::Vector2 size = gridRect().worldSize();
    // The visual is scaled, but the collider is given its size directly because it sits on the
    // unit's object, whose scale is not touched here. An area of 3 by 2 gives the visual the scale
    // (3, 2) and the box the size 3 by 2.
    if (engine::Transform* shown = visualTF.Get())
        shown->SetLocalScale({size.x, size.y, shown->localScale().z});
    if (engine::phys2d::BoxCollider2D* collider = boxCollider2D.Get())
        collider->SetSize(size);
    Unit::UpdateVisual();
}

void ToastSensorUnit::ResetState() {
    if (ToastSensor* sensor = toastSensor.Get())
        sensor->ResetState();
}

void ToastSensorUnit::RegisterTemplate() {
    engine::Template::Register("Units/ToastSensor", "ToastSensor", [](engine::GameObject& object) {
        auto* unit = object.AddComponent<ToastSensorUnit>();
        unit->type = UnitType::ToastSensor;
        unit->reSizeable = true;
        object.SetLayer(engine::phys2d::PhysicsLayers::Props);
        auto* collider = object.AddComponent<engine::phys2d::BoxCollider2D>();
        collider->SetIsTrigger(true);
        collider->SetSize({1, 1});
        unit->boxCollider2D = collider;
        unit->triggerTarget = object.AddComponent<::TriggerTarget>();

        engine::GameObject* sized = engine::GameObject::Create("Visual", object.transform());
        // The ring and the spinner share this parent, so UpdateVisual sizes them with one scale.
        unit->visualTF = sized->transform();
        engine::GameObject* ring = engine::GameObject::Create("Ring", sized->transform());
        auto* disc = ring->AddComponent<engine::Disc>();
        disc->type = engine::DiscType::Arc;
        disc->radius = 0.42f;
        disc->thickness = 0.08f;
        disc->color = GadgetLook::kToastColor;
        // The cross has a transform of its own, which lets the sensor turn it without turning the
        // ring.
        engine::GameObject* spinner = engine::GameObject::Create("Spinner", sized->transform());
        for (const engine::Vector2 size : {engine::Vector2{0.5f, 0.12f}, engine::Vector2{0.12f, 0.5f}}) {
            engine::GameObject* bar = engine::GameObject::Create("Bar", spinner->transform());
            auto* look = bar->AddComponent<engine::SpriteRenderer>();
            look->size = size;
            look->color = GadgetLook::kToastColor;
        }

        // The sensor wakes after its parts exist, so that it takes the spinner's start angle.
        auto* sensor = object.AddComponent<ToastSensor>();
        sensor->visual = spinner->transform();
        sensor->disc = disc;
        sensor->sensorSFX = "Play_sfx_toast_sensor";
        // The curve climbs from 0 to 1, steeply at first and level at the end.
        sensor->curve = engine::AnimationCurve{{0, 0, 2, 2}, {1, 1, 0, 0}};
        unit->toastSensor = sensor;
    });
}
