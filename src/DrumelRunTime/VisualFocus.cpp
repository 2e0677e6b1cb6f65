/*
 * Tweens a disc's alpha, radius and thickness together over one duration and easing, and can
 * destroy its object when that time is up. Hide jumps the three tweens to their end, while
 * OnPreview sets the same disc values directly from `preview`.
 */
#include "DrumelRunTime/VisualFocus.h"

#include "tween/TweenExt.h"
#include "tween/TweenExtShape.h"

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/render/Disc.h"

#include <algorithm>

namespace {
float Within(engine::Vector2 range, float t) {
    const float value = engine::Mathf::Lerp(range.x, range.y, t);
    // std::clamp needs its lower bound first, so the ends are ordered here and a falling range
    // works too.
    return std::clamp(value, std::min(range.x, range.y), std::max(range.x, range.y));
}
} // namespace

void VisualFocus::Start() {
    Play();
}

void VisualFocus::Play() {
    auto* disc = GetComponent<engine::Disc>();
    if (!disc)
        return;
    TweenExt::setTweenId(TweenExtShape::TweenAlpha(disc, alphaRange).SetTime(time).SetEase(easeType),
                         colorTween);
    TweenExt::setTweenId(TweenExtShape::TweenRadius(disc, radiusRange).SetTime(time).SetEase(easeType),
                         radiusTween);
    TweenExt::setTweenId(TweenExtShape::TweenThick(disc, thickRange).SetTime(time).SetEase(easeType),
                         thickTween);
    if (destroyOnComplete) {
        // The callback holds a Ref because the object may be gone before the time is up.
        engine::Ref<engine::GameObject> self(gameObject());
        TweenExt::After(this, time, [self] {
            if (engine::GameObject* object = self.Get())
                engine::Destroy(object);
        });
    }
}

void VisualFocus::Hide() {
    colorTween.SkipToEnd();
    radiusTween.SkipToEnd();
    thickTween.SkipToEnd();
}

void VisualFocus::OnPreview() {
    auto* disc = GetComponent<engine::Disc>();
    if (!disc)
        return;
    const float t = std::clamp(preview, 0.0f, 1.0f);
    // Linear, without `easeType`: at 0.25 the default ranges give radius 3.75 and thickness 0.25.
    disc->radius = engine::Mathf::Lerp(radiusRange.x, radiusRange.y, t);
    disc->thickness = Within(thickRange, t);
    disc->color.a = Within(alphaRange, t);
}
