#pragma once
// Property tweens for rich-text labels: their colour and alpha.

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/tween/Tween.h"

namespace engine::ui {
class Text;
}

class TweenExtText {
public:
    TweenExtText() = delete;

    static engine::Tween& TweenColor(engine::ui::Text* label, engine::Color to);
    // To the label's red, green and blue now with the target alpha; the range and from forms set the
    // start alpha.
    static engine::Tween& TweenAlpha(engine::ui::Text* label, float to);
    static engine::Tween& TweenAlpha(engine::ui::Text* label, engine::Vector2 range);
    static engine::Tween& TweenAlpha(engine::ui::Text* label, float from, float to);
};
