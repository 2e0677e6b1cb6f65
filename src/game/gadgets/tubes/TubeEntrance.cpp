/*
 * Connects a tube's mouth to the travelling body and to the spline the mouth sits on. The mouth's
 * percent on that spline decides both where the body starts and which way the mouth faces, with
 * 0.5 dividing start from end. TubeKitty calls ScaleUp when a squeeze begins and ResetScale when
 * it ends or is given up.
 */
#include "game/gadgets/tubes/TubeEntrance.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/spline/Spline.h"
#include "engine/spline/SplinePositioner.h"
#include "engine/tween/Easing.h"
#include "game/gadgets/tubes/TubeKitty.h"
#include "tween/TweenExt.h"

#include <cmath>

void TubeEntrance::Awake() {
    positioner_ = GetComponent<engine::SplinePositioner>();
}

engine::SplinePositioner* TubeEntrance::positioner() const {
    // The level's loader places the tube before the mouth has woken.
    if (!positioner_)
        positioner_ = GetComponent<engine::SplinePositioner>();
    return positioner_.Get();
}

engine::Spline* TubeEntrance::spline() const {
    const engine::SplinePositioner* place = positioner();
    return place ? place->spline.Get() : nullptr;
}

void TubeEntrance::Enter() {
    TubeKitty* body = tubeKitty.Get();
    const engine::SplinePositioner* place = positioner();
    // The mouth passes itself along because on a path without length the percent gives no usable
    // place, and the body is then put at the mouth's position.
    if (body && place)
        body->OnEnterTube(place->percent, this);
}

void TubeEntrance::FaceOutwards() {
    const engine::Spline* path = spline();
    const engine::SplinePositioner* place = positioner();
    // A path without length has no direction, so the mouth keeps the rotation it has.
    if (!path || !place || path->CalculateLength() <= 0)
        return;
    engine::Vector3 along = path->Evaluate(place->percent).tangent;
    // The start head looks back along the path, the end head on along it.
    if (place->percent < 0.5)
        along = -along;
    // Radians to degrees, about z only. For a tangent of (0, 1) the end head gets 90 degrees and
    // the start head, with the tangent flipped, -90.
    const float degrees = std::atan2(along.y, along.x) * 57.29578f;
    transform()->SetRotation(engine::Quaternion::Euler(0, 0, degrees));
}

void TubeEntrance::ScaleUp(float time) {
    engine::Transform* visual = visualTF.Get();
    if (!visual)
        return;
    // The target is relative to the current scale, so an earlier swelling is finished first. From
    // a scale of 1 the mouth grows to 1.7.
    scaleTween.SkipToEnd();
    TweenExt::setTweenId(TweenExt::TweenScale(visual, visual->localScale() * kSqueezeScale, time)
                             .SetEase(engine::Easing::OutQuad),
                         scaleTween);
}

void TubeEntrance::ResetScale() {
    // Cancelled first, or a running tween would go on writing over the scale of one.
    scaleTween.Cancel();
    if (engine::Transform* visual = visualTF.Get())
        visual->SetLocalScale(engine::Vector3::one());
}
