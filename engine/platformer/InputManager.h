#pragma once
// The character framework's input manager, the scene's one reader of player input for characters:
// button records, the movement vectors and the detection switch. It runs before every character
// each frame and settles the records' edges after the frame's updates.

#include "engine/math/Vector2.h"
#include "engine/platformer/InputButton.h"
#include "engine/platformer/SceneSingleton.h"

#include <memory>
#include <string>
#include <vector>

namespace engine::platformer {

class InputManager : public SceneSingleton<InputManager> {
public:
    static constexpr int ExecutionOrder = -100;
    using ButtonStates = InputButton::ButtonStates;

    std::vector<std::shared_ptr<InputButton>> ButtonList;
    std::shared_ptr<InputButton> PauseButton;
    std::shared_ptr<InputButton> RestartButton;
    std::shared_ptr<InputButton> JumpButton;
    std::shared_ptr<InputButton> InteractButton;
    std::string PlayerID = "Player1";
    Vector2 PrimaryMovement;
    Vector2 SecondaryMovement;
    Vector2 ShootAxis;
    bool InputDetectionActive = true;
    // The framework's own on-screen controls; the game feeds touch through the mapping layer.
    bool IsMobile = false;

    void Start() override;
    void Update() override;
    void LateUpdate() override;

    // The framework's record callbacks: each puts its record in the matching state.
    virtual void PauseButtonDown() { PauseButton->State = ButtonStates::ButtonDown; }
    virtual void PauseButtonPressed() { PauseButton->State = ButtonStates::ButtonPressed; }
    virtual void PauseButtonUp() { PauseButton->State = ButtonStates::ButtonUp; }
    virtual void RestartButtonDown() { RestartButton->State = ButtonStates::ButtonDown; }
    virtual void RestartButtonPressed() { RestartButton->State = ButtonStates::ButtonPressed; }
    virtual void RestartButtonUp() { RestartButton->State = ButtonStates::ButtonUp; }
    virtual void JumpButtonDown() { JumpButton->State = ButtonStates::ButtonDown; }
    virtual void JumpButtonPressed() { JumpButton->State = ButtonStates::ButtonPressed; }
    virtual void JumpButtonUp() { JumpButton->State = ButtonStates::ButtonUp; }
    virtual void InteractButtonDown() { InteractButton->State = ButtonStates::ButtonDown; }
    virtual void InteractButtonPressed() { InteractButton->State = ButtonStates::ButtonPressed; }
    virtual void InteractButtonUp() { InteractButton->State = ButtonStates::ButtonUp; }

protected:
    virtual void ControlsModeDetection() {}
    // The framework's records: jump, interact, pause and restart.
    virtual void InitializeButtons();
    virtual void InitializeAxis() {}
    virtual void SetMovement() {}
    virtual void SetSecondaryMovement() {}
    virtual void SetShootAxis() {}
    virtual void GetInputButtons() {}
    // Down becomes Pressed and Up becomes Off.
    virtual void ProcessButtonStates();
};

} // namespace engine::platformer
