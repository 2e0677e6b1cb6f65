#pragma once
// A ring that pops out on the object's disc, stays a moment and widens away.

#include "DrumelRunTime/SceneEffectBehavior.h"
#include "tween/TweenID.h"

#include "engine/math/Vector3.h"

namespace engine {
class Disc;
class Tween;
} // namespace engine

class Blip : public SceneEffectBehavior {
public:
    static constexpr const char* FullName = "Blip";

    float showDuration = 0.1f;
    float stayDuration = 0.2f;
    float exitDuration = 0.3f;
    float radius = 1.0f;
    float thick = 0.5f;
    TweenID radiusTween;
    TweenID thickTween;
    // The pending exit: a new play or a hide cancels it, so a hidden ring stays hidden.
    TweenID disapearTween;

    void Play(engine::Vector3 position);
    void Play() override;
    void Hide() override;
    void Disapear();
    void OnRaidusAndThick();
    void OnPreview();
    void OnDestroy() override;

private:
    engine::Disc* disc() const;
    // A tween of one of the disc's fields whose update holds only the ring and the field, so that a
    // ring played again and again (every catch of a stack) allocates nothing; the ring's own removal
    // cancels it, and a disc removed alone is not written.
    engine::Tween& TweenDisc(float engine::Disc::*field, float from, float to);
};
