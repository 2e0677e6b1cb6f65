#pragma once
// A button record of the character framework: an action id, a state the framework's loop moves
// through Off, Down, Pressed and Up, callbacks for the three events, and the times of its edges.

#include <functional>
#include <string>

namespace engine::platformer {

class InputButton {
public:
    enum class ButtonStates { Off = 0, ButtonDown = 1, ButtonPressed = 2, ButtonUp = 3 };
    using Callback = std::function<void()>;

    // The id is the player id and the action joined by "_"; readers that poll the mapping layer
    // set it back to the bare action name.
    InputButton(const std::string& playerId, const std::string& buttonId, Callback down, Callback pressed,
                Callback up);

    std::string ButtonID;
    // The action ButtonID names as a reader polling it every frame last resolved it, with the name
    // and the player it was resolved for.
    int ActionIndex = -1;
    std::string ResolvedID;
    const void* ResolvedFor = nullptr;
    ButtonStates State = ButtonStates::Off;
    Callback ButtonDownMethod;
    Callback ButtonPressedMethod;
    Callback ButtonUpMethod;
    // Unscaled seconds of the last down and up.
    float LastButtonDownAt = 0;
    float LastButtonUpAt = 0;

    // Without a callback the state is set directly.
    void TriggerButtonDown();
    void TriggerButtonPressed();
    void TriggerButtonUp();
};

} // namespace engine::platformer
