#pragma once
// A toast of the stacking game on its way down: it carries a copy of a skin's model that spins about
// its x axis while it falls, and stops upright, where it was caught or on the ground.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"
#include "tween/TweenID.h"

namespace engine {
class GameObject;
class Transform;
class Tween;
} // namespace engine

class ToastModel;

class FallingToast : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> root;
    engine::Ref<ToastModel> model;
    TweenID fallingTween, visualRotationTween;

    // Takes the model, placed at local zero, and spins its toast model's parent three turns a second.
    void Add(engine::GameObject* skinModel);
    // The fall to local y, eased in, stopping at its end; the caller gives it its time.
    engine::Tween& MoveDown(float y);
    // Ends the fall and the spin, upright.
    void Stop();

private:
    engine::Ref<engine::Transform> spin_;
    engine::Quaternion upright_ = engine::Quaternion::identity();
};
