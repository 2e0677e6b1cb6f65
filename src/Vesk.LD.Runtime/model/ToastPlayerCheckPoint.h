#pragma once
// The toast clone's checkpoint: a visual that shows up and hides between two marker poses.

#include "Vesk.LD.Runtime/model/PlayerCheckPoint.h"
#include "tween/TweenID.h"

namespace engine {
class Transform;
class Tween;
} // namespace engine

class ToastPlayerCheckPoint : public PlayerCheckPoint {
public:
    engine::Ref<engine::Transform> visual;
    engine::Ref<engine::Transform> showUpPos;
    engine::Ref<engine::Transform> hidePos;
    float showUpDuration = 0.5f;
    TweenID showUpTweenID;

    // None without the transforms.
    engine::Tween* PlayShowUp();
    engine::Tween* PlayHide();
    void Hide();

private:
    engine::Tween* TweenTo(engine::Transform* marker);
};
