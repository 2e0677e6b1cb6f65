/*
 * Draws a curved trail between two points that holds still, then shrinks towards the end point and
 * disappears. SetStartAndEndPos fixes the curve and must come before Play, whose tween drives the
 * visible length and width; the render callback draws from those values.
 */
#include "game/characters/ToastSoulRenderer.h"

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawCommand.h"
#include "engine/tween/Easing.h"
#include "engine/tween/TweenEngine.h"

#include <algorithm>
#include <cmath>

using engine::Vector3;

namespace {

Vector3 Cross(Vector3 a, Vector3 b) {
    return Vector3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

} // namespace

void ToastSoulRenderer::Awake() {
    callbackId_ = engine::RenderSystem::Get().AddCallback(
        engine::RenderStage::BeforePostProcessing, [this](engine::Camera& camera) { RenderCamera(camera); });
}

void ToastSoulRenderer::OnDestroy() {
    lerpTween.Cancel();
    // The callback captures this object, so it must not outlive it; the render system itself may
    // already be gone.
    if (auto* system = engine::RenderSystem::TryGet())
        system->RemoveCallback(callbackId_);
}

void ToastSoulRenderer::SetStartAndEndPos(Vector3 start, Vector3 end) {
    Vector3 d = start - end;
    const float length = d.magnitude();
    d = length <= 0.00001f ? Vector3() : d * (1.0f / length);
    const Vector3 f = transform()->forward();
    // Stored end first, so that cutting the curve at a smaller t pulls the tail towards the end.
    // With forward (0,0,1), start (4,0,0) and end (0,0,0), the middle point is (2, midPosDist,
    // -midPosZOffset).
    points_[0] = end;
    points_[2] = start;
    points_[1] = (start + end) * 0.5f + Cross(f, d) * midPosDist - f * midPosZOffset;
}

Vector3 ToastSoulRenderer::Evaluate(float t) const {
    // The quadratic through the three points at t = 0, 0.5 and 1.
    const Vector3& a = points_[0];
    const Vector3& b = points_[1];
    const Vector3& c = points_[2];
    return a + (a * -3.0f + b * 4.0f - c) * t + (a * 2.0f - b * 4.0f + c * 2.0f) * (t * t);
}

void ToastSoulRenderer::Play() {
    // Shows the full trail during freezeTime, before the tween's first update.
    OnLerping(1);
    rendererEnabled_ = true;
    // An older tween left running would hide the new trail when it completes.
    lerpTween.Cancel();
    lerpTween = engine::TweenEngine::Get()
                    .Value(gameObject(), 1.0f, 0.0f, tweenTime)
                    .SetDelay(freezeTime)
                    .SetEase(engine::Easing::OutSine)
                    .SetOnUpdate([this](float value) { OnLerping(value); })
                    .SetOnComplete([this] { Hide(); })
                    .id();
}

void ToastSoulRenderer::OnLerping(float value) {
    lerp = value;
    const float amount = std::clamp(value, 0.0f, 1.0f);
    clip_ = amount * startPercent;
    // Goes from full width at 1 to endScale at 0: with endScale 0.2, an amount of 0.5 gives 0.6.
    widthScale_ = endScale + (1 - endScale) * amount;
}

void ToastSoulRenderer::Hide() {
    lerpTween.Cancel();
    rendererEnabled_ = false;
}

void ToastSoulRenderer::RenderCamera(engine::Camera& camera) {
    if (!rendererEnabled_ || &camera != engine::Camera::main() || !isActiveAndEnabled() || clip_ <= 0)
        return;
    engine::DrawCommand command(&camera);
    command.color = color;
    command.thickness = width * widthScale_;
    Vector3 from = Evaluate(0);
    for (int i = 1; i <= kSegments; ++i) {
        // The segment count is fixed, so the pieces get shorter as the visible part shrinks.
        const Vector3 to = Evaluate(clip_ * static_cast<float>(i) / kSegments);
        command.Line(from, to);
        from = to;
    }
}
