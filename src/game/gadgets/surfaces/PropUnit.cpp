/*
 * Builds a small flower-like prop from a trigger, the knock-down logic and a visual with two
 * shapes below it. The trigger and logic stay on the root and only the visual falls and is hidden,
 * so the prop can still hear the respawn event that stands it up.
 */
#include "game/gadgets/surfaces/PropUnit.h"

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/render/Disc.h"
#include "engine/render/SpriteRenderer.h"
#include "game/gadgets/surfaces/KnockDownableObject.h"

void PropUnit::RegisterTemplate() {
    engine::Template::Register("Units/Prop", "Prop", [](engine::GameObject& object) {
        auto* unit = object.AddComponent<PropUnit>();
        unit->type = UnitType::Prop;
        auto* collider = object.AddComponent<engine::phys2d::BoxCollider2D>();
        // The shapes fit inside this height: the stem runs from -0.45 to 0.05 and the head from
        // -0.02 to 0.42, within the trigger's -0.45 to 0.45.
        collider->SetSize({0.6f, 0.9f});
        collider->SetIsTrigger(true);
        auto* prop = object.AddComponent<KnockDownableObject>();
        prop->thisCollider = collider;
        unit->prop = prop;
        engine::GameObject* visual = engine::GameObject::Create("Visual", object.transform());
        // The visual is left at the root's origin because a respawn puts it back to zero; the stem
        // and head keep their offsets as its children.
        prop->visualTF = visual->transform();
        engine::GameObject* stem = engine::GameObject::Create("Stem", visual->transform());
        stem->transform()->SetLocalPosition({0, -0.2f, 0});
        auto* stemLook = stem->AddComponent<engine::SpriteRenderer>();
        stemLook->size = {0.15f, 0.5f};
        stemLook->color = engine::Color(0.35f, 0.55f, 0.3f, 1);
        engine::GameObject* head = engine::GameObject::Create("Head", visual->transform());
        head->transform()->SetLocalPosition({0, 0.2f, 0});
        auto* headLook = head->AddComponent<engine::Disc>();
        headLook->radius = 0.22f;
        headLook->color = engine::Color(0.9f, 0.5f, 0.6f, 1);
    });
}
