#include "game/gadgets/PlayerButtonUnit.h"

#include "Vesk.LD.Runtime/model/ButtonLED.h"
#include "Vesk.LD.Runtime/model/UnitVisualRotation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "game/gadgets/GadgetLook.h"
#include "game/gadgets/PlayerButton.h"
#include "game/gadgets/PlayerButtonActivated.h"

#include <array>

namespace {

struct ButtonTemplate {
    UnitType type;
    const char* path;
    const char* name;
    UnitType playerType;
    ButtonType defaultType;
};

// The catalogue's floor buttons; the toast buttons and the slot buttons are built by their own kinds.
constexpr std::array kButtons{
    ButtonTemplate{UnitType::Button, "Units/Button", "Button", UnitType::Player, ButtonType::Hold},
    ButtonTemplate{UnitType::KittyButton, "Units/KittyButton", "KittyButton", UnitType::PlayerKitty,
                   ButtonType::Once},
    ButtonTemplate{UnitType::GeneralHoldButton, "Units/GeneralHoldButton", "GeneralHoldButton",
                   UnitType::Player, ButtonType::Hold},
    ButtonTemplate{UnitType::KittyHoldButton, "Units/KittyHoldButton", "KittyHoldButton",
                   UnitType::PlayerKitty, ButtonType::Hold},
    ButtonTemplate{UnitType::KittySwitchButton, "Units/KittySwitchButton", "KittySwitchButton",
                   UnitType::PlayerKitty, ButtonType::Switch},
};

void BuildButton(engine::GameObject& object, const ButtonTemplate& kind) {
    auto* unit = object.AddComponent<PlayerButtonUnit>();
    unit->type = kind.type;
    unit->reSizeable = true;
    auto* button = object.AddComponent<PlayerButton>();
    unit->button = button;
    button->buttonType = kind.defaultType;
    button->triggerOnSFX = PlayerButtonUnit::kOnSound;
    button->triggerOffSFX = PlayerButtonUnit::kOffSound;

    engine::GameObject* visual = engine::GameObject::Create("Visual", object.transform());
    visual->AddComponent<UnitVisualRotation>()->data = GadgetLook::kDirection4;
    engine::GameObject* bar = engine::GameObject::Create("Bar", visual->transform());
    bar->transform()->SetLocalPosition({0, -0.4f, 0});
    auto* barLook = bar->AddComponent<engine::SpriteRenderer>();
    barLook->size = {0.9f, 0.2f};
    barLook->color = PlayerButtonUnit::PlayerTypeColor(kind.playerType);
    button->stateLamps.emplace_back(GadgetLook::AddLamp(*visual->transform(), {0, -0.2f}));

    auto* zone = visual->AddComponent<PlayerButtonActivated>();
    zone->playerType = kind.playerType;
    zone->includeOtherCharacter = false;
    auto* collider = visual->AddComponent<engine::phys2d::BoxCollider2D>();
    collider->SetIsTrigger(true);
    collider->SetSize({1, 1});
    unit->mainCollider = collider;
    button->BindZone(zone);

    unit->menuData = std::make_shared<UnitMenuData>();
    unit->menuData->toggleButtonData = {
        {PlayerButtonUnit::TOGGLE_BUTTON_TYPE,
         "Type",
         {"Hold", "Switch", "Once", "Exit Trigger", "Enter Trigger"}},
        {PlayerButtonUnit::TOGGLE_DIRECTION, "Direction", {"Up", "Right", "Down", "Left"}}};
    unit->defaultData = std::make_shared<UnitDefault>();
    unit->defaultData->dataEntries = {
        {PlayerButtonUnit::TOGGLE_BUTTON_TYPE, static_cast<int>(kind.defaultType)},
        {PlayerButtonUnit::TOGGLE_DIRECTION, 0}};
}

} // namespace

::TriggerSource* PlayerButtonUnit::TriggerSource() {
    return button.Get();
}

void PlayerButtonUnit::SetToggleStateData(const std::string& key, int toggleIndex) {
    if (key != TOGGLE_BUTTON_TYPE)
        return;
    PlayerButton* shown = button.Get();
    if (!shown)
        return;
    if (toggleIndex < 0 || toggleIndex > static_cast<int>(ButtonType::EnterTrigger)) {
        engine::Log::Warning(
            "The button {} stores the button type {}, which it does not have; its type stays", uid(),
            toggleIndex);
        return;
    }
    shown->buttonType = static_cast<ButtonType>(toggleIndex);
}

void PlayerButtonUnit::ResetState() {
    if (PlayerButton* shown = button.Get())
        shown->ResetState();
}

void PlayerButtonUnit::UpdateVisual() {
    Unit::UpdateVisual();
    if (!shouldResizeCollider)
        return;
    if (engine::phys2d::BoxCollider2D* collider = mainCollider.Get())
        collider->SetSize({static_cast<float>(gridRect().width()), collider->size().y});
}

engine::Color PlayerButtonUnit::PlayerTypeColor(UnitType playerType) {
    switch (playerType) {
    case UnitType::PlayerKitty:
        return GadgetLook::kCatColor;
    case UnitType::PlayerToast:
        return GadgetLook::kToastColor;
    case UnitType::PlayerZuri:
        return GadgetLook::kZuriColor;
    case UnitType::BinaryCrate:
        return GadgetLook::kCrateColor;
    default:
        return GadgetLook::kGeneralColor;
    }
}

void PlayerButtonUnit::RegisterTemplates() {
    for (const ButtonTemplate& kind : kButtons)
        engine::Template::Register(kind.path, kind.name,
                                   [&kind](engine::GameObject& object) { BuildButton(object, kind); });
}
