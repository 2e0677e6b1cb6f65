#pragma once
// The soul trail of a soul transfer, drawn with line shapes along the spline through three points:
// the new toast (point 0), a middle point bulging sideways and back, and the dead toast (point 2).
// It starts at the new toast reaching `startPercent` of the way at full width, holds, then shrinks
// back into the new toast while thinning to `endScale`.

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "tween/TweenID.h"

#include <array>

namespace engine {
class Camera;
}

class ToastSoulRenderer : public engine::Behaviour {
public:
    static constexpr int kSegments = 24;

    // The share of the spline the trail covers at its fullest.
    float startPercent = 1;
    float endScale = 0.3f;
    float tweenTime = 0.2f;
    float freezeTime = 0.2f;
    float midPosDist = 4;
    float midPosZOffset = 8;
    float width = 0.4f;
    engine::Color color{1, 1, 1, 0.9f};
    float lerp = 0;
    TweenID lerpTween;

    void Awake() override;
    void OnDestroy() override;

    void SetStartAndEndPos(engine::Vector3 start, engine::Vector3 end);
    void Play();
    void OnLerping(float value);
    void Hide();

    bool rendererEnabled() const { return rendererEnabled_; }
    const std::array<engine::Vector3, 3>& splinePoints() const { return points_; }
    // The covered share of the spline from point 0, and the width factor, as last set.
    float clip() const { return clip_; }
    float widthScale() const { return widthScale_; }
    // The spline through the three points at t in [0, 1].
    engine::Vector3 Evaluate(float t) const;

private:
    void RenderCamera(engine::Camera& camera);

    std::array<engine::Vector3, 3> points_{};
    bool rendererEnabled_ = false;
    float clip_ = 0;
    float widthScale_ = 1;
    int callbackId_ = -1;
};
