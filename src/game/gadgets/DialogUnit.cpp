/*
 * Connects a level's stored dialog settings to the `DialogSource` on the same object. Toggle
 * values arrive through `SetToggleStateData` and are written straight into the source, while the
 * dialog key is reached through the pointer `Field` returns. The unit keeps no copy of these
 * settings, so the source is their only holder here. `EnterPlayState` and `ResetState` switch the
 * marker off and on, and the reset also resets the source.
 */
#include "game/gadgets/DialogUnit.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/render/Rectangle.h"
#include "game/flow/dialog/DialogSource.h"

::TriggerTarget* DialogUnit::TriggerTarget() {
    return dialogSource.Get();
}

// Does nothing without a source, and a key that matches none of the four toggles is ignored.
void DialogUnit::SetToggleStateData(const std::string& key, int toggleIndex) {
    DialogSource* source = dialogSource.Get();
    if (!source)
        return;
    if (key == TOGGLE_DIALOG_TYPE) {
        if (toggleIndex < 0 || toggleIndex > 2) {
            engine::Log::Warning("The dialog unit {} stores the dialog type {}, which it does not have; it "
                                 "shows nothing",
                                 uid(), toggleIndex);
            // An index outside 0 to 2 replaces the earlier type with Unknown instead of keeping
            // it.
            source->type = DialogType::Unknown;
            return;
        }
        // The menu counts from 0 but its first kind has enum value 1, so index 2, "Instruction",
        // is cast from 3. The menu's names must keep the enum's order.
        source->type = static_cast<DialogType>(toggleIndex + 1);
    } else if (key == TOGGLE_SHOULD_DISABLE_INPUT) {
        source->shouldDisableInput = toggleIndex == 1;
    } else if (key == TOGGLE_INPUT_CONTROL_CONTINUE) {
        source->inputControlContinue = toggleIndex == 1;
    } else if (key == TOGGLE_REVEAL_HIDDEN) {
        source->shouldRevealHidden = toggleIndex == 1;
    }
}

// Returns a pointer into the live source, so a write through it changes the dialog directly; null
// means an unknown key or no source.
std::string* DialogUnit::Field(const std::string& key) {
    DialogSource* source = dialogSource.Get();
    return key == TOGGLE_DIALOG_KEY && source ? &source->key : nullptr;
}

void DialogUnit::EnterPlayState() {
    if (engine::GameObject* marker = mainVisual.Get())
        marker->SetActive(false);
}

void DialogUnit::ResetState() {
    if (DialogSource* source = dialogSource.Get())
        source->Reset();
    if (engine::GameObject* marker = mainVisual.Get())
        marker->SetActive(true);
}

void DialogUnit::RegisterTemplate() {
    engine::Template::Register("Units/Dialog", "Dialog", [](engine::GameObject& object) {
        auto* unit = object.AddComponent<DialogUnit>();
        unit->type = UnitType::Dialog;
        unit->dialogSource = object.AddComponent<DialogSource>();
        // The marker is a child, so hiding it in play leaves the unit and its source active.
        engine::GameObject* marker = engine::GameObject::Create("Marker", object.transform());
        auto* outline = marker->AddComponent<engine::Rectangle>();
        outline->hollow = true;
        outline->thickness = 0.05f;
        outline->width = 0.8f;
        outline->height = 0.8f;
        outline->color = engine::Color(0.95f, 0.6f, 0.9f, 1);
        unit->mainVisual = marker;
        unit->menuData = std::make_shared<UnitMenuData>();
        unit->menuData->toggleButtonData = {
            {TOGGLE_DIALOG_TYPE, "Type", {"Dialog", "Hint", "Instruction"}},
            {TOGGLE_SHOULD_DISABLE_INPUT, "Disable Input", {"No", "Yes"}},
            {TOGGLE_INPUT_CONTROL_CONTINUE, "Continue By Input", {"No", "Yes"}},
            {TOGGLE_REVEAL_HIDDEN, "Reveal Hidden", {"No", "Yes"}}};
        unit->menuData->inputButtonData = {{TOGGLE_DIALOG_KEY, "Dialog Key"}};
        unit->defaultData = std::make_shared<UnitDefault>();
        unit->defaultData->dataEntries = {{TOGGLE_DIALOG_TYPE, 0},
                                          {TOGGLE_SHOULD_DISABLE_INPUT, 0},
                                          {TOGGLE_INPUT_CONTROL_CONTINUE, 0},
                                          {TOGGLE_REVEAL_HIDDEN, 0}};
    });
}
