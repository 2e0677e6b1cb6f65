/*
 * Keeps a window of the spline around the travelling body and shows it as a clipped mesh with a
 * marker at each end. Enable turns the lengths into fractions of the path and sets a starting
 * window. Evaluate, which also runs from Update, then damps both window ends toward targets around
 * the body's position, and Apply passes the result to the mesh and markers. Direction comes from
 * comparing the position with lastLerp, so lastLerp is written last. Until Enable finds a path
 * with length, empty_ keeps Evaluate idle.
 */
#include "game/gadgets/tubes/TubeKittyRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Material.h"
#include "engine/render/SplineMeshRenderer.h"
#include "engine/spline/Spline.h"
#include "engine/spline/SplineFollower.h"
#include "engine/spline/SplineMesh.h"
#include "engine/spline/SplinePositioner.h"
#include "game/gadgets/tubes/TubeKitty.h"

#include <algorithm>

void TubeKittyRenderer::Enable() {
    const TubeKitty* body = followSplineUser.Get();
    const float whole = body ? body->SplineLength() : 0.0f;
    SetEnabled(true);
    smoothTime = moveSmoothTime;
    shrinking = false;
    clipFromVel = clipToVel = 0;
    // A path without length has no window to show: nothing is drawn.
    empty_ = whole <= kMinLength || !body;
    if (empty_) {
        clipFrom_ = clipTo_ = 0;
        unitLength = unitMaxLength = 0;
        if (engine::SplineMeshRenderer* mesh = bodyMesh.Get())
            mesh->SetEnabled(false);
        SetHeadAndButt(false);
        return;
    }
    // Window ends are fractions of the path, so both lengths are divided by its length: on a path
    // of 10, a length of 0.5 becomes 0.05 and a maxLength of 1 becomes 0.1.
    unitLength = length / whole;
    unitMaxLength = maxLength / whole;
    if (engine::SplineMeshRenderer* mesh = bodyMesh.Get())
        mesh->SetEnabled(true);
    SetHeadAndButt(true);
    enterForward = body->isMovingForward();
    // With lastLerp equal to the current position, the Evaluate below takes its standing branch,
    // which damps the window without scrolling the pattern.
    lastLerp = body->lerp();
    clipFrom_ = lastLerp;
    clipTo_ = lastLerp + unitLength;
    Evaluate();
}

void TubeKittyRenderer::Disable() {
    shrinking = false;
    SetEnabled(false);
    if (engine::SplineMeshRenderer* mesh = bodyMesh.Get())
        mesh->SetEnabled(false);
    SetHeadAndButt(false);
    // TubeUnit::ResetState calls the body's Disable just before this one, so that method has to
    // bear two calls in a row.
    if (TubeKitty* body = followSplineUser.Get())
        body->Disable();
}

void TubeKittyRenderer::Shrink() {
    shrinking = true;
    smoothTime = shrinkSmoothTime;
}

void TubeKittyRenderer::CancelShrink() {
    if (!shrinking)
        return;
    shrinking = false;
    smoothTime = moveSmoothTime;
}

void TubeKittyRenderer::SetTextureOffset(float delta) {
    // The delta is added to the running offset, so a negative one scrolls the pattern back.
    textureOffset.x += delta;
    if (engine::SplineMeshRenderer* mesh = bodyMesh.Get())
        mesh->material()->SetFloat(WHIRLING, textureOffset.x);
}

void TubeKittyRenderer::SetHeadAndButt(bool state) {
    for (const auto& marker : {headPositioner, buttPositioner})
        if (engine::SplinePositioner* place = marker.Get())
            place->gameObject()->SetActive(state);
}

void TubeKittyRenderer::Evaluate() {
    const TubeKitty* body = followSplineUser.Get();
    if (!body || empty_)
        return;
    const double s = body->lerp();
    const float dt = engine::Time::deltaTime();
    smoothTime = shrinking ? shrinkSmoothTime : moveSmoothTime;
    double targetTo, targetFrom;
    if (shrinking) {
        // Both ends aim at the same end of the path, which closes the window: at 0.8 both targets
        // are 1, at 0.5 or less both are 0.
        targetTo = targetFrom = s > 0.5 ? 1.0 : 0.0;
    } else {
        targetTo = std::min(s + unitLength / 2, 1.0);
        targetFrom = std::max(s - unitLength / 2, 0.0);
    }
    const auto damp = [&](double current, double target, float& velocity) {
        return static_cast<double>(engine::Mathf::SmoothDamp(
            static_cast<float>(current), static_cast<float>(target), velocity, smoothTime, dt));
    };
    const double f = damp(clipFrom_, targetFrom, clipFromVel);
    if (s > lastLerp) {
        // Going forward, the upper end never falls behind its target while the lower one lags. On
        // a path of 10 with s at 0.5, targetTo is 0.525; if t is that value, a lower end still at
        // 0.4 is pulled up to 0.525 - 0.1 = 0.425.
        const double t = std::max(targetTo, damp(clipTo_, targetTo, clipToVel));
        clipTo_ = t;
        clipFrom_ = std::max(t - unitMaxLength, f);
        SetTextureOffset(dt * uvOffsetSpeed);
    } else if (s < lastLerp) {
        const double t = damp(clipTo_, targetTo, clipToVel);
        // Going backward the lower end leads, so it is settled first and the upper end is then
        // held within unitMaxLength of it.
        clipFrom_ = std::min(targetFrom, f);
        clipTo_ = std::min(clipFrom_ + unitMaxLength, t);
        SetTextureOffset(-dt * uvOffsetSpeed);
    } else {
        clipFrom_ = f;
        clipTo_ = damp(clipTo_, targetTo, clipToVel);
    }
    Apply();
    lastLerp = s;
}

void TubeKittyRenderer::Apply() {
    if (engine::SplineMeshRenderer* mesh = bodyMesh.Get())
        mesh->SetClipRange(clipFrom_, clipTo_);
    engine::SplinePositioner* head = headPositioner.Get();
    engine::SplinePositioner* butt = buttPositioner.Get();
    // The markers are dots in the drawing plane: placed on the path, not turned along it.
    const auto place = [](engine::SplinePositioner* marker, double at) {
        if (!marker)
            return;
        marker->percent = at;
        marker->Rebuild();
        marker->transform()->SetRotation(engine::Quaternion::identity());
    };
    // enterForward is set in Enable and not per frame, so the head stays on its end of the window
    // even if the body turns round on the way.
    place(head, enterForward ? clipTo_ : clipFrom_);
    place(butt, enterForward ? clipFrom_ : clipTo_);
}
