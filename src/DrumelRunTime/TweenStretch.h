#pragma once
// Plays a configured squash-and-stretch of its own object's scale, from the scale it had when it
// started, whenever it is told to.

#include "DrumelRunTime/StretchTween.h"
#include "tween/TweenID.h"

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Easing.h"

#include <cstdint>

class TweenStretch : public engine::Behaviour {
public:
    static constexpr const char* FullName = "TweenStretch";

    enum class Axis3 : uint8_t { X = 0, Y = 1, Z = 2 };
    enum class AxisLock : uint8_t { NONE = 0, X = 1, Y = 2, Z = 3 };
    enum class Type : uint8_t { A_To_B = 0, A_By_B = 1, To_B = 2, By_B = 3 };

    Axis3 stretchAxis = Axis3::X;
    AxisLock lockAxis = AxisLock::NONE;
    StretchTween::Axis tweenAxis = StretchTween::Axis::X;
    engine::Easing easeType = engine::Easing::OutElastic;
    float time = 1.0f;
    float overshoot = 2.0f;
    Type type = Type::By_B;
    float a = 3.0f;
    float b = 1.0f;
    StretchTween stretchTween;
    TweenID mainTween;
    engine::Vector3 orgScale = engine::Vector3::one();

    bool hasLockAxis() const { return lockAxis != AxisLock::NONE; }
    bool hasStartValue() const { return type == Type::A_To_B || type == Type::A_By_B; }
    bool useToValue() const { return type == Type::A_To_B || type == Type::To_B; }
    bool useByValue() const { return type == Type::A_By_B || type == Type::By_B; }
    bool isEaseElastic() const {
        return easeType == engine::Easing::InElastic || easeType == engine::Easing::OutElastic ||
               easeType == engine::Easing::InOutElastic;
    }

    void Start() override;

    // Finishes the previous tween first, so no half-tweened scale is carried into the next play.
    void Play();
    void Skip() { mainTween.SkipToEnd(); }
    // Restores the captured scale.
    void Cancel();
    void ResetScale();
    void UpdateStartScale();
    engine::Tween& GetTween();
    void UpdateTweenAxis();
    void UpdateStretchTweenLock();
    bool IsStretchAndLockSameAxis() const { return int(stretchAxis) + 1 == int(lockAxis); }
    void OnStretchAxisChanged();
    void OnLockAxisChanged();
};
