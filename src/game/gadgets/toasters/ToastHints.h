#pragma once
// Three small looks that object templates bind to the toast's moments: a dashed line pointing the
// way of a jump, a toast prop thrown up spinning, and the first-level hint to press Toast Jump, shown
// after 8 s unless the player has pressed it by then.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "tween/TweenID.h"

namespace engine {
class GameObject;
class Line;
class Transform;
namespace phys3d {
class Rigidbody;
}
} // namespace engine
class ZuriInputManager;

class ToastJumpLine : public engine::Behaviour {
public:
    engine::Ref<engine::Line> jumpLine;
    float lineLength = 2;

    // The dashes run along the line, one dash length every 0.3 s.
    void Start() override;
    void ShowLine(engine::Vector3 direction);
    void Hide();
    void SetActive(bool state);
};

class ToastProjectile : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> rotationTF;
    engine::Ref<engine::phys3d::Rigidbody> rigidbody;
    float launchVel = 0;

    void LaunchUp();
};

class TutorialToastJump : public engine::Behaviour {
public:
    static constexpr float kHintDelay = 8;

    engine::Ref<engine::GameObject> hintGO;
    engine::Ref<ZuriInputManager> input;
    TweenID hintTween;

    void Start() override;
    void Update() override;
};
