/*
 * Turns the button presses of input player 0 into what the level map needs: a submit, a unit
 * direction and the kind of controller in use. Awake fetches the player only if the mapping is
 * ready; otherwise it stays null and the press queries answer false.
 */
#include "game/flow/worldmap/LevelMapInput.h"

#include "engine/input/Controller.h"
#include "engine/input/Input.h"
#include "engine/input/InputMapping.h"
#include "engine/input/InputPlayer.h"
#include "game/characters/ZuriInputManager.h"

void LevelMapInput::Awake() {
    engine::input::InputMapping& mapping = engine::input::InputMapping::Get();
    if (mapping.isReady())
        player = &mapping.GetPlayer(0);
}

bool LevelMapInput::Down(const char* action) const {
    return player && player->GetButtonDown(action);
}

bool LevelMapInput::IsEnterButtonDown() const {
    // The mouse's left button is also bound to "UI Submit"; on the map it is the pointer, which
    // drags and clicks nodes, so its press does not enter the marker's level.
    return Down(VeInputManager::BUTTON_UI_SUBMMIT) && !engine::Input::GetMouseButtonDown(0);
}

bool LevelMapInput::HaveDirection() const {
    return Down(VeInputManager::BUTTON_UI_MOVE_DOWN) || Down(VeInputManager::BUTTON_UI_MOVE_UP) ||
           Down(VeInputManager::BUTTON_UI_MOVE_LEFT) || Down(VeInputManager::BUTTON_UI_MOVE_RIGHT);
}

engine::Vector2 LevelMapInput::GetDirection() const {
    return DirectionOf(Down(VeInputManager::BUTTON_UI_MOVE_UP), Down(VeInputManager::BUTTON_UI_MOVE_DOWN),
                       Down(VeInputManager::BUTTON_UI_MOVE_LEFT), Down(VeInputManager::BUTTON_UI_MOVE_RIGHT));
}

engine::Vector2 LevelMapInput::DirectionOf(bool up, bool down, bool left, bool right) {
    // Opposite presses do not cancel: left with right gives x = -1. Up with right gives (1, 1),
    // which is normalised to about (0.71, 0.71).
    const engine::Vector2 d{left ? -1.0f : (right ? 1.0f : 0.0f), up ? 1.0f : (down ? -1.0f : 0.0f)};
    return d.magnitude() > 1e-5f ? d.normalized() : engine::Vector2{};
}

// The controller used last wins; before any use, the first joystick counts, or the keyboard if
// none is connected.
engine::input::ControllerKind LevelMapInput::GetActiveController() const {
    engine::input::InputMapping& mapping = engine::input::InputMapping::Get();
    if (engine::input::Controller* last = mapping.lastActiveController())
        return last->type();
    if (mapping.joysticks().empty())
        return engine::input::ControllerKind::Keyboard;
    return mapping.joysticks().front()->type();
}
