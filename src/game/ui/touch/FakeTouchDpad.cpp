/*
 * Reads the movement once a frame and sets or clears the arrows' override sprites from it. The
 * axes are tested apart: with the default 0.8, (0.9, 0.1) lights the right arrow alone.
 */
#include "game/ui/touch/FakeTouchDpad.h"

#include "game/characters/ZuriInputManager.h"

namespace {

void Press(const engine::Ref<engine::ui::Image>& arrow, const std::shared_ptr<engine::Sprite>& pressed,
           bool on) {
    if (engine::ui::Image* image = arrow.Get())
        image->overrideSprite = on ? pressed : nullptr;
}

} // namespace

void FakeTouchDpad::Update() {
    ZuriInputManager* input = zuriInputManager.Get();
    if (!input)
        return;
    const engine::Vector2 m = input->GetMovement();
    Press(moveRightButton, moveRightPressed, m.x > buttonAngleDot);
    // The first test matters only for a negative threshold, where it keeps left dark while right
    // is lit.
    Press(moveLeftButton, moveLeftPressed, m.x <= buttonAngleDot && m.x < -buttonAngleDot);
    Press(moveUpButton, moveUpPressed, m.y > buttonAngleDot);
    Press(moveDownButton, moveDownPressed, m.y <= buttonAngleDot && m.y < -buttonAngleDot);
}
