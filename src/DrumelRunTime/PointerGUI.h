#pragma once
// An on-screen finger that shows mouse clicks and drags: a growing ring where the button went down,
// the finger pressing and following the pointer, then fading a while after release.

#include "tween/TweenID.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {
class GameObject;
namespace ui {
class RoundedImage;
}
} // namespace engine

class PointerGUI : public engine::Behaviour {
public:
    static constexpr const char* FullName = "PointerGUI";

    engine::Ref<engine::GameObject> clickGrow;
    engine::Ref<engine::ui::RoundedImage> clickGrowImage;
    engine::Ref<engine::GameObject> fingerFace;
    engine::Ref<engine::GameObject> fingerShadow;
    float moveSmoothTime = 0.1f;
    engine::Color growStart = engine::Color::white();
    engine::Color growMid = engine::Color::white();
    engine::Color growEnd = engine::Color::clear();
    float growStrokeStart = 75.0f;
    float growStrokeMid = 5.0f;
    float growStrokeEnd = 0.0f;
    float growFallOffStart = 26.0f;
    float growFallOffEnd = 50.0f;

    engine::Vector3 fingerFaceLocalPos;
    engine::Vector3 mouseVelocity;
    TweenID clickTween;
    TweenID delayDispearTween;
    TweenID clickGrowColorTween;
    TweenID clickGrowStrokeTween;
    TweenID clickGrowFallOffTween;

    void ClickGrow();
    void SetVisual(bool state);
    void ClickAnimation();
    void RecoverAnimation();
    void ClickFade();
    void DelayDispear();

    void Start() override;
    void Update() override;
};
