/*
 * Makes a resizable area act as a button by joining a `PlayerButton`, a `PlayerButtonActivated`
 * zone and a trigger collider on one object. The toggles choose the button's type and the
 * character the zone accepts, and `UpdateVisual` fits the collider and outline to the unit's
 * cells. On entering play a Once area marks the units behind its targets to skip the respawn
 * reset; a full reset takes the mark back. `ResetRespawnState` leaves a Once area as it is and
 * resets the button for the other types.
 */
#include "game/gadgets/GeneralTriggerAreaUnit.h"

#include "Vesk.LD.Runtime/model/ITriggerTargetUnit.h"
#include "Vesk.LD.Runtime/model/TriggerTarget.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/render/Rectangle.h"
#include "game/gadgets/PlayerButton.h"
#include "game/gadgets/PlayerButtonActivated.h"

#include <array>

namespace {
// Indexed by the stored "player type", so the order must match the menu's Any, Kitty, Toast, Zuri:
// index 2 gives `PlayerToast`.
constexpr std::array kPlayerTypes{UnitType::Player, UnitType::PlayerKitty, UnitType::PlayerToast,
                                  UnitType::PlayerZuri};
}

::TriggerSource* GeneralTriggerAreaUnit::TriggerSource() {
    return button.Get();
}

// Reads the button's current type instead of a copy, so a changed toggle counts at once; without a
// button the answer is false.
bool GeneralTriggerAreaUnit::isOneTimeTrigger() const {
    const PlayerButton* shown = button.Get();
    return shown && shown->buttonType == ButtonType::Once;
}

void GeneralTriggerAreaUnit::SetToggleStateData(const std::string& key, int toggleIndex) {
    if (key == TRIGGER_TYPE) {
        PlayerButton* shown = button.Get();
        if (!shown)
            return;
        // The index is cast straight to `ButtonType`, so the menu's names must follow the enum's
        // order, and `EnterTrigger` must stay its last value for this bound to hold.
        if (toggleIndex < 0 || toggleIndex > static_cast<int>(ButtonType::EnterTrigger)) {
            engine::Log::Warning(
                "The trigger area {} stores the trigger type {}, which it does not have; its type "
                "stays",
                uid(), toggleIndex);
            return;
        }
        shown->buttonType = static_cast<ButtonType>(toggleIndex);
    } else if (key == TOGGLE_PLAYER_TYPE) {
        PlayerButtonActivated* zone = buttonActivated.Get();
        // An index outside 0 to 3 leaves the zone's character as it was, without a warning.
        if (zone && toggleIndex >= 0 && toggleIndex < static_cast<int>(kPlayerTypes.size()))
            zone->playerType = kPlayerTypes[static_cast<std::size_t>(toggleIndex)];
    }
}

// Goes from each target to its unit role and on to the owning `Unit`; a target missing any link of
// that chain is skipped. The flag is set on the other units, not on this area.
void GeneralTriggerAreaUnit::MarkTargetsDontReset(bool value) {
    PlayerButton* shown = button.Get();
    if (!shown || !shown->targets)
        return;
    for (const engine::Ref<TriggerTarget>& ref : *shown->targets)
        if (TriggerTarget* target = ref.Get())
            if (ITriggerTargetUnit* role = target->GetUnit())
                if (Unit* owner = role->unit())
                    owner->dontResetOnRespawn = value;
}

void GeneralTriggerAreaUnit::EnterPlayState() {
    if (isOneTimeTrigger())
        MarkTargetsDontReset(true);
    // Only the outline's own object is hidden; the collider sits on the unit's object and goes on
    // sensing.
    if (engine::Rectangle* rect = visualRect.Get())
        rect->gameObject()->SetActive(false);
}

void GeneralTriggerAreaUnit::ResetState() {
    if (isOneTimeTrigger())
        MarkTargetsDontReset(false);
    if (PlayerButton* shown = button.Get())
        shown->ResetState();
    if (engine::Rectangle* rect = visualRect.Get())
        rect->gameObject()->SetActive(true);
}

// Returning early keeps a fired Once button fired after a death, in step with the targets marked
// in `EnterPlayState`.
void GeneralTriggerAreaUnit::ResetRespawnState() {
    if (isOneTimeTrigger())
        return;
    if (PlayerButton* shown = button.Get())
        shown->ResetState();
}

// The outline is stretched by its scale, but the collider takes the size itself: an area measuring
// 3 by 2 gets scale (3, 2, 1) and collider size (3, 2).
void GeneralTriggerAreaUnit::UpdateVisual() {
    const engine::Vector2 size = gridRect().worldSize();
    if (engine::Rectangle* rect = visualRect.Get())
        rect->transform()->SetLocalScale({size.x, size.y, 1});
    if (engine::phys2d::BoxCollider2D* collider = boxCollider.Get())
        collider->SetSize(size);
    Unit::UpdateVisual();
}

void GeneralTriggerAreaUnit::RegisterTemplate() {
    engine::Template::Register(
        "Units/GeneralTriggerArea", "GeneralTriggerArea", [](engine::GameObject& object) {
            auto* unit = object.AddComponent<GeneralTriggerAreaUnit>();
            unit->type = UnitType::GeneralTriggerArea;
            unit->reSizeable = true;
            auto* button = object.AddComponent<PlayerButton>();
            unit->button = button;
            button->buttonType = ButtonType::Hold;
            auto* zone = object.AddComponent<PlayerButtonActivated>();
            zone->playerType = UnitType::Player;
            unit->buttonActivated = zone;
            auto* collider = object.AddComponent<engine::phys2d::BoxCollider2D>();
            collider->SetIsTrigger(true);
            unit->boxCollider = collider;
            // Both components must exist before the button can be bound to its zone.
            button->BindZone(zone);
            engine::GameObject* visual = engine::GameObject::Create("Outline", object.transform());
            auto* rect = visual->AddComponent<engine::Rectangle>();
            rect->hollow = true;
            rect->thickness = 0.05f;
            rect->color = engine::Color(0.9f, 0.9f, 0.3f, 1);
            unit->visualRect = rect;
            unit->menuData = std::make_shared<UnitMenuData>();
            unit->menuData->toggleButtonData = {
                {TRIGGER_TYPE, "Type", {"Hold", "Switch", "Once", "Exit Trigger", "Enter Trigger"}},
                {TOGGLE_PLAYER_TYPE, "Player", {"Any", "Kitty", "Toast", "Zuri"}}};
            unit->defaultData = std::make_shared<UnitDefault>();
            unit->defaultData->dataEntries = {{TRIGGER_TYPE, 0}, {TOGGLE_PLAYER_TYPE, 0}};
        });
}
