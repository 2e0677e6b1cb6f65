/*
 * Animates a disc through three phases: it grows from nothing, stays, then widens while its ring
 * thins to zero. Play starts the growth and schedules Disapear, which runs the exit and can
 * destroy the object. The tweens write to the disc through TweenDisc, and their handles let Hide
 * and OnDestroy stop them. The preview functions draw the same phases without tweens.
 */
#include "DrumelRunTime/Blip.h"

#include "tween/TweenExt.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Disc.h"

#include <algorithm>

engine::Disc* Blip::disc() const {
    return GetComponent<engine::Disc>();
}

void Blip::Play(engine::Vector3 position) {
    transform()->SetPosition(position);
    Play();
}

void Blip::Play() {
    gameObject()->SetActive(true);
    engine::Disc* shape = disc();
    if (!shape)
        return;
    TweenExt::setTweenId(
        TweenDisc(&engine::Disc::radius, 0.0f, radius).SetTime(showDuration).SetEase(engine::Easing::InSine),
        radiusTween);
    TweenExt::setTweenId(TweenDisc(&engine::Disc::thickness, 0.0f, thick)
                             .SetTime(showDuration)
                             .SetEase(engine::Easing::InOutSine),
                         thickTween);
    // The delay counts from the start of the growth, so it includes it: showing for 0.2 and
    // staying for 0.5 starts the exit at 0.7.
    TweenExt::setTweenId(TweenExt::After(this, showDuration + stayDuration, [this] { Disapear(); }),
                         disapearTween);
}

void Blip::Disapear() {
    engine::Disc* shape = disc();
    if (!shape)
        return;
    // With radius 2 and thick 1, the radius goes from 2 to 3 while the thickness goes from 1 to 0.
    TweenExt::setTweenId(TweenDisc(&engine::Disc::radius, radius, radius + thick)
                             .SetTime(exitDuration)
                             .SetEase(engine::Easing::OutSine),
                         radiusTween);
    TweenExt::setTweenId(TweenDisc(&engine::Disc::thickness, thick, 0.0f)
                             .SetTime(exitDuration)
                             .SetEase(engine::Easing::InOutSine),
                         thickTween);
    if (destroyOnComplete) {
        // The object may be gone before the delay ends, so the callback holds a reference that
        // then reads as null.
        engine::Ref<engine::GameObject> self(gameObject());
        TweenExt::After(this, exitDuration, [self] {
            if (engine::GameObject* object = self.Get())
                engine::Destroy(object);
        });
    }
}

// The member pointer lets one helper drive either radius or thickness. The disc is looked up on
// every update, so one that has been removed is skipped.
engine::Tween& Blip::TweenDisc(float engine::Disc::*field, float from, float to) {
    return TweenExt::Tween(this, from, to).SetOnUpdate([this, field](float value) {
        if (engine::Disc* shape = disc())
            shape->*field = value;
    });
}

// The callbacks capture this, so the tweens held by these handles must not run on after the blip
// is gone.
void Blip::OnDestroy() {
    radiusTween.Cancel();
    thickTween.Cancel();
    disapearTween.Cancel();
}

// Cancelling comes first, or a running tween would overwrite the zeros. The object itself stays
// active.
void Blip::Hide() {
    radiusTween.Cancel();
    thickTween.Cancel();
    disapearTween.Cancel();
    if (engine::Disc* shape = disc()) {
        shape->radius = 0;
        shape->thickness = 0;
    }
}

void Blip::OnRaidusAndThick() {
    if (engine::Disc* shape = disc()) {
        shape->radius = radius;
        shape->thickness = thick;
    }
    // At 0.5 OnPreview draws the full radius and thickness, which matches what was just set.
    preview = 0.5f;
}

void Blip::OnPreview() {
    engine::Disc* shape = disc();
    if (!shape)
        return;
    const float p = preview;
    // The first half of the range is the growth and the second the exit, both linear. With radius
    // 2 and thick 1, 0.25 draws radius 1 and thickness 0.5, and 0.75 draws 2.5 and 0.5. The clamps
    // hold values outside 0..1 at the ends.
    if (p <= 0.5f) {
        const float grow = std::clamp(2.0f * p, 0.0f, 1.0f);
        shape->radius = radius * grow;
        shape->thickness = thick * grow;
    } else {
        const float q = std::clamp((p - 0.5f) * 2.0f, 0.0f, 1.0f);
        shape->radius = radius + q * thick;
        shape->thickness = thick * (1.0f - q);
    }
}
