#include "game/gadgets/droid/SwapDroidAnimation.h"

#include "DrumelRunTime/Vibrator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Disc.h"
#include "engine/tween/Easing.h"
#include "engine/tween/TweenEngine.h"
#include "game/services/VeskSFXUtil.h"
#include "tween/TweenExt.h"

namespace {

enum Face { kIdle, kActive, kTrigger, kForbit };
constexpr engine::Color kFaces[] = {
    {0.4f, 0.42f, 0.45f, 1}, {0.3f, 0.9f, 0.5f, 1}, {0.4f, 0.7f, 1.0f, 1}, {0.95f, 0.35f, 0.35f, 1}};

} // namespace

void SwapDroidAnimation::SetFace(int value) {
    if (engine::Disc* shown = face.Get())
        shown->color = kFaces[value];
}

void SwapDroidAnimation::SetDiscRadius(float r) {
    if (engine::Disc* border = discBorder.Get())
        border->radius = r;
}

void SwapDroidAnimation::Active() {
    ActiveHover();
    SetFace(kActive);
    VeskSFXUtil::PlaySFX(this, sfxActivate);
}

void SwapDroidAnimation::ActiveHover() {
    engine::Transform* visual = visualTF.Get();
    if (!visual)
        return;
    if (visualHoverTween.isTweening()) {
        visualHoverTween.Resume();
        return;
    }
    TweenExt::setTweenId(
        TweenExt::TweenLocalPosY(visual, 1, 1).SetEase(engine::Easing::InOutSine).SetLoopPingPong(),
        visualHoverTween);
    TweenExt::setTweenId(TweenExt::TweenLocalPosZ(visual, activateZDepth, 0.5f), visualActiveZTween);
}

void SwapDroidAnimation::PauseHover() {
    if (visualHoverTween.isTweening())
        visualHoverTween.Pause();
}

void SwapDroidAnimation::ResumeHover() {
    if (visualHoverTween.isTweening())
        visualHoverTween.Resume();
}

void SwapDroidAnimation::TweenDiscShow(bool show) {
    engine::Transform* disc = discTF.Get();
    if (!disc)
        return;
    TweenExt::setTweenId(
        TweenExt::TweenScale(disc, show ? engine::Vector3::one() : engine::Vector3::zero(), 0.3f)
            .SetEase(show ? engine::Easing::OutCubic : engine::Easing::InCubic),
        discScaleTween);
}

void SwapDroidAnimation::PlaySwapActive() {
    SetFace(kTrigger);
    SetLineActive(true);
    engine::Ref<SwapDroidAnimation> self(this);
    TweenExt::setTweenId(engine::TweenEngine::Get().DelayedCall(gameObject(), swapVFXDuration,
                                                                [self] {
                                                                    if (SwapDroidAnimation* look = self.Get())
                                                                        look->SetFace(kActive);
                                                                }),
                         delayClockworkTween);
}

void SwapDroidAnimation::PlayForbit() {
    if (Vibrator* shaker = vibrator.Get())
        shaker->Shake();
    VeskSFXUtil::PlaySFX(this, sfxCantUseSkill);
    SetFace(kForbit);
    PauseHover();
    engine::Ref<SwapDroidAnimation> self(this);
    TweenExt::setTweenId(engine::TweenEngine::Get().DelayedCall(gameObject(), 1.0f,
                                                                [self] {
                                                                    if (SwapDroidAnimation* look =
                                                                            self.Get()) {
                                                                        look->SetFace(kActive);
                                                                        look->ResumeHover();
                                                                    }
                                                                }),
                         delayClockworkTween);
}

void SwapDroidAnimation::SetLineActive(bool state) {
    if (engine::GameObject* line = lineVFX.Get())
        line->SetActive(state);
}

void SwapDroidAnimation::ResetState() {
    visualHoverTween.Cancel();
    visualActiveZTween.Cancel();
    delayClockworkTween.Cancel();
    SetFace(kIdle);
    SetLineActive(false);
    if (engine::Transform* visual = visualTF.Get()) {
        visual->SetLocalPosition(engine::Vector3::zero());
        visual->SetLocalRotation(engine::Quaternion::identity());
    }
    discScaleTween.Cancel();
    if (engine::Transform* disc = discTF.Get())
        disc->SetLocalScale(engine::Vector3::one());
}
