/*
 * Moves settings between the unit's stored record and the box it holds, and hands the child units
 * over and back. ValidateRawData makes sure the record has an offset, LoadVector3Data copies it
 * onto the box, and SaveBinaryOffsetToUnitData writes the box's value back. Methods that use the
 * box look it up first and tolerate its absence. RegisterTemplate builds the objects that the
 * other methods work on.
 */
#include "game/gadgets/WeightSenseBoxUnit.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/PhysicsLayers.h"
#include "engine/render/SpriteRenderer.h"
#include "game/gadgets/WeightSenseBox.h"
#include "game/gadgets/WeightSensor.h"

#include <memory>
#include <vector>

void WeightSenseBoxUnit::InitVector3Data(UnitData& record) {
    WeightSenseBox* moving = box.Get();
    record.vector3s =
        std::make_shared<std::vector<engine::Vector3>>(1, moving ? moving->binaryOffset : engine::Vector3{});
}

void WeightSenseBoxUnit::ValidateRawData() {
    WeightSenseBox* moving = box.Get();
    if (!moving)
        return;
    // The template's offset, before any record replaced it.
    if (!templateOffsetTaken_) {
        // LoadVector3Data overwrites the box's offset, so the first value seen here is kept for
        // records that have none; the flag stops a loaded offset from replacing it.
        templateOffset_ = moving->binaryOffset;
        templateOffsetTaken_ = true;
    }
    if (!unitData.vector3s || unitData.vector3s->empty())
        unitData.vector3s = std::make_shared<std::vector<engine::Vector3>>(1, templateOffset_);
}

void WeightSenseBoxUnit::LoadVector3Data() {
    WeightSenseBox* moving = box.Get();
    if (moving && unitData.vector3s && !unitData.vector3s->empty())
        moving->binaryOffset = (*unitData.vector3s)[0];
}

void WeightSenseBoxUnit::SaveBinaryOffsetToUnitData() {
    WeightSenseBox* moving = box.Get();
    if (!moving)
        return;
    // An existing list is changed in place, so whatever shares it sees the new offset.
    if (!unitData.vector3s || unitData.vector3s->empty())
        unitData.vector3s = std::make_shared<std::vector<engine::Vector3>>(1);
    (*unitData.vector3s)[0] = moving->binaryOffset;
}

void WeightSenseBoxUnit::SetToggleStateData(const std::string& key, int toggleIndex) {
    WeightSenseBox* moving = box.Get();
    if (key != SENSE_TYPE || !moving)
        return;
    // Checked before the cast, since the index comes from stored data: 0 and 1 pass, while -1 or 2
    // leaves the type alone.
    if (toggleIndex < 0 || toggleIndex > static_cast<int>(WeightSenseBox::SenseType::Binary)) {
        engine::Log::Warning(
            "The weight box {} stores the sense type {}, which it does not have; its type stays", uid(),
            toggleIndex);
        return;
    }
    moving->senseType = static_cast<WeightSenseBox::SenseType>(toggleIndex);
}

// The box's collider is 1 by 1, so the rectangle's size can serve as the scale itself: 3 by 1
// cells give a platform 3 wide and 1 high. The depth keeps its scale.
void WeightSenseBoxUnit::UpdateVisual() {
    if (WeightSenseBox* moving = box.Get()) {
        engine::Transform* shown = moving->transform();
        const engine::Vector3 scale = shown->localScale();
        shown->SetLocalScale(
            {static_cast<float>(gridRect().width()), static_cast<float>(gridRect().height()), scale.z});
    }
    Unit::UpdateVisual();
}

void WeightSenseBoxUnit::EnterPlayState() {
    if (WeightSenseBox* moving = box.Get())
        SetChildrenToParent(moving->transform());
}

// The box goes home before the children leave it, so those riding on it are carried back as well.
void WeightSenseBoxUnit::ResetState() {
    if (WeightSenseBox* moving = box.Get())
        moving->ResetState();
    SetChildrenToParent(transform());
}

void WeightSenseBoxUnit::RegisterTemplate() {
    engine::Template::Register("Units/WeightSenseBox", "WeightSenseBox", [](engine::GameObject& object) {
        auto* unit = object.AddComponent<WeightSenseBoxUnit>();
        unit->type = UnitType::WeightSenseBox;
        unit->reSizeable = true;
        unit->parentable = true;
        unit->size = {3, 1};
        engine::GameObject* moving = engine::GameObject::Create("Box", object.transform());
        moving->SetLayer(engine::phys2d::PhysicsLayers::Platforms);
        moving->AddComponent<engine::phys2d::BoxCollider2D>()->SetSize({1, 1});
        auto* look = moving->AddComponent<engine::SpriteRenderer>();
        look->color = engine::Color(0.45f, 0.55f, 0.7f, 1);
        auto* weighing = moving->AddComponent<WeightSenseBox>();
        // Records without an offset take this one through ValidateRawData. It moves nothing until
        // the sense type is Binary, as the default entry below picks Continous.
        weighing->binaryOffset = {0, -3, 0};
        unit->box = weighing;
        // As a child of the box the sensor shares its scale, so its line spans the platform's full
        // width.
        engine::GameObject* sensor = engine::GameObject::Create("Sensor", moving->transform());
        sensor->AddComponent<WeightSensor>()->mainBox = weighing;
        unit->menuData = std::make_shared<UnitMenuData>();
        unit->menuData->toggleButtonData = {{SENSE_TYPE, "Sense", {"Continous", "Binary"}}};
        unit->defaultData = std::make_shared<UnitDefault>();
        unit->defaultData->dataEntries = {{SENSE_TYPE, 0}};
    });
}
