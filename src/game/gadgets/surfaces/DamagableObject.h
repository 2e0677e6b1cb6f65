#pragma once
// An obstacle the toast breaks with its spin attack: an attacking toast (or an attack sweep) knocks it
// out of the level, shaking, then falling and spinning away; the toast in control touching it without
// attacking dies; toasts that are not in control pass it. It stays broken until its unit's reset,
// which puts back the pose recorded at play start.

#include "DrumelRunTime/GameUtil.h"
#include "engine/physics2d/ContactListener2D.h"
#include "engine/tween/AnimationCurve.h"
#include "game/gadgets/Damagable.h"
#include "tween/TweenID.h"

class Vibrator;
namespace engine::phys2d {
class Collider2D;
}

class DamagableObject : public Damagable, public engine::phys2d::ContactListener2D {
public:
    static constexpr int DEATH_TASK = 0;
    static constexpr int kBreakDelayFrames = 3;

    engine::Ref<engine::phys2d::Collider2D> mainCollider;
    engine::Ref<engine::Transform> visualTF;
    engine::Ref<engine::Transform> rotationTF;
    engine::Ref<Vibrator> vibrator;
    // Falling faster and faster.
    engine::AnimationCurve animationCurve{{0, 0, 0, 0}, {1, 1, 2, 2}};
    TweenID visualRotationTween;
    TweenID visualPosZTween;
    TweenID visualPosTween;
    TransformData visualTFData;
    TransformData rotationTFData;
    bool hasInit = false;

    void OnTriggerEnter2D(engine::phys2d::Collider2D& other) override;
    void Damage() override;
    void SaveTFData();
    void Reset();

private:
    engine::Task<void> DamageSequence();
};
