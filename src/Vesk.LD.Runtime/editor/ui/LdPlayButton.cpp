/*
 * Switches the play button between its two looks; the state is stored first, so it is kept even
 * without an image.
 */
#include "Vesk.LD.Runtime/editor/ui/LdPlayButton.h"

#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "tween/TweenExt.h"

void LdPlayButton::SetState(bool value) {
    state = value;
    engine::ui::Image* image = mainImage.Get();
    if (!image)
        return;
    if (!value) {
        image->color = offColor;
        scaleTween.SkipToEnd();
        return;
    }
    image->color = onColor;
    engine::Transform* face = image->transform();
    face->SetLocalScale(engine::Vector3::one() * 1.1f);
    // Keeping the tween in scaleTween is what lets a later switch to off end it early.
    TweenExt::setTweenId(TweenExt::TweenScale(face, engine::Vector3::one(), 0.6f)
                             .SetDelay(0.1f)
                             .SetEase(engine::Easing::OutElastic),
                         scaleTween);
}
