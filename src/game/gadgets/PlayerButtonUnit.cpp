/*
 * Registers one template per row of a table of floor buttons and assembles the object tree of each
 * when its template is built. The building step keeps references to the button and its collider on
 * the unit, and the later calls for stored data, resets and resizing act through those two
 * references. Building, menu setup and type setting are static and work on the objects handed to
 * them, so they need no instance of this class.
 */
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

// One row describes one kind. `defaultType` reaches both the built button and the menu's default
// entry, so a new unit and its menu agree from the start.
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

// Adds the unit first, then builds the parts and hands the unit its references to them. Without
// those references type changes, resets and resizing find nothing to act on.
void BuildButton(engine::GameObject& object, const ButtonTemplate& kind) {
    auto* unit = object.AddComponent<PlayerButtonUnit>();
    unit->type = kind.type;
    unit->reSizeable = true;
    const PlayerButtonUnit::FloorButton parts =
        PlayerButtonUnit::BuildFloorButton(object, kind.playerType, kind.defaultType);
    unit->button = parts.button;
    unit->mainCollider = parts.collider;
    PlayerButtonUnit::SetButtonMenu(*unit, kind.defaultType);
}

} // namespace

PlayerButtonUnit::FloorButton
PlayerButtonUnit::BuildFloorButton(engine::GameObject& object, UnitType playerType, ButtonType defaultType) {
    FloorButton parts;
    auto* button = object.AddComponent<PlayerButton>();
    parts.button = button;
    button->buttonType = defaultType;
    button->triggerOnSFX = kOnSound;
    button->triggerOffSFX = kOffSound;

    engine::GameObject* visual = engine::GameObject::Create("Visual", object.transform());
    parts.visual = visual->transform();
    visual->AddComponent<UnitVisualRotation>()->data = GadgetLook::kDirection4;
    engine::GameObject* bar = engine::GameObject::Create("Bar", visual->transform());
    // Centred at -0.4 and 0.2 high, the bar covers y from -0.5 to -0.3, along the lower edge of
    // the 1 by 1 zone.
    bar->transform()->SetLocalPosition({0, -0.4f, 0});
    auto* barLook = bar->AddComponent<engine::SpriteRenderer>();
    barLook->size = {0.9f, 0.2f};
    barLook->color = PlayerTypeColor(playerType);
    button->stateLamps.emplace_back(GadgetLook::AddLamp(*visual->transform(), {0, -0.2f}));

    auto* zone = visual->AddComponent<PlayerButtonActivated>();
    zone->playerType = playerType;
    zone->includeOtherCharacter = false;
    auto* collider = visual->AddComponent<engine::phys2d::BoxCollider2D>();
    // A trigger reports overlaps without blocking, so a character can enter the zone.
    collider->SetIsTrigger(true);
    collider->SetSize({1, 1});
    parts.collider = collider;
    button->BindZone(zone);
    return parts;
}

void PlayerButtonUnit::SetButtonMenu(Unit& unit, ButtonType defaultType) {
    unit.menuData = std::make_shared<UnitMenuData>();
    // The chosen index is cast straight to `ButtonType`, so these entries must stay in the order
    // of the enum's values.
    unit.menuData->toggleButtonData = {
        {TOGGLE_BUTTON_TYPE, "Type", {"Hold", "Switch", "Once", "Exit Trigger", "Enter Trigger"}},
        {TOGGLE_DIRECTION, "Direction", {"Up", "Right", "Down", "Left"}}};
    unit.defaultData = std::make_shared<UnitDefault>();
    // Direction 0 is the first entry, "Up".
    unit.defaultData->dataEntries = {{TOGGLE_BUTTON_TYPE, static_cast<int>(defaultType)},
                                     {TOGGLE_DIRECTION, 0}};
}

::TriggerSource* PlayerButtonUnit::TriggerSource() {
    return button.Get();
}

// Only the type key has an effect here; turning is left to the rotation component on the visual.
void PlayerButtonUnit::SetToggleStateData(const std::string& key, int toggleIndex) {
    if (key == TOGGLE_BUTTON_TYPE)
        SetButtonType(*this, button.Get(), toggleIndex);
}

void PlayerButtonUnit::SetButtonType(const Unit& unit, PlayerButton* button, int toggleIndex) {
    if (!button)
        return;
    // Tested before the cast, so that no number outside the enum reaches the button. For example,
    // -1 leaves the earlier type in place.
    if (toggleIndex < 0 || toggleIndex > static_cast<int>(ButtonType::EnterTrigger)) {
        engine::Log::Warning(
            "The button {} stores the button type {}, which it does not have; its type stays", unit.uid(),
            toggleIndex);
        return;
    }
    button->buttonType = static_cast<ButtonType>(toggleIndex);
}

void PlayerButtonUnit::ResetState() {
    if (PlayerButton* shown = button.Get())
        shown->ResetState();
}

void PlayerButtonUnit::UpdateVisual() {
    // The base update runs even when the collider is not to be resized.
    Unit::UpdateVisual();
    if (!shouldResizeCollider)
        return;
    // Only the width follows the rectangle: at a width of 3 the 1 by 1 zone becomes 3 by 1.
    if (engine::phys2d::BoxCollider2D* collider = mainCollider.Get())
        collider->SetSize({static_cast<float>(gridRect().width()), collider->size().y});
}

engine::Color PlayerButtonUnit::PlayerTypeColor(UnitType playerType) {
    // `UnitType::Player` has no case of its own and takes the general colour, as does every other
    // type not listed.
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
    // The callback keeps a reference to its row, which holds because the table has static storage.
    // Rows in a local array would be gone by the time a template is built.
    for (const ButtonTemplate& kind : kButtons)
        engine::Template::Register(kind.path, kind.name,
                                   [&kind](engine::GameObject& object) { BuildButton(object, kind); });
}
