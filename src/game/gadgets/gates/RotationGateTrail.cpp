/*
 * Draws a gate's sweep with two discs that share a start angle and then shrink back onto it, and
 * builds the pair of quarter pies the preview shows. `Rotate` opens both arcs at once and leaves
 * two tweens to write the end angles; the second tween hides both discs when it completes. Angles
 * arrive and are tweened in degrees, and become radians only when written to a disc.
 */
#include "game/gadgets/gates/RotationGateTrail.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Disc.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenEngine.h"
#include "tween/TweenExt.h"

namespace {

constexpr engine::Color kPreviewColor{1, 1, 1, 0.15f};

void SetDiscRadius(const engine::Ref<engine::Disc>& disc, float r) {
    if (engine::Disc* found = disc.Get())
        found->radius = r;
}

void ShowDisc(const engine::Ref<engine::Disc>& disc, bool shown) {
    if (engine::Disc* found = disc.Get())
        found->gameObject()->SetActive(shown);
}

} // namespace

void RotationGateTrail::SetRadius(float r) {
    SetDiscRadius(disc1, r);
    SetDiscRadius(disc2, r);
}

void RotationGateTrail::Rotate(float start, float end) {
    engine::Disc* first = disc1.Get();
    engine::Disc* second = disc2.Get();
    if (!first || !second)
        return;
    ShowDisc(disc1, true);
    ShowDisc(disc2, true);
    const float startRad = start * engine::Mathf::Deg2Rad;
    // The first arc covers a clamped share of the sweep: from 0 to 90 with `disc1Lerp` 0.5 it ends
    // at 45, while the second reaches 90.
    const float firstEnd = start + (end - start) * engine::Mathf::Clamp01(disc1Lerp);
    first->angRadiansStart = startRad;
    first->angRadiansEnd = firstEnd * engine::Mathf::Deg2Rad;
    second->angRadiansStart = startRad;
    second->angRadiansEnd = end * engine::Mathf::Deg2Rad;
    // A tween still running from an earlier sweep would overwrite the end angles just set, and its
    // completion would hide the discs in the middle of this one.
    rotateTween1.Cancel();
    rotateTween2.Cancel();
    engine::Ref<engine::Disc> a = disc1, b = disc2;
    engine::Tween& close1 = engine::TweenEngine::Get()
                                .Value(gameObject(), firstEnd, start, rotateTime)
                                .SetEase(engine::Easing::OutCubic);
    close1.SetOnUpdate([a](float degrees) {
        if (engine::Disc* disc = a.Get())
            disc->angRadiansEnd = degrees * engine::Mathf::Deg2Rad;
    });
    TweenExt::setTweenId(close1, rotateTween1);
    // The long arc stays open for `longDelayTime` first. With the default values it closes from
    // 0.3 to 0.8, when the short one has been closed since 0.5.
    engine::Tween& close2 = engine::TweenEngine::Get()
                                .Value(gameObject(), end, start, rotateTime)
                                .SetDelay(longDelayTime)
                                .SetEase(engine::Easing::OutCirc);
    close2.SetOnUpdate([b](float degrees) {
        if (engine::Disc* disc = b.Get())
            disc->angRadiansEnd = degrees * engine::Mathf::Deg2Rad;
    });
    // Hiding hangs on the second tween because both run for `rotateTime` and this one starts
    // later.
    engine::Ref<RotationGateTrail> self(this);
    close2.SetOnComplete([self] {
        if (RotationGateTrail* trail = self.Get())
            trail->Disable();
    });
    TweenExt::setTweenId(close2, rotateTween2);
}

void RotationGateTrail::Disable() {
    ShowDisc(disc1, false);
    ShowDisc(disc2, false);
}

void RotationGateTrailPreview::SetRadius(float r) {
    SetDiscRadius(disc1, r);
    SetDiscRadius(disc2, r);
}

void RotationGateTrailPreview::SetClockWise(bool clockwise) {
    // Half a turn about y mirrors the pies, so the discs' own angles stay as built for either
    // direction.
    transform()->SetLocalEulerAngles(clockwise ? engine::Vector3() : engine::Vector3(0, 180, 0));
}

void RotationGateTrailPreview::SetTwoSide(bool state) {
    ShowDisc(disc2, state);
}

RotationGateTrailPreview* RotationGateTrailPreview::Build(engine::Transform& parent) {
    engine::GameObject* root = engine::GameObject::Create("Trail Preview", &parent);
    auto* preview = root->AddComponent<RotationGateTrailPreview>();
    // A quarter pie on each side of the pivot, swept from the bar's rest towards its clockwise turn.
    for (int i = 0; i < 2; ++i) {
        engine::GameObject* discObject = engine::GameObject::Create("Disc", root->transform());
        discObject->transform()->SetLocalPosition({0, 0, 0.02f});
        // Both pies span 0 to 90 degrees in their own frame; the half turn puts the second at 180
        // to 270.
        discObject->transform()->SetLocalEulerAngles({0, 0, i == 0 ? 0.0f : 180.0f});
        auto* disc = discObject->AddComponent<engine::Disc>();
        disc->type = engine::DiscType::Pie;
        disc->angRadiansStart = 0;
        disc->angRadiansEnd = 1.5707963f;
        disc->color = kPreviewColor;
        (i == 0 ? preview->disc1 : preview->disc2) = disc;
    }
    return preview;
}
