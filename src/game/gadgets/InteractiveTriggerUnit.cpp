/*
 * Links the stored text fields of a level unit to a live `InteractiveTrigger` on the same object.
 * `Field` gives access to the trigger's own strings, so the unit holds no second copy that could
 * drift. Play hides the marker; a reset shows it again and switches the trigger off, while a
 * respawn switches the trigger off and leaves the marker alone.
 */
#include "game/gadgets/InteractiveTriggerUnit.h"

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/render/Rectangle.h"
#include "game/flow/dialog/DialogSource.h"
#include "game/gadgets/InteractiveTrigger.h"

::TriggerTarget* InteractiveTriggerUnit::TriggerTarget() {
    return target.Get();
}

// The pointer leads into the live trigger and is valid only as long as that component exists. Null
// stands for an unknown key or a missing trigger. A new text field needs a branch here, an entry
// in `TextKeys` and a menu button in the template.
std::string* InteractiveTriggerUnit::Field(const std::string& key) {
    InteractiveTrigger* live = target.Get();
    if (!live)
        return nullptr;
    if (key == ACTION_PROMPT)
        return &live->actionPrompt;
    if (key == ACTION_BUTTON)
        return &live->actionButton;
    if (key == INTERATE_EVENT)
        return &live->interateEvent;
    return nullptr;
}

void InteractiveTriggerUnit::EnterPlayState() {
    if (engine::GameObject* marker = visualGO.Get())
        marker->SetActive(false);
}

void InteractiveTriggerUnit::ResetState() {
    if (engine::GameObject* marker = visualGO.Get())
        marker->SetActive(true);
    if (InteractiveTrigger* live = target.Get())
        live->SetState(false);
}

void InteractiveTriggerUnit::EnterRespawnState() {
    Unit::EnterRespawnState();
    // A death may happen inside the area, so the trigger is turned off here too, or its prompt
    // could stay on.
    if (InteractiveTrigger* live = target.Get())
        live->SetState(false);
}

void InteractiveTriggerUnit::RegisterTemplate() {
    engine::Template::Register(
        "Units/InteractiveTrigger", "InteractiveTrigger", [](engine::GameObject& object) {
            auto* unit = object.AddComponent<InteractiveTriggerUnit>();
            unit->type = UnitType::InteractiveTrigger;
            auto* live = object.AddComponent<InteractiveTrigger>();
            unit->target = live;
            // The prompt sits apart, so that the unit's target stays the interactive trigger.
            engine::GameObject* prompt = engine::GameObject::Create("Prompt", object.transform());
            auto* dialog = prompt->AddComponent<DialogSource>();
            // The type is fixed to Hint, as this unit's menu offers no toggle for it.
            dialog->type = DialogType::Hint;
            live->dialogSource = dialog;
            engine::GameObject* marker = engine::GameObject::Create("Marker", object.transform());
            auto* outline = marker->AddComponent<engine::Rectangle>();
            outline->hollow = true;
            outline->thickness = 0.05f;
            outline->width = 0.8f;
            outline->height = 0.8f;
            outline->color = engine::Color(0.9f, 0.8f, 0.3f, 1);
            unit->visualGO = marker;
            unit->menuData = std::make_shared<UnitMenuData>();
            unit->menuData->inputButtonData = {{ACTION_PROMPT, "Action Prompt"},
                                               {ACTION_BUTTON, "Action Button"},
                                               {INTERATE_EVENT, "Interact Event"}};
        });
}
