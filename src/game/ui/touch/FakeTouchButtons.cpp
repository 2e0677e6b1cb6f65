/*
 * Start takes a share in the input manager's button objects, and Update compares each one's state
 * with its picture every frame. While a button reads as pressed its release time is pushed ahead,
 * so the delay counts from the last frame it was seen pressed.
 */
#include "game/ui/touch/FakeTouchButtons.h"

#include "game/characters/ZuriInputManager.h"

#include "engine/core/Time.h"
#include "engine/platformer/InputButton.h"

using engine::platformer::InputButton;

// The buttons are fetched only here. Without a manager they stay null, which Mirror treats as not
// pressed.
void FakeTouchButtons::Start() {
    ZuriInputManager* input = zuriInputManager.Get();
    if (!input)
        return;
    disassemble_ = input->DisassembleButton;
    jump_ = input->JumpButton;
    swap_ = input->SwapButton;
    toastJumpLeft_ = input->ToastJumpLeftButton;
    toastJumpRight_ = input->ToastJumpRightButton;
    interact_ = input->InteractButton;
}

// Clears whatever was lit when the component was last switched off, as no Update ran since to let
// it expire.
void FakeTouchButtons::OnEnable() {
    for (Face* face : {&disassembleButton, &jumpButton, &ejectButton, &swapButton, &toastJumpLButton,
                       &toastJumpRButton, &interactButton}) {
        if (engine::ui::Image* image = face->image.Get())
            image->overrideSprite = nullptr;
        face->releaseTime = -1;
    }
}

void FakeTouchButtons::Mirror(const InputButton* button, Face& face, float now) {
    engine::ui::Image* image = face.image.Get();
    if (!image)
        return;
    if (button && button->State == InputButton::ButtonStates::ButtonPressed) {
        image->overrideSprite = face.pressedSprite;
        // With the default 0.16, a press last seen at 10.00 s clears on the first frame after
        // 10.16 s.
        face.releaseTime = now + pressedDuration;
    } else if (face.releaseTime > 0 && now > face.releaseTime) {
        image->overrideSprite = nullptr;
        face.releaseTime = -1;
    }
}

void FakeTouchButtons::Update() {
    const float now = engine::Time::unscaledTime();
    // The disassemble button drives the eject picture too: the two are one action.
    Mirror(disassemble_.get(), disassembleButton, now);
    Mirror(disassemble_.get(), ejectButton, now);
    Mirror(jump_.get(), jumpButton, now);
    Mirror(swap_.get(), swapButton, now);
    Mirror(toastJumpLeft_.get(), toastJumpLButton, now);
    Mirror(toastJumpRight_.get(), toastJumpRButton, now);
    Mirror(interact_.get(), interactButton, now);
}
