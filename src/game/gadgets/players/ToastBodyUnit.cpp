/*
 * Places an extra toast under its unit and switches it between editing and play. One builder
 * assembles both kinds of unit, giving each a toast character, a facing toggle and a default
 * facing; the two templates differ in the component type and in the dead-body mark. Play resets
 * and respawns the toast, while a state reset disables it and checks its facing again.
 */
#include "game/gadgets/players/ToastBodyUnit.h"

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "game/characters/PlayerToast.h"
#include "game/gadgets/players/ToastCloneUnit.h"

ZuriCharacter* ToastBodyUnit::mainCharacter() const {
    return playerToast.Get();
}

void ToastBodyUnit::OnToggleState(const std::string& key, int /*toggleIndex*/) {
    if (key == SPAWN_DIRECTION)
        CheckFlipCharacter(playerToast.Get());
}

void ToastBodyUnit::EnterPlayState() {
    PlayerToast* toast = playerToast.Get();
    if (!toast)
        return;
    toast->Reset();
    toast->Respawn();
    // Control is taken away last, so the toast ends up out of control whatever the reset and the
    // respawn did.
    toast->SetInControl(false);
}

void ToastBodyUnit::ResetState() {
    PlayerUnit::ResetState();
    PlayerToast* toast = playerToast.Get();
    if (!toast)
        return;
    toast->SetInControl(false);
    toast->Disable();
    toast->SetVisible(true);
    CheckFlipCharacter(toast);
}

void ToastBodyUnit::EnterPreviewState() {
    if (PlayerToast* toast = playerToast.Get())
        toast->Disable();
}

template <class U>
U* ToastBodyUnit::BuildToastUnit(engine::GameObject& object, UnitType kind) {
    auto* unit = object.AddComponent<U>();
    unit->type = kind;
    // Without the character's file both references stay null, yet the unit is still built and
    // returned; this is why the state methods test the toast first.
    if (engine::GameObject* character = AddCharacterObject(object, "Characters/Toast")) {
        unit->playerToast = character->GetComponent<PlayerToast>();
        unit->mainTF = character->transform();
    }
    unit->menuData = std::make_shared<UnitMenuData>();
    unit->menuData->toggleButtonData = {{SPAWN_DIRECTION, "Facing", {"Left", "Right"}}};
    unit->defaultData = std::make_shared<UnitDefault>();
    // Index 1 is Right when the labels are counted from 0, in line with targetFacingRight starting
    // as true.
    unit->defaultData->dataEntries = {{SPAWN_DIRECTION, 1}};
    return unit;
}

void ToastBodyUnit::RegisterTemplate() {
    engine::Template::Register("Units/ToastBody", "ToastBody", [](engine::GameObject& object) {
        // A body is carried, never possessed: catching it moves neither the soul nor the control.
        if (PlayerToast* toast =
                BuildToastUnit<ToastBodyUnit>(object, UnitType::ToastBody)->playerToast.Get())
            toast->isDeadBody = true;
    });
    engine::Template::Register("Units/ToastClone", "ToastClone", [](engine::GameObject& object) {
        BuildToastUnit<ToastCloneUnit>(object, UnitType::ToastClone);
    });
}
