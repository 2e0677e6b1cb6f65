/*
 * Derives a parabola from the peak height, the time to reach it and the landing offset, then lets
 * one tween from 0 to 1 move the object along it. Ground distance runs evenly with the tween value
 * while the height follows the parabola.
 */
#include "DrumelRunTime/ThrowMotion.h"

#include "tween/TweenExt.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenEngine.h"

#include <algorithm>
#include <cmath>

void ThrowMotion::Play() {
    engine::Transform* moved = transform();
    const engine::Vector3 start = moved->position();
    const engine::Vector3 end = start + offset;
    // Written as a negation so that NaN is turned away along with zero and negative times.
    if (!(timeToHeight > 0)) {
        mainTween.Cancel();
        moved->SetPosition(end);
        engine::Log::Error("ThrowMotion on \"{}\" needs a positive time to height", gameObject()->name);
        return;
    }
    const float peak = std::max(height, offset.y);
    const float speed = 2.0f * peak / timeToHeight;
    const float acceleration = -speed / timeToHeight;
    // The fall lasts sqrt(2 * drop / gravity). With height 3, time 0.3 and a level landing, speed
    // is 20, acceleration about -66.7, and the fall 0.3, so 0.6 s in all. The peak is never below
    // the landing, which keeps the drop from going negative.
    const float duration = timeToHeight + std::sqrt(2.0f * (peak - offset.y) / -acceleration);
    engine::Tween& tween = engine::TweenEngine::Get().Value(gameObject(), 0.0f, 1.0f, duration);
    tween.SetEase(tweenType);
    engine::Ref<engine::Transform> ref(moved);
    tween.SetOnUpdate([ref, start, end, speed, acceleration, duration](float t) {
        engine::Transform* target = ref.Get();
        if (!target)
            return;
        const float along = std::clamp(t, 0.0f, 1.0f);
        const float tau = duration * t;
        engine::Vector3 at = start + (end - start) * along;
        at.y = start.y + speed * tau + acceleration * tau * tau / 2.0f;
        target->SetPosition(at);
    });
    TweenExt::setTweenId(tween, mainTween);
}
