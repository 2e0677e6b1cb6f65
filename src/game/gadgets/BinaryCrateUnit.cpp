/*
 * Keeps a binary crate held until play begins and passes its stored sub type on to it. The
 * template leaves the crate frozen, EnterPlayState releases it, and ResetState, also used for
 * preview, hands it to the hold helper shared with CrateUnit.
 */
#include "game/gadgets/BinaryCrateUnit.h"

#include "Vesk.LD.Runtime/model/ButtonLED.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/math/Color.h"
#include "engine/render/SpriteRenderer.h"
#include "game/gadgets/BinaryCrate.h"
#include "game/gadgets/CrateUnit.h"
#include "game/gadgets/GadgetLook.h"

void BinaryCrateUnit::EnterPlayState() {
    if (BinaryCrate* crate = binaryCrate.Get())
        crate->SetFreeze(false);
}

void BinaryCrateUnit::ResetState() {
    CrateUnit::HoldAtHome(binaryCrate.Get());
}

void BinaryCrateUnit::SetToggleStateData(const std::string& key, int toggleIndex) {
    BinaryCrate* crate = binaryCrate.Get();
    // Other keys are ignored, and so is a toggle that comes when the crate reference is empty.
    if (key != TOGGLE_TYPE || !crate)
        return;
    crate->subType = SubTypeOfStoredIndex(toggleIndex);
    crate->UpdateBySubType();
}

void BinaryCrateUnit::RegisterTemplate() {
    engine::Template::Register("Units/BinaryCrate", "BinaryCrate", [](engine::GameObject& object) {
        auto* unit = object.AddComponent<BinaryCrateUnit>();
        unit->type = UnitType::BinaryCrate;
        // The crate is a child object, so it can move in play without moving the unit itself.
        engine::GameObject* body = engine::GameObject::Create("Crate Body", object.transform());
        CarriableObject::AddBodyParts(*body, {0.9f, 0.9f});
        auto* crate = body->AddComponent<BinaryCrate>();
        // Comes after the body parts and the crate component have been added, so there are parts
        // to link.
        crate->LinkParts();
        unit->binaryCrate = crate;
        crate->mainRenderer = CrateUnit::AddCrateLook(*body, engine::Color::white());
        crate->positiveMat = GadgetLook::PlainMaterial("Crate Positive", GadgetLook::kPositiveColor);
        crate->negativeMat = GadgetLook::PlainMaterial("Crate Negetive", GadgetLook::kNegativeColor);
        crate->plusMark = GadgetLook::AddSignMark(*body->transform());
        crate->subType = BinaryCrate::POSITIVE;
        // Needs the renderer, materials and plus mark assigned above, or the first look would be
        // incomplete.
        crate->UpdateBySubType();
        crate->SetFreeze(true);
        unit->menuData = std::make_shared<UnitMenuData>();
        unit->menuData->toggleButtonData = {{TOGGLE_TYPE, "Type", {"Negetive", "Positive"}}};
        unit->defaultData = std::make_shared<UnitDefault>();
        unit->defaultData->dataEntries = {{TOGGLE_TYPE, 1}};
    });
}
