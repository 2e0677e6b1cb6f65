/*
 * Trigger puts the pressed sprite over the button's picture and sets a deadline on unscaled time;
 * Update takes it off once that deadline has passed, even while game time is paused. Another
 * Trigger before then moves the deadline on.
 */
#include "game/ui/touch/FakeButton.h"

#include "engine/core/Time.h"
#include "engine/ui/Image.h"

namespace {

engine::ui::Image* ImageOf(engine::ui::Button* button) {
    if (!button)
        return nullptr;
    if (auto* image = dynamic_cast<engine::ui::Image*>(button->targetGraphic.Get()))
        return image;
    return button->gameObject()->GetComponent<engine::ui::Image>();
}

} // namespace

void FakeButton::Trigger() {
    if (engine::ui::Image* image = ImageOf(button.Get()))
        image->overrideSprite = pressedSprite;
    releaseTime = engine::Time::unscaledTime() + downDuration;
}

void FakeButton::Update() {
    if (releaseTime <= 0 || engine::Time::unscaledTime() <= releaseTime)
        return;
    if (engine::ui::Image* image = ImageOf(button.Get()))
        image->overrideSprite = nullptr;
    releaseTime = -1;
}
