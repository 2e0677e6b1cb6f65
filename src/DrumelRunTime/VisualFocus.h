#pragma once
// A disc pulse that closes in on a point to draw the eye there; it plays when it starts.

#include "DrumelRunTime/SceneEffectBehavior.h"
#include "tween/TweenID.h"

#include "engine/math/Vector2.h"
#include "engine/tween/Easing.h"

class VisualFocus : public SceneEffectBehavior {
public:
    static constexpr const char* FullName = "VisualFocus";

    engine::Vector2 radiusRange{5, 0};
    engine::Vector2 thickRange{0, 1};
    engine::Vector2 alphaRange{0, 1};
    engine::Easing easeType = engine::Easing::OutSine;
    float time = 0.5f;
    TweenID colorTween;
    TweenID radiusTween;
    TweenID thickTween;

    void Play() override;
    void Hide() override;
    void OnPreview();

    void Start() override;
};
