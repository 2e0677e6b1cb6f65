/*
 * Makes a resizable jelly block and fits it to its grid rectangle. The trigger body and the visual
 * root are siblings under the unit, because the two are sized in different ways: the body by its
 * transform's scale, the look through its slice visual. The wobble logic sits on the body and
 * reaches the look through the visual root.
 */
#include "game/gadgets/surfaces/JellyBlockUnit.h"

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/PhysicsLayers.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "game/gadgets/GadgetLook.h"
#include "game/gadgets/surfaces/JellyBlock.h"
#include "game/gadgets/surfaces/StretchSliceVisual.h"

void JellyBlockUnit::UpdateVisual() {
    const float w = static_cast<float>(gridRect().width());
    const float h = static_cast<float>(gridRect().height());
    // The box collider is 1 by 1, so the scale is the size in cells: a rectangle of 3 by 2 gives a
    // trigger of 3 by 2. The z scale is left alone.
    if (engine::Transform* collider = colliderTF.Get())
        collider->SetLocalScale({w, h, collider->localScale().z});
    // The look is told its size instead of being scaled, and it is not a child of the body, so the
    // body's scale does not stretch it.
    if (SliceVisual* look = sliceVisual.Get())
        look->SetVisualSize(w, h);
    Unit::UpdateVisual();
}

void JellyBlockUnit::RegisterTemplate() {
    engine::Template::Register("Units/JellyBlock", "JellyBlock", [](engine::GameObject& object) {
        auto* unit = object.AddComponent<JellyBlockUnit>();
        unit->type = UnitType::JellyBlock;
        unit->reSizeable = true;
        unit->size = {2, 2};
        engine::GameObject* body = engine::GameObject::Create("Jelly Block", object.transform());
        body->SetLayer(engine::phys2d::PhysicsLayers::JellyBlock);
        auto* collider = body->AddComponent<engine::phys2d::BoxCollider2D>();
        collider->SetSize({1, 1});
        collider->SetIsTrigger(true);
        // The component sits on the same object as the trigger collider, whose contacts it
        // handles.
        auto* jelly = body->AddComponent<JellyBlock>();
        unit->colliderTF = body->transform();
        unit->jelly = jelly;
        engine::GameObject* root = engine::GameObject::Create("Visual Root", object.transform());
        // PlayWobble searches for renderers below this root, so a further piece of the look must
        // hang here to wobble with the rest.
        jelly->visualRoot = root->transform();
        engine::GameObject* shown = engine::GameObject::Create("Jelly", root->transform());
        auto* look = shown->AddComponent<engine::SpriteRenderer>();
        look->color = engine::Color(0.35f, 0.85f, 0.4f, 0.55f);
        look->SetSharedMaterial(GadgetLook::PlainMaterial("Jelly", engine::Color::white()));
        unit->sliceVisual = shown->AddComponent<StretchSliceVisual>();
    });
}
