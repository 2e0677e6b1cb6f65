/*
 * Ties a carriable body to a unit's play cycle: the template builds it frozen under the unit,
 * entering play frees it, and a reset freezes it and takes it home.
 */
#include "game/gadgets/CrateUnit.h"

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "game/gadgets/CarriableObject.h"
#include "game/gadgets/GadgetLook.h"

void CrateUnit::HoldAtHome(CarriableObject* crate) {
    if (!crate)
        return;
    // Frozen first, so the controller and collider are off while the crate is moved.
    crate->SetFreeze(true);
    crate->ResetTF();
}

engine::SpriteRenderer* CrateUnit::AddCrateLook(engine::GameObject& body, engine::Color color) {
    auto* look = body.AddComponent<engine::SpriteRenderer>();
    look->size = {0.9f, 0.9f};
    look->color = color;
    return look;
}

void CrateUnit::EnterPlayState() {
    if (CarriableObject* crate = carriableObject.Get())
        crate->SetFreeze(false);
}

void CrateUnit::ResetState() {
    HoldAtHome(carriableObject.Get());
}

void CrateUnit::RegisterTemplate() {
    engine::Template::Register("Units/Crate", "Crate", [](engine::GameObject& object) {
        auto* unit = object.AddComponent<CrateUnit>();
        unit->type = UnitType::Crate;
        // Created as a child of the unit before the body is linked, so the unit becomes the home
        // parent that ResetTF uses.
        engine::GameObject* body = engine::GameObject::Create("Crate Body", object.transform());
        unit->carriableObject = CarriableObject::AddBody(*body, {0.9f, 0.9f});
        AddCrateLook(*body, GadgetLook::kCrateColor);
        unit->carriableObject->SetFreeze(true);
    });
}
