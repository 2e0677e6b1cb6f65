/*
 * Tweens an image's colour, with alpha as a colour tween whose target differs only in alpha. The
 * image's colour is read during the call, so the image must exist by then.
 */
#include "tween/TweenExtUI.h"

#include "tween/TweenAdapter.h"

#include "engine/ui/Image.h"

using engine::Color;
using engine::ui::Image;

engine::Tween& TweenExtUI::TweenColor(Image* image, Color to) {
    return TweenAdapter::Start(image, image->color, to, TweenAdapterKind::Library,
                               [](Image& i, Color value) { i.color = value; });
}

engine::Tween& TweenExtUI::TweenAlpha(Image* image, float to) {
    Color target = image->color;
    target.a = to;
    return TweenColor(image, target);
}

engine::Tween& TweenExtUI::TweenAlpha(Image* image, float from, float to) {
    // The tween to the target is made first, then its start alpha is replaced.
    return TweenExt::setFromAlpha(TweenAlpha(image, to), from);
}
