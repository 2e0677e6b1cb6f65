/*
 * Connects a level unit to the floating soul on the same object by passing toggles, resets and the
 * start of play on to it. The toggle only stores a flag; the soul reads it when play starts, so
 * the setting has to arrive before then. The calls that reach the soul through its reference do
 * nothing once it is gone.
 */
#include "game/gadgets/toasters/ToastFloatingSoulUnit.h"

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/render/Disc.h"
#include "game/gadgets/toasters/ToastFloatingSoul.h"

::TriggerTarget* ToastFloatingSoulUnit::TriggerTarget() {
    return soul.Get();
}

void ToastFloatingSoulUnit::SetToggleStateData(const std::string& key, int toggleIndex) {
    if (key == TOGGLE_SHOW_ON_AWAKE)
        if (ToastFloatingSoul* live = soul.Get())
            live->showOnAwake = toggleIndex == 1;
}

void ToastFloatingSoulUnit::ResetState() {
    if (ToastFloatingSoul* live = soul.Get())
        live->EnterResetState();
}

void ToastFloatingSoulUnit::EnterPlayState() {
    if (ToastFloatingSoul* live = soul.Get())
        live->EnterPlayState();
}

void ToastFloatingSoulUnit::OnStartContainer() {
    // Starting a container counts as a start of play, so a soul set to show on awake begins to
    // follow then as well.
    EnterPlayState();
}

void ToastFloatingSoulUnit::RegisterTemplate() {
    engine::Template::Register(
        "Units/ToastFloatingSoul", "ToastFloatingSoul", [](engine::GameObject& object) {
            auto* unit = object.AddComponent<ToastFloatingSoulUnit>();
            unit->type = UnitType::ToastFloatingSoul;
            auto* soul = object.AddComponent<ToastFloatingSoul>();
            unit->soul = soul;
            // The disc is a child object, so it can float away while the unit keeps the place to
            // which a reset returns it.
            engine::GameObject* visual = engine::GameObject::Create("Soul", object.transform());
            auto* disc = visual->AddComponent<engine::Disc>();
            disc->radius = 0.3f;
            disc->color = engine::Color(1, 0.95f, 0.6f, 0.8f);
            soul->visualTF = visual->transform();
            unit->menuData = std::make_shared<UnitMenuData>();
            unit->menuData->toggleButtonData = {{TOGGLE_SHOW_ON_AWAKE, "Show On Awake", {"Off", "On"}}};
            unit->defaultData = std::make_shared<UnitDefault>();
            // Index 1 is "On", in line with the soul's own default.
            unit->defaultData->dataEntries = {{TOGGLE_SHOW_ON_AWAKE, 1}};
        });
}
