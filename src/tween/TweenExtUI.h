#pragma once
// Property tweens for UI images: their colour and alpha.

#include "engine/math/Color.h"
#include "engine/tween/Tween.h"

namespace engine::ui {
class Image;
}

class TweenExtUI {
public:
    TweenExtUI() = delete;

    static engine::Tween& TweenColor(engine::ui::Image* image, engine::Color to);
    // To the image's red, green and blue now with the target alpha; the from form sets the start alpha.
    static engine::Tween& TweenAlpha(engine::ui::Image* image, float to);
    static engine::Tween& TweenAlpha(engine::ui::Image* image, float from, float to);
};
