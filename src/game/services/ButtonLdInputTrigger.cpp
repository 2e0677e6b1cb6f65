/*
 * Polls the input manager while the pointer is inside and turns cursor states into signals.
 * PressCheck sets isPress and ReleaseCheck acts only while it is set, so a release counts only
 * after a press begun over the button.
 */
#include "game/services/ButtonLdInputTrigger.h"

#include "engine/core/GameObject.h"
#include "game/services/LdInputManager.h"

using namespace engine;

void ButtonLdInputTrigger::Awake() {
    // A manager assigned beforehand is kept.
    if (!input)
        input = GameObject::FindObjectOfType<LdInputManager>();
}

void ButtonLdInputTrigger::OnPointerEnter(ui::PointerEventData&) {
    inArea = true;
}

void ButtonLdInputTrigger::OnPointerExit(ui::PointerEventData&) {
    inArea = false;
    // One last check on leaving, because Update stops polling once inArea is false.
    ReleaseCheck();
}

void ButtonLdInputTrigger::Update() {
    if (!inArea)
        return;
    PressCheck();
    ReleaseCheck();
}

void ButtonLdInputTrigger::PressCheck() {
    if (isPress || !input)
        return;
    if (input->MainCursorDown() || input->SubCursorDown()) {
        isPress = true;
        buttonDown.Raise();
    }
}

void ButtonLdInputTrigger::ReleaseCheck() {
    if (!isPress || !input)
        return;
    if (input->MainCursorShortPressUp())
        shortPressUp.Raise();
    else if (input->MainCursorUp())
        singlePressUp.Raise();
    else if (input->SubCursorUp())
        subCursorPressUp.Raise();
    // Tested apart from the chain above, so buttonUp follows the more specific signal, with
    // isPress already cleared.
    if (input->MainCursorUp() || input->SubCursorUp()) {
        isPress = false;
        buttonUp.Raise();
    }
}
