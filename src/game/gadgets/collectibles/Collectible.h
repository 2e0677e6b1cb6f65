#pragma once
// A per-level token: the cat takes it once, its model bobs and shrinks away while the object stays
// where it is. A collectible dead zone takes it back to where play began; a reset untakes it.

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "engine/physics2d/ContactListener2D.h"
#include "tween/TweenID.h"

class Vibrator;
namespace engine {
class Transform;
}
namespace engine::phys2d {
class CircleCollider2D;
class Collider2D;
} // namespace engine::phys2d

class Collectible : public engine::Behaviour, public engine::phys2d::ContactListener2D {
public:
    static constexpr const char* kTag = "Collectible";
    static constexpr float kKillResetSeconds = 0.6f;

    engine::Ref<engine::Transform> visualTF;
    engine::Ref<engine::phys2d::CircleCollider2D> mainCollider;
    engine::Ref<Vibrator> vibrator;
    float activateZDepth = 2;
    float normalRaidus = 2;
    float followingRaidus = 2;
    engine::Vector3 originPos;
    TweenID visualHoverTween;
    TweenID visualActiveZTween;
    TweenID visualScaleTween;
    TweenID delayResetTween;

    bool IsCollected() const { return isCollected_; }

    void Start() override { SaveOriginPos(); }
    void OnTriggerEnter2D(engine::phys2d::Collider2D& other) override;

    void SaveOriginPos();
    void Activate();
    // Taken back by a dead zone: no longer counted, and home again after a short shake.
    void Kill();
    void ResetState();
    void SetColliderEnabled(bool state);

private:
    bool isCollected_ = false;
    bool hasOrigin_ = false;
};
