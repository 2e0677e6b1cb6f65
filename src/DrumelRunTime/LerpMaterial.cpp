/*
 * Tweens a factor between 0 and 1 and mixes two materials by it into a private copy, so neither
 * source material is changed. Start has to store the original first, since Blend does nothing
 * without it. Both effects keep their tween in the same id.
 */
#include "DrumelRunTime/LerpMaterial.h"

#include "tween/TweenExt.h"

#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

void LerpMaterial::Start() {
    if (auto* renderer = GetComponent<engine::Renderer>())
        orgMat = renderer->sharedMaterial();
}

void LerpMaterial::Blend(float t) {
    auto* renderer = GetComponent<engine::Renderer>();
    if (!renderer || !orgMat || !flashMat)
        return;
    // Copied once on first use; later steps overwrite the same copy.
    if (!blend_)
        blend_ = orgMat->Instantiate();
    blend_->Lerp(*orgMat, *flashMat, t);
    // The renderer is switched only when it shows something else, as on the first step or after
    // BlinkOne has put the original back.
    if (renderer->sharedMaterial() != blend_)
        renderer->SetSharedMaterial(blend_);
}

void LerpMaterial::Flash() {
    engine::Tween& tween = TweenExt::Tween(this, 0.0f, 1.0f);
    tween.SetTime(time).SetEase(engine::Easing::InOutExpo).SetLoopPingPong(loop);
    tween.SetOnUpdate([this](float t) { Blend(t); });
    TweenExt::setTweenId(tween, mainTween);
}

void LerpMaterial::BlinkOne() {
    engine::Tween& tween = TweenExt::Tween(this, 1.0f, 0.0f);
    tween.SetTime(time).SetEase(easing).SetOnUpdate([this](float t) { Blend(t); }).SetOnComplete([this] {
        if (auto* renderer = GetComponent<engine::Renderer>())
            renderer->SetSharedMaterial(orgMat);
    });
    TweenExt::setTweenId(tween, mainTween);
}

void LerpMaterial::OnDestroy() {
    blend_.reset();
}
