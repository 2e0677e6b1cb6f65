/*
 * Steps a screen image through a list of sprites, at most one step per frame, and restarts the
 * wait at the frame that stepped, so a long frame is not made up for later.
 */
#include "game/characters/presentation/SpriteAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"

void SpriteAnimation::Start() {
    lastTime = engine::Time::unscaledTime();
    if (engine::ui::Image* shown = image.Get(); shown && !sprites.empty())
        shown->sprite = sprites[0];
}

void SpriteAnimation::Update() {
    if (sprites.empty())
        return;
    const float now = engine::Time::unscaledTime();
    if (now - lastTime <= interval)
        return;
    lastTime = now;
    // Wraps after the last sprite: with 3 sprites, index 2 gives 3 % 3 = 0.
    index = (index + 1) % static_cast<int>(sprites.size());
    if (engine::ui::Image* shown = image.Get())
        shown->sprite = sprites[static_cast<size_t>(index)];
}

void SpriteAnimation::Reset() {
    image = gameObject()->GetComponent<engine::ui::Image>();
}
