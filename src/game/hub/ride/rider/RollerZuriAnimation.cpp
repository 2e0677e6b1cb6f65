#include "game/hub/ride/rider/RollerZuriAnimation.h"

#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/Flicker.h"
#include "DrumelRunTime/GameUtil.h"
#include "engine/audio/SoundEngine.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayTrace.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Easing.h"
#include "game/characters/presentation/KittyModel.h"
#include "game/characters/presentation/ScreenShake.h"
#include "game/hub/ride/rider/RollerSFX.h"
#include "game/hub/ride/rider/RollerZuriPlayer.h"
#include "game/services/VeskSFXUtil.h"
#include "game/services/VeskVibration.h"
#include "game/ui/touch/TouchControllerHandler.h"
#include "tween/TweenExt.h"

#include <algorithm>

#include <fmt/format.h>

float RollerZuriAnimation::ImmuteDuration() const {
    const Flicker* flicker = immuteFlicker.Get();
    return flicker ? flicker->flickerDuration() : 0.0f;
}

void RollerZuriAnimation::PlaySound(std::string RollerSFX::*name) {
    const RollerSFX* names = sfx.Get();
    if (!names || (names->*name).empty())
        return;
    VeskSFXUtil::PlaySFX(this, names->*name);
}

void RollerZuriAnimation::PlaySpeedLines(bool on) {
    if (engine::ParticleSystem* lines = speedPS.Get()) {
        if (on)
            lines->Play();
        else
            lines->Stop();
    }
}

void RollerZuriAnimation::SetPitch(float value) {
    if (const RollerSFX* names = sfx.Get())
        engine::audio::SoundEngine::Get().SetRTPCValue(names->endingPitchRTPC, value, gameObject());
}

void RollerZuriAnimation::ResetZuri() {
    jumpTween.Cancel();
    ResetZuriRotation();
    if (engine::Transform* zuri = zuriTF.Get())
        zuri->SetLocalPosition(engine::Vector3::zero());
    PlaySurfPose();
}

namespace {
void Show(const engine::Ref<engine::GameObject>& object, bool on) {
    if (engine::GameObject* target = object.Get())
        target->SetActive(on);
}
} // namespace

void RollerZuriAnimation::SetKittyModel(KittyModel* model) {
    if (model)
        mainAnimator = model->animator;
}

void RollerZuriAnimation::PlaySurfPose() {
    if (engine::Animator* animator = mainAnimator.Get()) {
        animator->speed = 1;
        animator->Play(ANIMATION_IDLE);
    }
    Show(surfToast, true);
    Show(backToast, false);
    Show(playerToast, false);
}

void RollerZuriAnimation::PlayFloat() {
    Show(surfToast, false);
    Show(backToast, true);
    Show(playerToast, false);
}

void RollerZuriAnimation::SetAssemble(bool assembled) {
    Show(surfToast, assembled);
    Show(backToast, assembled);
    Show(playerToast, !assembled);
}

void RollerZuriAnimation::AntiGravitySpin() {
    engine::Transform* spin = visualRotationTF.Get();
    if (!spin)
        return;
    spin->SetLocalEulerAngles(engine::Vector3::zero());
    TweenExt::setTweenId(TweenExt::TweenRotateAroundLocal(spin, engine::Vector3::right(), 360 * 3, 3)
                             .SetEase(engine::Easing::OutExpo),
                         visualRotationTween);
}

void RollerZuriAnimation::ResetZuriRotation() {
    visualRotationTween.Cancel();
    if (engine::Transform* spin = visualRotationTF.Get())
        spin->SetLocalEulerAngles(engine::Vector3::zero());
}

void RollerZuriAnimation::PlayIntro() {
    engine::Ref<RollerZuriAnimation> self(this);
    TweenExt::After(gameObject(), 0.2f, [self] {
        if (RollerZuriAnimation* animation = self.Get())
            animation->PlaySound(&RollerSFX::introFall);
    });
    Show(inGamePlayerGO, false);
    Show(introPlayerGO, true);
    if (engine::GameObject* intro = introPlayerGO.Get()) {
        engine::Transform* fall = intro->transform();
        fall->SetLocalPosition({0, introPlayerHeight, 0});
        TweenExt::TweenLocalPosY(fall, 0, introDuration).SetEase(engine::Easing::InCubic);
    }
    const auto land = [self] {
        RollerZuriAnimation* animation = self.Get();
        if (!animation)
            return;
        Show(animation->inGamePlayerGO, true);
        Show(animation->introPlayerGO, false);
        if (engine::Transform* look = animation->lookAtTF.Get())
            look->SetLocalPosition({look->localPosition().x, 0, look->localPosition().z});
        animation->PlaySound(&RollerSFX::introLand);
        ScreenShake::HeavyShake();
        animation->PlaySpeedLines(true);
        GameUtil::Dispatch(animation, GameEvent::RollerIntroEnd);
        GameUtil::Dispatch(animation, GameEvent::MiniGameCheckTouchControl);
        GameUtil::Dispatch(animation, GameEvent::SetTouchControlScheme,
                           static_cast<int>(TouchControllerScheme::Roller));
    };
    if (engine::Transform* look = lookAtTF.Get()) {
        look->SetLocalPosition({look->localPosition().x, introCamLookHeight, look->localPosition().z});
        TweenExt::setTweenId(TweenExt::TweenLocalPosY(look, 0, introDuration)
                                 .SetEase(engine::Easing::InCubic)
                                 .SetOnComplete(land),
                             introTween);
    } else {
        TweenExt::After(gameObject(), introDuration, land);
    }
}

void RollerZuriAnimation::PlayEnding() {
    PlaySound(&RollerSFX::endingLaunch);
    Show(shadowDisc, false);
    PlayFloat();
    AntiGravitySpin();
    engine::Transform* zuri = zuriTF.Get();
    if (!zuri)
        return;
    zuri->SetLocalPosition({zuri->localPosition().x, 0, zuri->localPosition().z});
    engine::Ref<RollerZuriAnimation> self(this);
    engine::Tween& jump = TweenExt::TweenLocalPosY(zuri, endingJumpHeight, endingJumpDuration)
                              .SetEase(jumpCurve)
                              .SetOnComplete([self] {
                                  RollerZuriAnimation* animation = self.Get();
                                  if (!animation)
                                      return;
                                  ScreenShake::MediumShake();
                                  animation->PlaySpeedLines(false);
                                  if (RollerZuriPlayer* rider = animation->player.Get())
                                      rider->EnterEndingState();
                                  animation->PlaySound(&RollerSFX::endingBzzz);
                                  animation->PlaySound(&RollerSFX::endingLand);
                              });
    TweenExt::setTweenId(jump, jumpTween);
}

void RollerZuriAnimation::JumpTween() {
    engine::Transform* zuri = zuriTF.Get();
    if (!zuri)
        return;
    zuri->SetLocalPosition({zuri->localPosition().x, 0, zuri->localPosition().z});
    engine::Ref<RollerZuriAnimation> self(this);
    engine::Tween& up =
        TweenExt::TweenLocalPosY(zuri, jumpHeight, jumpTime).SetEase(jumpCurve).SetOnComplete([self] {
            RollerZuriAnimation* animation = self.Get();
            if (!animation)
                return;
            animation->PlaySurfPose();
            if (engine::Transform* at = animation->zuriTF.Get())
                at->SetLocalPosition({at->localPosition().x, 0, at->localPosition().z});
            if (RollerZuriPlayer* rider = animation->player.Get())
                rider->OnJumpComplete();
        });
    TweenExt::setTweenId(up, jumpTween);
    PlaySound(&RollerSFX::zuriJump);
}

void RollerZuriAnimation::FloatTween() {
    engine::Transform* zuri = zuriTF.Get();
    if (!zuri)
        return;
    engine::Ref<RollerZuriAnimation> self(this);
    engine::Tween& up = TweenExt::TweenLocalPosY(zuri, floatHeight, floatTime)
                            .SetEase(engine::Easing::OutCubic)
                            .SetOnComplete([self] {
                                RollerZuriAnimation* animation = self.Get();
                                engine::Transform* at = animation ? animation->zuriTF.Get() : nullptr;
                                if (!at)
                                    return;
                                engine::Tween& down = TweenExt::TweenLocalPosY(at, 0, animation->fallTime)
                                                          .SetEase(engine::Easing::InCubic)
                                                          .SetOnComplete([self] {
                                                              RollerZuriAnimation* a = self.Get();
                                                              if (!a)
                                                                  return;
                                                              a->ResetZuriRotation();
                                                              a->PlaySurfPose();
                                                              if (RollerZuriPlayer* rider = a->player.Get())
                                                                  rider->OnFloatFallEnd();
                                                          });
                                TweenExt::setTweenId(down, animation->jumpTween);
                            });
    TweenExt::setTweenId(up, jumpTween);
    AntiGravitySpin();
    PlaySound(&RollerSFX::zuriJump);
}

void RollerZuriAnimation::ThrowToast() {
    SetAssemble(false);
    PlaySound(&RollerSFX::zuriDisassemble);
    engine::Transform* toast = toastTF.Get();
    if (!toast)
        return;
    const engine::Transform* zuri = zuriTF.Get();
    const float start = (zuri ? zuri->localPosition().y : 0.0f) + throwStartOffset;
    toast->SetLocalPosition({toast->localPosition().x, start, toast->localPosition().z});
    engine::Ref<RollerZuriAnimation> self(this);
    engine::Tween& rise =
        TweenExt::TweenLocalPosY(toast, start + throwHeight, throwTime)
            .SetEase(engine::Easing::OutCubic)
            .SetOnComplete([self] {
                RollerZuriAnimation* animation = self.Get();
                engine::Transform* at = animation ? animation->toastTF.Get() : nullptr;
                if (!at)
                    return;
                engine::Tween& fall =
                    TweenExt::TweenLocalPosY(at, animation->throwStartOffset, animation->toastFallTime)
                        .SetEase(engine::Easing::InSine)
                        .SetOnComplete([self] {
                            RollerZuriAnimation* a = self.Get();
                            if (!a)
                                return;
                            a->PlaySurfPose();
                            if (RollerZuriPlayer* rider = a->player.Get())
                                rider->OnToastFallComplete();
                            a->PlaySound(&RollerSFX::zuriAssemble);
                        });
                TweenExt::setTweenId(fall, animation->toastThrowTween);
            });
    TweenExt::setTweenId(rise, toastThrowTween);
}

void RollerZuriAnimation::DisassembleOnSurfing() {
    ThrowToast();
}

void RollerZuriAnimation::DisassembleOnFloating() {
    ThrowToast();
    engine::Transform* zuri = zuriTF.Get();
    if (!zuri)
        return;
    engine::Ref<RollerZuriAnimation> self(this);
    engine::Tween& fall =
        TweenExt::TweenLocalPosY(zuri, 0, fallTime).SetEase(engine::Easing::InCubic).SetOnComplete([self] {
            RollerZuriAnimation* animation = self.Get();
            if (!animation)
                return;
            if (RollerZuriPlayer* rider = animation->player.Get())
                rider->OnFloatDisassembleEnd();
            animation->PlaySound(&RollerSFX::kittyLand);
        });
    TweenExt::setTweenId(fall, jumpTween);
}

void RollerZuriAnimation::TweenToAnchor(engine::Vector3 position) {
    if (engine::Transform* zuri = zuriTF.Get())
        TweenExt::setTweenId(TweenExt::TweenPos(zuri, position, 0.3f).SetEase(engine::Easing::OutCubic),
                             jumpTween);
}

void RollerZuriAnimation::FallVoid() {
    if (engine::Transform* zuri = zuriTF.Get())
        TweenExt::setTweenId(TweenExt::TweenLocalPosByY(zuri, -20, jumpTime), jumpTween);
}

void RollerZuriAnimation::BounceTween(float height, float time) {
    if (engine::Transform* zuri = zuriTF.Get())
        TweenExt::setTweenId(TweenExt::TweenLocalPosY(zuri, height, time), jumpTween);
}

void RollerZuriAnimation::BounceTravelTween(engine::Transform* target, float time) {
    engine::Transform* zuri = zuriTF.Get();
    if (zuri && target)
        TweenExt::setTweenId(TweenExt::TweenPosY(zuri, target->position().y, time), jumpTween);
}

void RollerZuriAnimation::TravelLand() {
    engine::Transform* zuri = zuriTF.Get();
    if (!zuri)
        return;
    zuri->SetLocalPosition({0, -3 * jumpHeight, 0});
    TweenExt::setTweenId(TweenExt::TweenLocalPosY(zuri, 0, 1), jumpTween);
}

void RollerZuriAnimation::BoosterAdd() {
    boosterValue = std::clamp(boosterValue + kBoosterStep, 0.0f, 1.0f);
    engine::PlayTrace::Write("ride", fmt::format("charge {}", boosterValue));
    PlaySound(&RollerSFX::endingSpin);
    VeskVibration::Light(PlayerType::ZURI);
    AntiGravitySpin();
    ScreenShake::MediumShake();
    SetPitch(boosterValue * 100);
    if (boosterValue < 1)
        return;
    SetPitch(0);
    PlaySound(&RollerSFX::endingLaunch);
    GameUtil::Dispatch(this, GameEvent::RollerBoosterLaunch);
}

void RollerZuriAnimation::StretchFOV() {
    PlaySound(&RollerSFX::endingSpin);
    const float target = std::clamp(fovStretchValue + kStretchStep, 0.0f, 1.0f);
    engine::PlayTrace::Write("ride", fmt::format("stretch {}", target));
    SetPitch(target * 100);
    VeskVibration::Light(PlayerType::ZURI);
    engine::Ref<RollerZuriAnimation> self(this);
    engine::Tween& tween = TweenExt::Tween(this, fovStretchValue, target)
                               .SetTime(kStretchTime)
                               .SetOnUpdate([self](float value) {
                                   if (RollerZuriAnimation* animation = self.Get()) {
                                       animation->fovStretchValue = value;
                                       animation->SetDollyZoomFOV(value);
                                   }
                               })
                               .SetOnComplete([self] {
                                   if (RollerZuriAnimation* animation = self.Get())
                                       animation->StretchFOVEnd();
                               });
    TweenExt::setTweenId(tween, fovTween);
}

void RollerZuriAnimation::StretchFOVEnd() {
    if (fovStretchValue >= 1) {
        Launch();
        return;
    }
    SetPitch(0);
    engine::Ref<RollerZuriAnimation> self(this);
    engine::Tween& decay = TweenExt::Tween(this, fovStretchValue, 0.0f)
                               .SetTime(kStretchDecayTime)
                               .SetOnUpdate([self](float value) {
                                   if (RollerZuriAnimation* animation = self.Get()) {
                                       animation->fovStretchValue = value;
                                       animation->SetDollyZoomFOV(value);
                                   }
                               });
    TweenExt::setTweenId(decay, fovTween);
}

void RollerZuriAnimation::Launch() {
    GameUtil::Dispatch(this, GameEvent::RollerEndingLaunch);
    if (RollerZuriPlayer* rider = player.Get())
        rider->SetState(RollerGameState::EndingFinish);
    ScreenShake::HeavyShake();
    SetPitch(0);
    PlaySound(&RollerSFX::endingLaunch);
    VeskVibration::Heavy(PlayerType::ZURI);
    if (engine::Transform* stretch = stretchTF.Get())
        TweenExt::TweenLocalPosZ(stretch, endingMoveZ, 0.6f)
            .SetEase(engine::Easing::InCubic)
            .SetOnComplete([] { ScreenShake::HeavyShake(); });
    RecoverFOV();
    engine::Ref<RollerZuriAnimation> self(this);
    TweenExt::After(gameObject(), kFinishDelay, [self] {
        RollerZuriAnimation* animation = self.Get();
        if (!animation)
            return;
        if (const RollerSFX* names = animation->sfx.Get())
            VeskSFXUtil::StopSFX(animation, names->endingBzzzStop);
        if (RollerZuriPlayer* rider = animation->player.Get())
            rider->FinishRoller();
    });
}

void RollerZuriAnimation::SetDollyZoomFOV(float lerp) {
    if (engine::Camera* camera = endingCamera.Get())
        camera->fieldOfView = GameUtil::Lerp(dollyZoomRange, lerp);
}

void RollerZuriAnimation::RecoverFOV() {
    engine::Ref<RollerZuriAnimation> self(this);
    engine::Tween& recover = TweenExt::Tween(this, fovStretchValue, 0.0f)
                                 .SetTime(1)
                                 .SetDelay(0.15f)
                                 .SetEase(engine::Easing::OutElastic)
                                 .SetOnUpdate([self](float value) {
                                     if (RollerZuriAnimation* animation = self.Get()) {
                                         animation->fovStretchValue = value;
                                         animation->SetDollyZoomFOV(value);
                                     }
                                 });
    TweenExt::setTweenId(recover, recoverTween);
}

void RollerZuriAnimation::Update() {
    engine::GameObject* shadow = shadowDisc.Get();
    const engine::Transform* zuri = zuriTF.Get();
    if (!shadow || !zuri)
        return;
    const float size =
        GameUtil::Lerp(shadowRadiusRange, GameUtil::InverseLerp(shadowHeightRange, zuri->localPosition().y));
    shadow->transform()->SetLocalScale({size, size, size});
}
