#pragma once
// Property tweens for procedural rounded images: colour, stroke, soft edge and radial fill.

#include "engine/math/Color.h"
#include "engine/tween/Tween.h"

namespace engine::ui {
class RoundedImage;
}

class TweenExtRoundedImage {
public:
    TweenExtRoundedImage() = delete;

    static engine::Tween& TweenColor(engine::ui::RoundedImage* image, engine::Color to);
    static engine::Tween& TweenStroke(engine::ui::RoundedImage* image, float to);
    static engine::Tween& TweenFallOff(engine::ui::RoundedImage* image, float to);
    static engine::Tween& TweenFill(engine::ui::RoundedImage* image, float to);
};
