/*
 * Fits a deadly strip to its grid rectangle and keeps its particles in the look's material.
 * UpdateVisual derives the look's scale, the trigger's size and the emitter's place, width and
 * rate from the same width and height. The template only creates and links these pieces, so their
 * final sizes come from UpdateVisual.
 */
#include "game/gadgets/surfaces/DeadlyObjectUnit.h"

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/gadgets/surfaces/DeadlyObject.h"

void DeadlyObjectUnit::UpdateVisual() {
    const float w = static_cast<float>(gridRect().width());
    const float h = static_cast<float>(gridRect().height());
    // The look's sprite is scaled in x and y, while its z scale is kept as it was.
    if (engine::Transform* look = visualTF.Get())
        look->SetLocalScale({w, h, look->localScale().z});
    Unit::UpdateVisual();
    // The offset is taken from the whole side, half of it at each edge: a 2 by 1 strip gets a
    // trigger of 1.6 by 0.6, which lies 0.2 inside the look all round.
    if (engine::phys2d::BoxCollider2D* collider = boxCollider2D.Get())
        collider->SetSize({w - colliderOffset, h - colliderOffset});
    if (engine::ParticleSystem* particles = mainPS.Get()) {
        // Half the height up from the centre is the top edge. For a 2 by 1 strip that is y = 0.5,
        // with a shape scale of 1 and a rate of 2 * 2 = 4; doubling the width doubles the rate, so
        // the row stays equally dense.
        particles->transform()->SetLocalPosition({0, h / 2, 0});
        particles->shapeScale = {w / 2, 1, 1};
        particles->rateOverTime = w * baseRateOverTime;
    }
}

void DeadlyObjectUnit::MaterialThemeUpdate() {
    // The base update goes first, so the material read below is the one the look has after it.
    Unit::MaterialThemeUpdate();
    engine::Transform* look = visualTF.Get();
    engine::ParticleSystem* particles = mainPS.Get();
    if (!look || !particles)
        return;
    if (auto* renderer = look->GetComponent<engine::Renderer>())
        if (std::shared_ptr<engine::Material> themed = renderer->sharedMaterial())
            particles->SetSharedMaterial(std::move(themed));
}

void DeadlyObjectUnit::RegisterTemplate() {
    engine::Template::Register("Units/Deadly", "Deadly", [](engine::GameObject& object) {
        auto* unit = object.AddComponent<DeadlyObjectUnit>();
        unit->type = UnitType::Deadly;
        unit->reSizeable = true;
        unit->size = {2, 1};
        engine::GameObject* visual = engine::GameObject::Create("Visual", object.transform());
        auto* look = visual->AddComponent<engine::SpriteRenderer>();
        look->color = engine::Color(0.85f, 0.15f, 0.15f, 1);
        unit->visualTF = visual->transform();
        auto* collider = object.AddComponent<engine::phys2d::BoxCollider2D>();
        collider->SetIsTrigger(true);
        unit->boxCollider2D = collider;
        object.AddComponent<DeadlyObject>();
        engine::GameObject* ring = engine::GameObject::Create("Particles", object.transform());
        auto* particles = ring->AddComponent<engine::ParticleSystem>();
        particles->startColor = engine::Color(1, 0.45f, 0.3f, 1);
        unit->mainPS = particles;
    });
}
