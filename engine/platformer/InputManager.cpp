/*
 * Start builds the button records, Update runs the reading hooks, and LateUpdate ages the button
 * states. The hooks have empty bodies in the base class, so a derived class supplies the actual
 * reading. A Down or Up set during Update therefore lasts until that frame's LateUpdate.
 */
#include "engine/platformer/InputManager.h"

namespace engine::platformer {

void InputManager::Start() {
    ControlsModeDetection();
    InitializeButtons();
    InitializeAxis();
}

void InputManager::InitializeButtons() {
    ButtonList.clear();
    // The lambdas call virtual methods through this, so an override is honoured, and the manager
    // must outlive any use of the records' callbacks.
    JumpButton = std::make_shared<InputButton>(
        PlayerID, "Jump", [this] { JumpButtonDown(); }, [this] { JumpButtonPressed(); },
        [this] { JumpButtonUp(); });
    InteractButton = std::make_shared<InputButton>(
        PlayerID, "Interact", [this] { InteractButtonDown(); }, [this] { InteractButtonPressed(); },
        [this] { InteractButtonUp(); });
    PauseButton = std::make_shared<InputButton>(
        PlayerID, "Pause", [this] { PauseButtonDown(); }, [this] { PauseButtonPressed(); },
        [this] { PauseButtonUp(); });
    RestartButton = std::make_shared<InputButton>(
        PlayerID, "Restart", [this] { RestartButtonDown(); }, [this] { RestartButtonPressed(); },
        [this] { RestartButtonUp(); });
    // Only listed records are aged; one left out would stay in ButtonDown.
    ButtonList = {JumpButton, InteractButton, PauseButton, RestartButton};
}

void InputManager::Update() {
    if (!InputDetectionActive || IsMobile)
        return;
    SetMovement();
    SetSecondaryMovement();
    SetShootAxis();
    GetInputButtons();
}

void InputManager::LateUpdate() {
    ProcessButtonStates();
}

void InputManager::ProcessButtonStates() {
    for (auto& button : ButtonList) {
        // The else matters little for order but keeps it to one step per frame: Down becomes
        // Pressed, and Pressed stays until an Up.
        if (button->State == ButtonStates::ButtonDown)
            button->State = ButtonStates::ButtonPressed;
        else if (button->State == ButtonStates::ButtonUp)
            button->State = ButtonStates::Off;
    }
}

} // namespace engine::platformer
