/*
 * Draws a translucent black box by scaling a child sprite to the unit's grid rectangle, so the
 * unit's own transform is not scaled.
 */
#include "game/gadgets/surfaces/ShadowBoxUnit.h"

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"

void ShadowBoxUnit::UpdateVisual() {
    // Width and height become x and y scale while z is kept: the default 2 by 2 size gives a scale
    // of 2, 2 and the old z.
    if (engine::Transform* shown = visualTF.Get())
        shown->SetLocalScale({static_cast<float>(gridRect().width()), static_cast<float>(gridRect().height()),
                              shown->localScale().z});
    Unit::UpdateVisual();
}

void ShadowBoxUnit::RegisterTemplate() {
    engine::Template::Register("Units/ShadowBox", "ShadowBox", [](engine::GameObject& object) {
        auto* unit = object.AddComponent<ShadowBoxUnit>();
        unit->type = UnitType::ShadowBox;
        unit->reSizeable = true;
        unit->size = {2, 2};
        engine::GameObject* visual = engine::GameObject::Create("Visual", object.transform());
        // The sprite sits one unit along z from the unit's own plane, and resizing leaves this
        // depth alone.
        visual->transform()->SetLocalPosition({0, 0, 1});
        visual->AddComponent<engine::SpriteRenderer>()->color = engine::Color(0, 0, 0, 0.35f);
        unit->visualTF = visual->transform();
    });
}
