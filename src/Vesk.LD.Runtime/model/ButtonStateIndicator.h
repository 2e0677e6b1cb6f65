#pragma once
// A part of a button that moves between its released and pressed poses as the button's state changes.

#include "Vesk.LD.Runtime/model/TriggerTarget.h"
#include "engine/tween/Easing.h"
#include "tween/TweenID.h"

namespace engine {
class Transform;
}

class ButtonStateIndicator : public TriggerTarget {
public:
    static constexpr float tweenTime = 0.2f;

    engine::Ref<engine::Transform> stateOn;
    engine::Ref<engine::Transform> stateOff;
    TweenID posTween;
    TweenID rotTween;
    engine::Easing easeType = engine::Easing::OutCubic;

    // At once in the released pose.
    void Reset() override;
    void Activate() override;
    void DeActivate() override;

protected:
    // Tweens the local position to the marker's world position in the parent's space and the local
    // angles to the marker's local angles; the position tween is returned.
    engine::Tween* TweenTo(engine::Transform* marker, float time, engine::Easing ease, float overshoot);
};
