/*
 * Joins a hold button, its trigger zone and a coloured bar into one level unit tied to a crate sub
 * type. The stored toggle reaches SetToggleStateData, which sets the sub type on the unit and the
 * zone and then recolours the bar. RegisterTemplate builds the object in the positive state, the
 * same state that its default stored entry of 1 gives.
 */
#include "game/gadgets/BinaryCrateButtonUnit.h"

#include "Vesk.LD.Runtime/model/ButtonLED.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "game/gadgets/BinaryCrateUnit.h"
#include "game/gadgets/GadgetLook.h"
#include "game/gadgets/PlayerButton.h"
#include "game/gadgets/PlayerButtonActivated.h"
#include "game/gadgets/PlayerButtonUnit.h"

::TriggerSource* BinaryCrateButtonUnit::TriggerSource() {
    // The return type needs its leading :: because this method's name hides the class of the same
    // name.
    return button.Get();
}

void BinaryCrateButtonUnit::SetToggleStateData(const std::string& key, int toggleIndex) {
    if (key != TOGGLE_TYPE)
        return;
    subType = BinaryCrateUnit::SubTypeOfStoredIndex(toggleIndex);
    // The zone keeps its own copy of the sub type, so it must be passed on here; UpdateBySubType
    // changes the colour alone.
    if (PlayerButtonActivated* zone = activated.Get())
        zone->subType = subType;
    UpdateBySubType();
}

void BinaryCrateButtonUnit::OnToggleState(const std::string& key, int toggleIndex) {
    if (key != TOGGLE_TYPE)
        return;
    subType = toggleIndex != 0 ? POSITIVE : NEGETIVE;
    UpdateBySubType();
}

void BinaryCrateButtonUnit::UpdateBySubType() {
    engine::Renderer* renderer = mainRenderer.Get();
    if (!renderer)
        return;
    // An unknown sub type matches neither branch and keeps the material shown before.
    if (subType == POSITIVE)
        renderer->SetSharedMaterial(positiveMat);
    else if (subType == NEGETIVE)
        renderer->SetSharedMaterial(negativeMat);
}

void BinaryCrateButtonUnit::RegisterTemplate() {
    engine::Template::Register(
        "Units/BinaryCrateButton", "BinaryCrateButton", [](engine::GameObject& object) {
            auto* unit = object.AddComponent<BinaryCrateButtonUnit>();
            unit->type = UnitType::BinaryCrateButton;
            auto* button = object.AddComponent<PlayerButton>();
            unit->button = button;
            button->buttonType = ButtonType::Hold;
            button->triggerOnSFX = PlayerButtonUnit::kOnSound;
            button->triggerOffSFX = PlayerButtonUnit::kOffSound;
            engine::GameObject* bar = engine::GameObject::Create("Bar", object.transform());
            // The bar is 0.2 high and centred at -0.4, so it spans -0.5 to -0.3 below the unit's
            // origin.
            bar->transform()->SetLocalPosition({0, -0.4f, 0});
            auto* barLook = bar->AddComponent<engine::SpriteRenderer>();
            barLook->size = {0.9f, 0.2f};
            unit->mainRenderer = barLook;
            unit->positiveMat = GadgetLook::PlainMaterial("Button Positive", GadgetLook::kPositiveColor);
            unit->negativeMat = GadgetLook::PlainMaterial("Button Negetive", GadgetLook::kNegativeColor);
            button->stateLamps.emplace_back(GadgetLook::AddLamp(*object.transform(), {0, -0.2f}));
            auto* zone = object.AddComponent<PlayerButtonActivated>();
            // The zone is given both a unit type and, below, a sub type to match.
            zone->playerType = UnitType::BinaryCrate;
            auto* collider = object.AddComponent<engine::phys2d::BoxCollider2D>();
            collider->SetIsTrigger(true);
            collider->SetSize({1, 1});
            unit->activated = zone;
            button->BindZone(zone);
            unit->subType = POSITIVE;
            zone->subType = POSITIVE;
            // Must follow the renderer and both materials, which it reads to colour the bar.
            unit->UpdateBySubType();
            unit->menuData = std::make_shared<UnitMenuData>();
            // The position in this list is the toggle index: 0 is "Negetive" and 1 is "Positive",
            // which the default entry below selects.
            unit->menuData->toggleButtonData = {{TOGGLE_TYPE, "Type", {"Negetive", "Positive"}}};
            unit->defaultData = std::make_shared<UnitDefault>();
            unit->defaultData->dataEntries = {{TOGGLE_TYPE, 1}};
        });
}
