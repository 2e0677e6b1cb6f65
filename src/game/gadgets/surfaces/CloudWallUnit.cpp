/*
 * Fits a cloud wall's parts to the unit's rectangle, applies its two toggles and builds its
 * objects. Toggle changes and resets end in the wall's own ResetState, which sets solidity and
 * material, while size changes touch only transforms and the edge particles. The template shares
 * one pair of materials among all walls.
 */
#include "game/gadgets/surfaces/CloudWallUnit.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/PhysicsLayers.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/characters/PlayerZuri.h"
#include "game/gadgets/surfaces/CloudWall.h"
#include "game/gadgets/surfaces/CloudWallVisual.h"

void CloudWallUnit::SetToggleStateData(const std::string& key, int toggleIndex) {
    CloudWall* wall = cloudWall.Get();
    if (key == TOGGLE_IS_INVERSE && wall) {
        // The flag has to be set before the reset, which reads it to choose both the solid state
        // and the material.
        wall->isInverse = toggleIndex == 1;
        wall->ResetState();
    } else if (key == TOGGLE_INSIDE_WALL) {
        // State 1 moves the front part to z 0.3 and any other state to -0.3; the edge particles
        // are its child and move along.
        if (engine::Transform* front = frontWallTf.Get())
            front->SetLocalPosition({0, 0, toggleIndex == 1 ? frontWallZOffset2 : frontWallZOffset1});
    }
}

void CloudWallUnit::UpdateVisual() {
    const engine::Vector2 size = gridRect().worldSize();
    // The two boxes are one unit square, so the scale is the world size itself: a 1 by 3 rectangle
    // gives a box 1 wide and 3 high.
    for (engine::Transform* part : {colliderTf.Get(), testColliderTf.Get(), visualTf.Get()})
        if (part)
            part->SetLocalScale({size.x, size.y, 1});
    // The emitter shape is two units shorter than the wall on both axes and takes the height as
    // its third component: a 6 by 5 wall gives 4, 1, 3.
    if (CloudWall* wall = cloudWall.Get())
        if (engine::ParticleSystem* edge = wall->edgePS.Get())
            edge->shapeScale = {size.x - 2, 1, size.y - 2};
    Unit::UpdateVisual();
}

void CloudWallUnit::ResetState() {
    Unit::ResetState();
    // Leaves the wall as it is when cat and toast are apart: solid only if it is inverse.
    if (CloudWall* wall = cloudWall.Get())
        wall->ResetState();
}

void CloudWallUnit::RegisterTemplate() {
    engine::Template::Register("Units/CloudWall", "CloudWall", [](engine::GameObject& object) {
        auto* unit = object.AddComponent<CloudWallUnit>();
        unit->type = UnitType::CloudWall;
        unit->reSizeable = true;
        unit->size = {1, 3};
        auto* wall = object.AddComponent<CloudWall>();
        unit->cloudWall = wall;
        // Both materials must be in place before the sprite below takes the normal one. They are
        // shared, so a fade of one reaches every wall that uses it.
        wall->cloudWallMat = CloudWallVisual::SharedMaterial(false);
        wall->inverseCloudWallMat = CloudWallVisual::SharedMaterial(true);

        // Only the solid collider hangs under this switchable object. The look and the test
        // collider are children of the unit, so they stay active while the wall is off, when the
        // look can still fade and the test collider can still be found.
        engine::GameObject* solid = engine::GameObject::Create("Wall", object.transform());
        wall->wallGO = solid;
        engine::GameObject* collider = engine::GameObject::Create("Collider", solid->transform());
        collider->SetLayer(engine::phys2d::PhysicsLayers::Platforms);
        collider->AddComponent<engine::phys2d::BoxCollider2D>()->SetSize({1, 1});
        unit->colliderTf = collider->transform();

        engine::GameObject* look = engine::GameObject::Create("Visual", object.transform());
        auto* sprite = look->AddComponent<engine::SpriteRenderer>();
        sprite->SetSharedMaterial(wall->cloudWallMat);
        wall->mainMesh = sprite;
        unit->visualTf = look->transform();

        engine::GameObject* test = engine::GameObject::Create("Test Collider", object.transform());
        test->tag = PlayerZuri::CLOUD_WALL_TAG;
        test->SetLayer(engine::phys2d::PhysicsLayers::TestBlock);
        auto* testBox = test->AddComponent<engine::phys2d::BoxCollider2D>();
        testBox->SetSize({1, 1});
        // A trigger marks the wall's area without blocking movement, which matters while the solid
        // part is off.
        testBox->SetIsTrigger(true);
        unit->testColliderTf = test->transform();

        engine::GameObject* front = engine::GameObject::Create("Front", object.transform());
        // The same offset that state 0 of the "inside wall" toggle gives, in line with the default
        // entry below.
        front->transform()->SetLocalPosition({0, 0, unit->frontWallZOffset1});
        unit->frontWallTf = front->transform();
        engine::GameObject* edge = engine::GameObject::Create("Edge", front->transform());
        auto* particles = edge->AddComponent<engine::ParticleSystem>();
        particles->startColor = engine::Color(1, 1, 1, 0.6f);
        wall->edgePS = particles;

        unit->menuData = std::make_shared<UnitMenuData>();
        unit->menuData->toggleButtonData = {
            {TOGGLE_IS_INVERSE, "Inverse", {"Normal", "Inverse"}},
            {TOGGLE_INSIDE_WALL, "Inside Wall", {"Front", "Inside"}},
        };
        unit->defaultData = std::make_shared<UnitDefault>();
        unit->defaultData->dataEntries = {{TOGGLE_IS_INVERSE, 0}, {TOGGLE_INSIDE_WALL, 0}};
    });
}
