/*
 * Builds the object tree of a breakable block and passes the unit's play-start and reset calls on
 * to it. The body carries the collider, the breaking logic and the shaker. The visual below it
 * falls, and the child below that spins, so each motion has its own transform.
 */
#include "game/gadgets/surfaces/DamagableUnit.h"

#include "DrumelRunTime/Vibrator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/PhysicsLayers.h"
#include "engine/render/Line.h"
#include "engine/render/SpriteRenderer.h"
#include "game/gadgets/surfaces/DamagableObject.h"

// Each play start overwrites the recorded pose and sets the flag that makes a later Reset restore
// rather than record.
void DamagableUnit::EnterPlayState() {
    if (DamagableObject* block = damagableObject.Get())
        block->SaveTFData();
}

void DamagableUnit::ResetState() {
    if (DamagableObject* block = damagableObject.Get())
        block->Reset();
}

void DamagableUnit::RegisterTemplate() {
    engine::Template::Register("Units/Damagable", "Damagable", [](engine::GameObject& object) {
        auto* unit = object.AddComponent<DamagableUnit>();
        unit->type = UnitType::Damagable;
        engine::GameObject* body = engine::GameObject::Create("Body", object.transform());
        body->SetLayer(engine::phys2d::PhysicsLayers::Damagable);
        auto* collider = body->AddComponent<engine::phys2d::BoxCollider2D>();
        collider->SetSize({1, 1});
        collider->SetIsTrigger(true);
        auto* block = body->AddComponent<DamagableObject>();
        // The block needs this reference to switch its collider off when it breaks and on again in
        // Reset.
        block->mainCollider = collider;
        unit->damagableObject = block;
        engine::GameObject* visual = engine::GameObject::Create("Visual", body->transform());
        block->visualTF = visual->transform();
        auto* shaker = body->AddComponent<Vibrator>();
        shaker->_x = true;
        shaker->_y = true;
        block->vibrator = shaker;
        // The spin has its own child because the fall tweens move the parent's local position and
        // Reset restores the two transforms separately. The crack line hangs below it and so turns
        // with the look.
        engine::GameObject* spun = engine::GameObject::Create("Rotation", visual->transform());
        block->rotationTF = spun->transform();
        auto* look = spun->AddComponent<engine::SpriteRenderer>();
        // The look is 0.05 smaller than the collider in both directions.
        look->size = {0.95f, 0.95f};
        look->color = engine::Color(0.55f, 0.5f, 0.45f, 1);
        // The cracks.
        engine::GameObject* crack = engine::GameObject::Create("Crack", spun->transform());
        // The small z offset keeps the line out of the sprite's own plane.
        crack->transform()->SetLocalPosition({0, 0, -0.01f});
        auto* line = crack->AddComponent<engine::Line>();
        line->start = {-0.35f, 0.3f, 0};
        line->end = {0.3f, -0.35f, 0};
        line->color = engine::Color(0.2f, 0.18f, 0.15f, 1);
    });
}
