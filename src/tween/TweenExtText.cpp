/*
 * Starts colour tweens on a text label through TweenAdapter, which gets the label's current colour
 * as the start and a setter for each new value. The alpha forms reduce to the same colour tween.
 * The label is read at once, so it must not be null.
 */
#include "tween/TweenExtText.h"

#include "tween/TweenAdapter.h"

#include "engine/ui/Text.h"

using engine::Color;
using engine::ui::Text;

namespace {

engine::Tween& Colour(Text* label, Color to) {
    return TweenAdapter::Start(label, label->color, to, TweenAdapterKind::Library,
                               [](Text& t, Color value) { t.color = value; });
}

} // namespace

engine::Tween& TweenExtText::TweenColor(Text* label, Color to) {
    return Colour(label, to);
}

engine::Tween& TweenExtText::TweenAlpha(Text* label, float to) {
    Color target = label->color;
    target.a = to;
    return Colour(label, target);
}

// x is the start alpha and y the end: (0, 1) fades the label in.
engine::Tween& TweenExtText::TweenAlpha(Text* label, engine::Vector2 range) {
    return TweenAlpha(label, range.x, range.y);
}

engine::Tween& TweenExtText::TweenAlpha(Text* label, float from, float to) {
    return TweenExt::setFromAlpha(TweenAlpha(label, to), from);
}
