/*
 * Plays the portal's appearance as two tweens side by side, one easing blend shape 0 from 100 to 0
 * and one growing the scale from 0 to 1, each with its own duration.
 */
#include "game/gadgets/exits/SpawnPortal.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/tween/TweenEngine.h"

void SpawnPortal::PlayShow() {
    // The callback holds its own copy of the reference and checks it at each step, so it does not
    // depend on this object.
    engine::Ref<engine::SkinnedMeshRenderer> mesh = skinnedMeshRenderer;
    auto apply = [mesh](float weight) {
        if (engine::SkinnedMeshRenderer* renderer = mesh.Get())
            renderer->SetBlendShapeWeight(0, weight);
    };
    // Applied at once, so that the old weight does not show before the tween's first update.
    apply(100.0f);
    engine::TweenEngine::Get()
        .Value(gameObject(), 100.0f, 0.0f, appearDuration)
        .SetEase(engine::Easing::OutCubic)
        .SetOnUpdate(apply);
    transform()->SetLocalScale(engine::Vector3::zero());
    engine::TweenEngine::Get().Scale(transform(), engine::Vector3::one(), duration).SetEase(scaleCurve);
}
