/*
 * Animates four fields of a rounded image, each through a setter that writes that one field back.
 * The start is the value the field holds at the call, so the image pointer must not be null.
 */
#include "tween/TweenExtRoundedImage.h"

#include "tween/TweenAdapter.h"

#include "engine/ui/RoundedImage.h"

using engine::ui::RoundedImage;

engine::Tween& TweenExtRoundedImage::TweenColor(RoundedImage* image, engine::Color to) {
    return TweenAdapter::Start(image, image->color, to, TweenAdapterKind::Library,
                               [](RoundedImage& i, engine::Color value) { i.color = value; });
}

engine::Tween& TweenExtRoundedImage::TweenStroke(RoundedImage* image, float to) {
    return TweenAdapter::Start(image, image->strokeWidth, to, TweenAdapterKind::Toolkit,
                               [](RoundedImage& i, float value) { i.strokeWidth = value; });
}

engine::Tween& TweenExtRoundedImage::TweenFallOff(RoundedImage* image, float to) {
    return TweenAdapter::Start(image, image->falloffDistance, to, TweenAdapterKind::Toolkit,
                               [](RoundedImage& i, float value) { i.falloffDistance = value; });
}

// Fill passes the Library kind, as colour does, while stroke and falloff pass Toolkit.
engine::Tween& TweenExtRoundedImage::TweenFill(RoundedImage* image, float to) {
    return TweenAdapter::Start(image, image->fillAmount, to, TweenAdapterKind::Library,
                               [](RoundedImage& i, float value) { i.fillAmount = value; });
}
