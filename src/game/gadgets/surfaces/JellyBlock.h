#pragma once
// A jelly block: the cat swims in it and the toast floats in it (their body controllers find it on
// the jelly-block layer). A player entering it wobbles its material: the noise property is pushed on
// by a damped spring over half a second and never returns, and a new wobble needs the running one
// past half way.

#include "engine/core/Component.h"
#include "engine/math/DampedSpring.h"
#include "engine/physics2d/ContactListener2D.h"
#include "tween/TweenID.h"

#include <memory>
#include <string>

namespace engine {
class Material;
}

class JellyBlock : public engine::Behaviour, public engine::phys2d::ContactListener2D {
public:
    engine::Ref<engine::Transform> visualRoot;
    std::string wobbleProperty = "_NoiseMovement";
    float wobbleDelta = 1.4f;
    float wobbleTime = 0.5f;
    float springDamping = 0.29f;
    float springMass = 0.03f;
    float springStiffness = 200;
    float triggerWobbleTweenTh = 0.5f;
    std::string sfxWobble = "Play_sfx_jelly_wobble";
    engine::DampedSpring spring;
    float currentTweenValue = 1;
    TweenID wobbleTween;

    void Start() override;
    void OnTriggerEnter2D(engine::phys2d::Collider2D& other) override;
    void PlayWobble();
    void TweenWobbleMat(const std::shared_ptr<engine::Material>& material);
};
