/*
 * Each trigger either calls its callback or sets State, never both, so a callback must set State
 * itself if the record is to advance. Down and up also stamp their time first, so a callback
 * already reads the new one.
 */
#include "engine/platformer/InputButton.h"

#include "engine/core/Time.h"

namespace engine::platformer {

// Player "Player1" and button "Jump" give "Player1_Jump".
InputButton::InputButton(const std::string& playerId, const std::string& buttonId, Callback down,
                         Callback pressed, Callback up)
    : ButtonID(playerId + "_" + buttonId), ButtonDownMethod(std::move(down)),
      ButtonPressedMethod(std::move(pressed)), ButtonUpMethod(std::move(up)) {}

void InputButton::TriggerButtonDown() {
    LastButtonDownAt = Time::unscaledTime();
    if (ButtonDownMethod)
        ButtonDownMethod();
    else
        State = ButtonStates::ButtonDown;
}

void InputButton::TriggerButtonPressed() {
    if (ButtonPressedMethod)
        ButtonPressedMethod();
    else
        State = ButtonStates::ButtonPressed;
}

void InputButton::TriggerButtonUp() {
    LastButtonUpAt = Time::unscaledTime();
    if (ButtonUpMethod)
        ButtonUpMethod();
    else
        State = ButtonStates::ButtonUp;
}

} // namespace engine::platformer
