/*
 * Drives one blend-shape weight from a start to an end value through a tween whose id is kept, so
 * that disabling the component can cancel it.
 */
#include "game/characters/presentation/TweenShapeKey.h"

#include "tween/TweenExt.h"

#include "engine/core/GameObject.h"
#include "engine/render/SkinnedMeshRenderer.h"

void TweenShapeKey::OnEnable() {
    if (autoPlay)
        Play();
}

void TweenShapeKey::OnDisable() {
    usingTween.Cancel();
}

void TweenShapeKey::Play() {
    if (!skinnedMeshRenderer)
        return;
    // The callback holds its own reference and index, so changing the fields doesn't redirect a
    // running tween, and a mesh destroyed meanwhile is skipped.
    engine::Ref<engine::SkinnedMeshRenderer> mesh = skinnedMeshRenderer;
    const int index = shapeKeyIndex;
    engine::Tween& tween = TweenExt::Tween(this, startValue, endValue)
                               .SetTime(duration)
                               .SetEase(easeType)
                               .SetOnUpdate([mesh, index](float value) {
                                   if (engine::SkinnedMeshRenderer* live = mesh.Get())
                                       live->SetBlendShapeWeight(index, value);
                               });
    if (loop)
        tween.SetLoopPingPong(-1);
    if (overshoot > 0)
        tween.SetOvershoot(overshoot);
    TweenExt::setTweenId(tween, usingTween);
}

void TweenShapeKey::Reset() {
    if (!skinnedMeshRenderer)
        skinnedMeshRenderer = gameObject()->GetComponent<engine::SkinnedMeshRenderer>();
}
