/*
 * Binds three stored text keys to the strings of the scene event component and switches a marker
 * with the play state. The base class loads and edits the texts through Field, so the names live
 * in the component and no second copy is kept here. The template wires the component, the marker
 * and the menu entries that the other methods work on.
 */
#include "game/gadgets/SceneEventTriggerUnit.h"

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/render/Rectangle.h"
#include "game/gadgets/SceneEventTrigger.h"

::TriggerTarget* SceneEventTriggerUnit::TriggerTarget() {
    return target.Get();
}

// The pointer leads straight into the component, so a write through it changes the name the next
// event sends. The base class treats null as a property that does not exist.
std::string* SceneEventTriggerUnit::Field(const std::string& key) {
    SceneEventTrigger* events = target.Get();
    if (!events)
        return nullptr;
    if (key == ENTER_EVENT_KEY)
        return &events->enterEvent;
    if (key == EXIT_EVENT_KEY)
        return &events->exitEvent;
    if (key == RESET_EVENT_KEY)
        return &events->resetEvent;
    return nullptr;
}

void SceneEventTriggerUnit::EnterPlayState() {
    if (engine::GameObject* marker = visualGO.Get())
        marker->SetActive(false);
}

void SceneEventTriggerUnit::ResetState() {
    if (engine::GameObject* marker = visualGO.Get())
        marker->SetActive(true);
}

void SceneEventTriggerUnit::EnterRespawnState() {
    // The base respawn goes first, so the reset event is sent once it has returned.
    Unit::EnterRespawnState();
    if (SceneEventTrigger* events = target.Get())
        events->DispatchResetEvent();
}

void SceneEventTriggerUnit::RegisterTemplate() {
    engine::Template::Register(
        "Units/SceneEventTrigger", "SceneEventTrigger", [](engine::GameObject& object) {
            auto* unit = object.AddComponent<SceneEventTriggerUnit>();
            unit->type = UnitType::SceneEventTrigger;
            // Field and the reset event reach the component only through this reference.
            unit->target = object.AddComponent<SceneEventTrigger>();
            engine::GameObject* marker = engine::GameObject::Create("Marker", object.transform());
            auto* outline = marker->AddComponent<engine::Rectangle>();
            outline->hollow = true;
            outline->thickness = 0.05f;
            outline->width = 0.8f;
            outline->height = 0.8f;
            outline->color = engine::Color(0.4f, 0.8f, 1.0f, 1);
            unit->visualGO = marker;
            unit->menuData = std::make_shared<UnitMenuData>();
            unit->menuData->inputButtonData = {{ENTER_EVENT_KEY, "Enter Event"},
                                               {EXIT_EVENT_KEY, "Exit Event"},
                                               {RESET_EVENT_KEY, "Reset Event"}};
        });
}
