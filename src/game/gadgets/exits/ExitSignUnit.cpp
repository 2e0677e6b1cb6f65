/*
 * Registers the sign's template, with the lamp as a child of the unit's object and the ExitSign on
 * the object itself, where it reaches the lamp through mainRenderer.
 */
#include "game/gadgets/exits/ExitSignUnit.h"

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "game/gadgets/GadgetLook.h"

void ExitSignUnit::RegisterTemplate() {
    engine::Template::Register(kTemplatePath, "Exit Sign", [](engine::GameObject& object) {
        auto* unit = object.AddComponent<ExitSignUnit>();
        unit->type = UnitType::ExitSign;
        unit->size = {2, 1};
        engine::GameObject* lamp = engine::GameObject::Create("Visual", object.transform());
        auto* renderer = lamp->AddComponent<engine::SpriteRenderer>();
        auto* sign = object.AddComponent<ExitSign>();
        sign->mainRenderer = renderer;
        sign->onMat = GadgetLook::PlainMaterial("Exit Sign On", GadgetLook::kLampOn);
        sign->offMat = GadgetLook::PlainMaterial("Exit Sign Off", GadgetLook::kLampOff);
        // Set by hand because ExitSign picks a material only in Activate and DeActivate, so an
        // untouched sign would show neither.
        renderer->SetSharedMaterial(sign->offMat);
        unit->exitSign = sign;
    });
}
