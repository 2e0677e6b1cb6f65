/*
 * Moves and poses the rider from the intro fall to the ending. A typical move sets a pose, starts
 * a tween and, when the tween completes, sets the next pose and tells RollerZuriPlayer. Moves of
 * the rider share jumpTween, turns share visualRotationTween and squash uses visualStretchTween,
 * while the toast has handles of its own so that it can fly as the rider falls. Start has to come
 * before the poses, since it records their offset and binds the stretch. In the ending, StretchFOV
 * raises a value that decays between presses; at 1 it leads to Launch, then through the hole to
 * RevealPath.
 */
#include "game/hub/ride/rider/RollerZuriAnimation.h"

#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/Flicker.h"
#include "DrumelRunTime/GameUtil.h"
#include "DrumelRunTime/ScaleUtil.h"
#include "engine/audio/SoundEngine.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayTrace.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/spline/Spline.h"
#include "engine/tween/Easing.h"
#include "game/characters/presentation/KittyModel.h"
#include "game/characters/presentation/ScreenShake.h"
#include "game/hub/ride/course/RollerTrackRenderer.h"
#include "game/hub/ride/rider/RollerPlayerSplash.h"
#include "game/hub/ride/rider/RollerSFX.h"
#include "game/hub/ride/rider/RollerZuriPlayer.h"
#include "game/services/VeskSFXUtil.h"
#include "game/services/VeskVibration.h"
#include "game/ui/touch/TouchControllerHandler.h"
#include "tween/TweenExt.h"

#include <algorithm>

#include <fmt/format.h>

// The length comes from the flicker effect itself, so the two cannot drift apart; without a
// Flicker it is zero.
float RollerZuriAnimation::ImmuteDuration() const {
    const Flicker* flicker = immuteFlicker.Get();
    return flicker ? flicker->flickerDuration() : 0.0f;
}

// Takes a pointer to member so that callers choose a field without touching `sfx`, which may be
// unset. A missing RollerSFX or an empty name is silent, which lets delayed callbacks call this
// without checks.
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

// Callers pass a 0 to 1 progress times 100, so half a charge gives 50, and pass 0 to drop the
// pitch again. The value is set for this game object, not for the whole sound engine.
void RollerZuriAnimation::SetPitch(float value) {
    if (const RollerSFX* names = sfx.Get())
        engine::audio::SoundEngine::Get().SetRTPCValue(names->endingPitchRTPC, value, gameObject());
}

// Puts the rider back on the track in the surf pose. The jump tween is cancelled before the
// position is zeroed, otherwise its next update would lift the rider again. Stretch is left alone;
// ResetStretch handles that.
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

// A null model keeps the animator already in use.
void RollerZuriAnimation::SetKittyModel(KittyModel* model) {
    if (model)
        mainAnimator = model->animator;
}

// The one place where animation state, playback speed, visual offset and spray change together.
// The speed is written on every call because it stays on the animator: without that, the surf pose
// after PlayRun would still play at 3. Each part is optional, so a missing animator does not stop
// the offset or the spray from being set.
void RollerZuriAnimation::Pose(const char* state, float speed, engine::Vector3 holder, bool splashOn) {
    if (engine::Animator* animator = mainAnimator.Get()) {
        animator->speed = speed;
        animator->Play(state);
    }
    if (engine::Transform* visual = zuriVisualTF.Get())
        visual->SetLocalPosition(holder);
    // A second surf pose leaves the running spray alone rather than start its looping sound twice.
    if (RollerPlayerSplash* spray = splash.Get()) {
        if (!splashOn)
            spray->Hide();
        else if (!spray->shown())
            spray->Play();
    }
}

// The common end of jumps, floats and toast throws. It also restores the toast objects, so it
// undoes SetAssemble(false) and PlayFloat without the caller doing so.
void RollerZuriAnimation::PlaySurfPose() {
    Pose(ANIMATION_IDLE, 1, orgAnimationLocalPos, true);
    Show(surfToast, true);
    Show(backToast, false);
    Show(playerToast, false);
}

void RollerZuriAnimation::PlayRun() {
    Pose(ANIMATION_RUN, 3, runAnimatonOffset, false);
}

void RollerZuriAnimation::PlayJump() {
    Pose(ANIMATION_JUMP, 1, orgAnimationLocalPos, false);
}

void RollerZuriAnimation::PlaySpin() {
    Pose(ANIMATION_JUMP, 1, spinAnimatonOffset, false);
}

// Changes only which toast is visible. The body pose and the spray are left as they are, so
// PlayEnding relies on AntiGravitySpin, which ends in PlaySpin, for those.
void RollerZuriAnimation::PlayFloat() {
    Show(surfToast, false);
    Show(backToast, true);
    Show(playerToast, false);
}

// The toast under the rider and the one on the back go together, and the loose playerToast shows
// only when they are hidden, so that the thrown toast is never seen twice.
void RollerZuriAnimation::SetAssemble(bool assembled) {
    Show(surfToast, assembled);
    Show(backToast, assembled);
    Show(playerToast, !assembled);
}

// Three whole turns, 1080 degrees in 3 seconds, slowing towards the end. Starting from zero makes
// the last turn finish upright; starting at 40 degrees would finish at 40. It also sets the spin
// pose and stretch, so callers that want another pose must set it afterwards, as
// DisassembleOnFloating does after ThrowToast.
void RollerZuriAnimation::AntiGravitySpin() {
    engine::Transform* spin = visualRotationTF.Get();
    if (!spin)
        return;
    spin->SetLocalEulerAngles(engine::Vector3::zero());
    TweenExt::setTweenId(TweenExt::TweenRotateAroundLocal(spin, engine::Vector3::right(), 360 * 3, 3)
                             .SetEase(engine::Easing::OutExpo),
                         visualRotationTween);
    SpinStretch();
    PlaySpin();
}

// The rider's own spin is brought to its end first, so that only the toast turns from here on. The
// toast makes three turns in 1.6 seconds on its own handle.
void RollerZuriAnimation::ToastSpin() {
    visualRotationTween.SkipToEnd();
    if (engine::Transform* spin = toastRotationTF.Get())
        TweenExt::setTweenId(TweenExt::TweenRotateAroundLocal(spin, engine::Vector3::right(), 360 * 3, 1.6f)
                                 .SetEase(engine::Easing::OutQuad),
                             toastRotationTween);
}

void RollerZuriAnimation::Spin(engine::Transform* spin, TweenID& handle, float turnsPerSecond) {
    if (!spin)
        return;
    // One turn per leg, repeated without end, so that the angle never grows past a turn.
    TweenExt::setTweenId(
        TweenExt::TweenRotateAroundLocal(spin, engine::Vector3::right(), 360, 1 / turnsPerSecond)
            .SetEase(engine::Easing::Linear)
            .SetRepeat(-1),
        handle);
}

// Snaps the visual to a stretched scale, then lets it recover to the scale kept in visualStretch
// after `delay`. The new shape is computed from orgScale and not from the current scale, so a
// stretch that interrupts another does not add to it. Until Start has bound a transform there is
// nothing to stretch.
void RollerZuriAnimation::Stretch(StretchTween::Axis axis, float value, float delay, float time,
                                  engine::Easing easing, float overshoot) {
    engine::Transform* stretch = visualStretch.Transform();
    if (!stretch)
        return;
    // The old recovery has to stop before the scale is set, or it would overwrite the new shape on
    // its next update.
    visualStretchTween.Cancel();
    stretch->SetLocalScale(ScaleUtil::StretchTo3D(visualStretch.orgScale, value, axis));
    TweenExt::setTweenId(
        visualStretch.Recover().SetTime(time).SetDelay(delay).SetEase(easing).SetOvershoot(overshoot),
        visualStretchTween);
}

void RollerZuriAnimation::JumpStretch() {
    Stretch(StretchTween::Axis::Y, 2.3f, 0, 0.7f, engine::Easing::OutBack);
}

void RollerZuriAnimation::SpinStretch() {
    Stretch(StretchTween::Axis::X, 2.4f, 0, 0.7f, engine::Easing::OutCubic);
}

// A value below 1 squashes where the jump's 2.3 stretches. The 0.1 second delay holds the flat
// shape for a moment before the elastic recovery.
void RollerZuriAnimation::LandStretch() {
    Stretch(StretchTween::Axis::Y, 0.5f, 0.1f, 1, engine::Easing::OutElastic, 4);
}

void RollerZuriAnimation::ResetStretch() {
    visualStretchTween.Cancel();
    visualStretch.Reset();
}

// Cancelling comes before zeroing, since a running spin would turn the visual away again. This is
// also the way to end the endless turns that Spin starts.
void RollerZuriAnimation::ResetZuriRotation() {
    visualRotationTween.Cancel();
    if (engine::Transform* spin = visualRotationTF.Get())
        spin->SetLocalEulerAngles(engine::Vector3::zero());
}

// Runs the fall with a separate intro object while the in-game rider is hidden, then swaps the two
// in `land`. The fall, the kitty's move and the camera target's drop all take introDuration, so
// they finish together. Only one of them, the camera target, carries the callback, so the landing
// happens once.
void RollerZuriAnimation::PlayIntro() {
    // The callbacks hold a Ref and check it when they run, because this component can be gone
    // before a delay or tween ends. The other tweens here do the same.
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
    if (engine::Transform* kitty = introKittyTF.Get()) {
        kitty->SetLocalPosition({kitty->localPosition().x, introKittyStartY, kitty->localPosition().z});
        TweenExt::TweenLocalPosY(kitty, introKittyEndY, introDuration);
    }
    // Two turns per 0.8 s about the intro's axis.
    for (auto [spin, handle] :
         {std::pair{introKittyTF.Get(), &introKittySpin}, std::pair{introToastTF.Get(), &introToastSpin}})
        if (spin)
            TweenExt::setTweenId(TweenExt::TweenRotateAroundLocal(spin, introSpinAxis, 360, 0.4f)
                                     .SetEase(engine::Easing::Linear)
                                     .SetRepeat(-1),
                                 *handle);
    // Everything that marks the landing: the swap of the objects, the end of the endless spins,
    // the effects and the events that open play. The spins need an explicit cancel because they
    // repeat without end.
    const auto land = [self] {
        RollerZuriAnimation* animation = self.Get();
        if (!animation)
            return;
        Show(animation->inGamePlayerGO, true);
        Show(animation->introPlayerGO, false);
        if (engine::Transform* look = animation->lookAtTF.Get())
            look->SetLocalPosition({look->localPosition().x, 0, look->localPosition().z});
        animation->introKittySpin.Cancel();
        animation->introToastSpin.Cancel();
        animation->LandStretch();
        animation->PlaySound(&RollerSFX::introLand);
        ScreenShake::HeavyShake();
        animation->PlaySpeedLines(true);
        // The spray may already be running from an earlier surf pose; playing it again would start
        // its sound a second time.
        if (RollerPlayerSplash* spray = animation->splash.Get(); spray && !spray->shown())
            spray->Play();
        GameUtil::Dispatch(animation, GameEvent::RollerIntroEnd);
        GameUtil::Dispatch(animation, GameEvent::MiniGameCheckTouchControl);
        GameUtil::Dispatch(animation, GameEvent::SetTouchControlScheme,
                           static_cast<int>(TouchControllerScheme::Roller));
    };
    // The camera target falls with the same easing and time as the intro object, so the view
    // follows the rider down. Its completion is what triggers the landing.
    if (engine::Transform* look = lookAtTF.Get()) {
        look->SetLocalPosition({look->localPosition().x, introCamLookHeight, look->localPosition().z});
        TweenExt::setTweenId(TweenExt::TweenLocalPosY(look, 0, introDuration)
                                 .SetEase(engine::Easing::InCubic)
                                 .SetOnComplete(land),
                             introTween);
    } else {
        // Without a camera target there is no tween to complete, so a timer of the same length
        // lands the rider and the ride still starts.
        TweenExt::After(gameObject(), introDuration, land);
    }
}

// Launches the rider up while the launcher rises from 20 below to its place in the same
// endingJumpDuration. The player enters its ending state only when the jump tween completes, so
// without a `zuriTF` the launcher still rises but that state is not entered from here.
void RollerZuriAnimation::PlayEnding() {
    PlaySound(&RollerSFX::endingLaunch);
    Show(shadowDisc, false);
    PlayFloat();
    JumpStretch();
    AntiGravitySpin();
    if (engine::Transform* launcher = launcherTF.Get()) {
        launcher->gameObject()->SetActive(true);
        launcher->SetLocalPosition({launcher->localPosition().x, -20, launcher->localPosition().z});
        TweenExt::TweenLocalPosY(launcher, 0, endingJumpDuration).SetEase(engine::Easing::InSine);
    }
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
                                  animation->LandStretch();
                                  ScreenShake::MediumShake();
                                  // The hole is shrunk to nothing before it is made active, so it
                                  // stays unseen until ExpandWormHole grows it.
                                  if (engine::Transform* hole = animation->wormHoleTF.Get()) {
                                      hole->SetLocalScale(engine::Vector3::zero());
                                      hole->gameObject()->SetActive(true);
                                  }
                                  animation->PlaySpeedLines(false);
                                  if (RollerZuriPlayer* rider = animation->player.Get())
                                      rider->EnterEndingState();
                                  animation->PlaySound(&RollerSFX::endingBzzz);
                                  animation->PlaySound(&RollerSFX::endingLand);
                                  animation->SetEffects(Effects::Show);
                              });
    TweenExt::setTweenId(jump, jumpTween);
}

// A jump measured from the track: the height is zeroed first, so a jump begun in mid-air still
// peaks relative to 0. The rise and fall are both shaped by jumpCurve within one tween, and
// OnJumpComplete reports the end of the whole arc.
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
            // Puts the rider exactly on the track, whatever height the curve ended at.
            if (engine::Transform* at = animation->zuriTF.Get())
                at->SetLocalPosition({at->localPosition().x, 0, at->localPosition().z});
            if (RollerZuriPlayer* rider = animation->player.Get())
                rider->OnJumpComplete();
        });
    TweenExt::setTweenId(up, jumpTween);
    JumpStretch();
    PlayJump();
    PlaySound(&RollerSFX::zuriJump);
}

// Two tweens in a row: up to floatHeight in floatTime, then back to 0 in fallTime, so
// OnFloatFallEnd comes after the sum of both. With 0.5 and 0.4 that is 0.9 seconds. Unlike
// JumpTween it rises from the current height.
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
                                                              // AntiGravitySpin lasts 3 seconds and can outlive
                                                              // the float, so it is stopped here and the rider
                                                              // lands upright.
                                                              a->ResetZuriRotation();
                                                              a->PlaySurfPose();
                                                              if (RollerZuriPlayer* rider = a->player.Get())
                                                                  rider->OnFloatFallEnd();
                                                          });
                                // The fall takes over the same handle, so that ResetZuri can
                                // cancel the float in either half.
                                TweenExt::setTweenId(down, animation->jumpTween);
                            });
    TweenExt::setTweenId(up, jumpTween);
    AntiGravitySpin();
    PlaySound(&RollerSFX::zuriJump);
}

// Separates toast and rider, sends the toast up and brings it back. The catch restores the surf
// pose and calls OnToastFallComplete after throwTime plus toastFallTime. Callers set the rider's
// own pose after this call. If `toastTF` is missing, the toast is still shown as thrown but no
// catch follows.
void RollerZuriAnimation::ThrowToast() {
    SetAssemble(false);
    ToastSpin();
    JumpStretch();
    PlaySound(&RollerSFX::zuriDisassemble);
    engine::Transform* toast = toastTF.Get();
    if (!toast)
        return;
    const engine::Transform* zuri = zuriTF.Get();
    // The toast leaves from the rider's current height but falls to throwStartOffset alone, which
    // is its height over the track. With the rider at 3, an offset of 0.5 and a throw of 4, it
    // goes from 3.5 up to 7.5 and down to 0.5.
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
                            a->LandStretch();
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
    PlayRun();
}

// The toast flies while the rider drops to the track and starts to run. ThrowToast has to come
// first, because it reads the rider's height before the fall changes it, and ResetZuriRotation
// then leaves the rider upright for the jump pose.
void RollerZuriAnimation::DisassembleOnFloating() {
    ThrowToast();
    PlayJump();
    ResetZuriRotation();
    engine::Transform* zuri = zuriTF.Get();
    if (!zuri)
        return;
    engine::Ref<RollerZuriAnimation> self(this);
    engine::Tween& fall =
        TweenExt::TweenLocalPosY(zuri, 0, fallTime).SetEase(engine::Easing::InCubic).SetOnComplete([self] {
            RollerZuriAnimation* animation = self.Get();
            if (!animation)
                return;
            // The player is told before the run pose is set, so the pose chosen here is the one
            // that stays.
            if (RollerZuriPlayer* rider = animation->player.Get())
                rider->OnFloatDisassembleEnd();
            animation->PlayRun();
            animation->PlaySound(&RollerSFX::kittyLand);
        });
    TweenExt::setTweenId(fall, jumpTween);
}

void RollerZuriAnimation::TweenToAnchor(engine::Vector3 position) {
    if (engine::Transform* zuri = zuriTF.Get())
        TweenExt::setTweenId(TweenExt::TweenPos(zuri, position, 0.3f).SetEase(engine::Easing::OutCubic),
                             jumpTween);
}

// Drops by 20 from wherever the rider is, without a completion callback: nothing here brings the
// rider back, so a later ResetZuri or other move has to.
void RollerZuriAnimation::FallVoid() {
    if (engine::Transform* zuri = zuriTF.Get())
        TweenExt::setTweenId(TweenExt::TweenLocalPosByY(zuri, -20, jumpTime), jumpTween);
}

void RollerZuriAnimation::BounceTween(float height, float time) {
    if (engine::Transform* zuri = zuriTF.Get())
        TweenExt::setTweenId(TweenExt::TweenLocalPosY(zuri, height, time), jumpTween);
    JumpStretch();
    PlayJump();
}

// The height of `target` is read once, so a target that moves during the travel is not followed.
// The spin has no end of its own and lasts until the rotation is reset or another turn replaces
// it.
void RollerZuriAnimation::BounceTravelTween(engine::Transform* target, float time) {
    engine::Transform* zuri = zuriTF.Get();
    if (zuri && target)
        TweenExt::setTweenId(TweenExt::TweenPosY(zuri, target->position().y, time), jumpTween);
    Spin(visualRotationTF.Get(), visualRotationTween, 6);
    PlaySpin();
}

// Brings the rider up onto a track from below: with a jumpHeight of 2 it starts at -6 and reaches
// 0 after one second. The three-second spin is still running then, which is why the landing resets
// the rotation before the surf pose.
void RollerZuriAnimation::TravelLand() {
    engine::Transform* zuri = zuriTF.Get();
    if (!zuri)
        return;
    AntiGravitySpin();
    zuri->SetLocalPosition({0, -3 * jumpHeight, 0});
    engine::Ref<RollerZuriAnimation> self(this);
    TweenExt::setTweenId(TweenExt::TweenLocalPosY(zuri, 0, 1).SetEase(switchLandCurve).SetOnComplete([self] {
        if (RollerZuriAnimation* animation = self.Get()) {
            animation->ResetZuriRotation();
            animation->PlaySurfPose();
            animation->LandStretch();
        }
    }),
                         jumpTween);
}

// Each call adds one step of charge and plays the feedback for it. With a step of 0.25, the calls
// give pitches of 25, 50, 75 and 100, and the fourth goes on to launch. The clamp keeps the charge
// from passing 1.
void RollerZuriAnimation::BoosterAdd() {
    boosterValue = std::clamp(boosterValue + kBoosterStep, 0.0f, 1.0f);
    engine::PlayTrace::Write("ride", fmt::format("charge {}", boosterValue));
    PlaySound(&RollerSFX::endingSpin);
    VeskVibration::Light(PlayerType::ZURI);
    AntiGravitySpin();
    ScreenShake::MediumShake();
    SetPitch(boosterValue * 100);
    SetEffects(Effects::Intense);
    if (boosterValue < 1)
        return;
    // At full charge the pitch drops back and the endless spin takes over from the three-turn one
    // that AntiGravitySpin has just started, so it must come after that call.
    SetPitch(0);
    PlaySound(&RollerSFX::endingLaunch);
    Spin(visualRotationTF.Get(), visualRotationTween, 6);
    GameUtil::Dispatch(this, GameEvent::RollerBoosterLaunch);
}

// Each press aims one step above the current value, not above the last target, so presses have to
// come faster than the decay. With a step of 0.25, a value that has sunk to 0.1 aims for 0.35 and
// sets the pitch to 35.
void RollerZuriAnimation::StretchFOV() {
    PlaySound(&RollerSFX::endingSpin);
    const float target = std::clamp(fovStretchValue + kStretchStep, 0.0f, 1.0f);
    engine::PlayTrace::Write("ride", fmt::format("stretch {}", target));
    SetPitch(target * 100);
    VeskVibration::Light(PlayerType::ZURI);
    SetEffects(Effects::Intense);
    engine::Ref<RollerZuriAnimation> self(this);
    engine::Tween& tween = TweenExt::Tween(this, fovStretchValue, target)
                               .SetTime(kStretchTime)
                               .SetOnUpdate([self](float value) {
                                   if (RollerZuriAnimation* animation = self.Get()) {
                                       // The live value is stored on every update, so a press or
                                       // decay that starts midway continues from what the camera
                                       // shows and does not jump.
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

// Decides what a finished press means: at 1 the ending launches, and below it the effects calm
// down and the value sinks back to zero. The decay uses the same handle as the press, and has no
// completion step because reaching zero needs no action.
void RollerZuriAnimation::StretchFOVEnd() {
    if (fovStretchValue >= 1) {
        Launch();
        return;
    }
    SetEffects(Effects::Show);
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

// Ends the presses: the player's state changes first, then shakes, sounds and the camera's
// recovery follow, and FinishRoller comes last, after kFinishDelay. The looping engine sound is
// stopped at that point too, not at the launch.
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
    SetEffects(Effects::Hide);
    // The hole the presses swelled opens to its full size and takes the rider in.
    if (engine::Transform* hole = wormHoleTF.Get()) {
        // At full scale ExpandWormHole works out a ratio of 1, which its clamp holds at 1, so
        // WormHoleShrink then takes the branch that swallows the rider.
        hole->SetLocalScale({wormHoleScaleMax, wormHoleScaleMax, wormHoleScaleMax});
        ExpandWormHole();
    }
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

// 0 and 1 are the two ends of dollyZoomRange, so a lerp of 0.5 gives the field of view halfway
// between them.
void RollerZuriAnimation::SetDollyZoomFOV(float lerp) {
    if (engine::Camera* camera = endingCamera.Get())
        camera->fieldOfView = GameUtil::Lerp(dollyZoomRange, lerp);
}

// Starts from the current stretch and uses its own handle, recoverTween. The elastic easing swings
// past zero before it settles, which makes the view spring back.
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

// Switches both ending materials to one of three levels. Hide leaves the first material's movement
// value unchanged, since only its size is needed to make it vanish.
void RollerZuriAnimation::SetEffects(Effects effects) {
    if (engine::Material* first = endingVFXMat1.get()) {
        first->SetFloat(ENDING_VFX1_SIZE, effects == Effects::Hide   ? endingVFX1SizeHide
                                          : effects == Effects::Show ? endingVFX1SizeShow
                                                                     : endingVFX1SizeIntense);
        if (effects != Effects::Hide)
            first->SetFloat(ENDING_VFX1_MOVENET,
                            effects == Effects::Show ? endingVFX1MovementShow : endingVFX1movementIntense);
    }
    if (engine::Material* second = endingVFXMat2.get())
        second->SetFloat(ENDING_VFX2_EFFECT, effects == Effects::Hide   ? endingVFX2EffectHide
                                             : effects == Effects::Show ? endingVFX2EffectShow
                                                                        : endingVFX2EffectIntense);
}

void RollerZuriAnimation::Start() {
    SetEffects(Effects::Hide);
    visualStretch.BindTo(stretchTF.Get());
    // The visual's placed position has to be read before a pose moves it, because the surf and
    // jump poses return to this value.
    if (const engine::Transform* visual = zuriVisualTF.Get())
        orgAnimationLocalPos = visual->localPosition();
    if (RollerPlayerSplash* spray = splash.Get())
        spray->Hide();
}

void RollerZuriAnimation::OnDisable() {
    VeskSFXUtil::StopAllSFX(this);
}

// Sizes the shadow from the rider's height each frame: the height becomes a share of
// shadowHeightRange, and that share picks a size from shadowRadiusRange. A height halfway through
// the first gives a size halfway through the second.
void RollerZuriAnimation::Update() {
    engine::GameObject* shadow = shadowDisc.Get();
    const engine::Transform* zuri = zuriTF.Get();
    if (!shadow || !zuri)
        return;
    const float size =
        GameUtil::Lerp(shadowRadiusRange, GameUtil::InverseLerp(shadowHeightRange, zuri->localPosition().y));
    shadow->transform()->SetLocalScale({size, size, size});
}

// Grows the hole by 5% of its full size, in 0.1 seconds, from whatever size it has now. With a
// maximum of 10 and a scale of 5, the ratio is 0.5, the share 0.55 and the new size 5.5. A maximum
// of zero or less gives no usable ratio, so the share is then 0.05.
void RollerZuriAnimation::ExpandWormHole() {
    engine::Transform* hole = wormHoleTF.Get();
    if (!hole)
        return;
    const float ratio = wormHoleScaleMax > 0 ? hole->localScale().x / wormHoleScaleMax : -1.0f;
    const float share = ratio < 0 ? 0.05f : std::clamp(std::min(ratio, 1.0f) + 0.05f, 0.0f, 1.0f);
    const float size = wormHoleScaleMax * share;
    // A shrink may still be running from the last call, and it would work against the growth.
    holeTween.Cancel();
    engine::Ref<RollerZuriAnimation> self(this);
    TweenExt::setTweenId(TweenExt::TweenScale(hole, {size, size, size}, 0.1f).SetOnComplete([self] {
        if (RollerZuriAnimation* animation = self.Get())
            animation->WormHoleShrink();
    }),
                         expandTween);
}

// Runs after every growth. Below full size the hole closes again in 0.2 seconds, so growth only
// adds up when the next call comes before it is gone. At full size it ends the ride: the camera
// target moves to its end pose and the rider vanishes into the hole.
void RollerZuriAnimation::WormHoleShrink() {
    engine::Transform* hole = wormHoleTF.Get();
    if (!hole)
        return;
    if (hole->localScale().x < wormHoleScaleMax) {
        TweenExt::setTweenId(TweenExt::TweenScale(hole, engine::Vector3::zero(), 0.2f), holeTween);
        return;
    }
    if (RollerZuriPlayer* rider = player.Get())
        rider->SetState(RollerGameState::EndingFinish);
    engine::Transform* look = lookAtTF.Get();
    const engine::Transform* end = lookTargetEndPose.Get();
    if (look && end)
        TweenExt::TweenPos(look, end->position(), 0.3f).SetEase(engine::Easing::InCubic);
    TweenExt::setTweenId(
        TweenExt::TweenScale(hole, engine::Vector3::zero(), 0.5f).SetEase(engine::Easing::InBack), holeTween);
    // The rider is gone in 0.4 seconds, just before the hole closes at 0.5, and the path is
    // revealed at that same moment.
    if (engine::Transform* zuri = zuriTF.Get())
        TweenExt::TweenScale(zuri, engine::Vector3::zero(), 0.4f);
    engine::Ref<RollerZuriAnimation> self(this);
    TweenExt::After(this, 0.5f, [self] {
        if (RollerZuriAnimation* animation = self.Get())
            animation->RevealPath();
    });
}

// The middle point is the midpoint raised by 2: from (0, 0, 0) to (0, 0, 10) it is (0, 2, 5). If
// the spline, hole or star is missing, the spline keeps the points it had.
void RollerZuriAnimation::LayOutWayOut(RollerTrackRenderer& path) const {
    // The hole and the star travel with the rider until the ending stops it: the way out runs
    // between them as they stand now, rising in a gentle arc.
    engine::Spline* spline = path.spline.Get();
    const engine::Transform* hole = wormHoleTF.Get();
    const engine::Transform* star = starNode.Get();
    if (!spline || !hole || !star)
        return;
    const engine::Vector3 from = hole->position(), to = star->position();
    spline->SetPoints(std::vector<engine::Vector3>{from, (from + to) * 0.5f + engine::Vector3(0, 2, 0), to});
}

// Slides a window of fixed length along the path. With a clip length of 0.3 it goes from -0.3 to
// 0, before the path's start, to 1 to 1.3, past its end, so the strip enters and leaves
// completely.
void RollerZuriAnimation::RevealPath() {
    engine::Ref<RollerZuriAnimation> self(this);
    TweenExt::Tween(this, -pathGeneratorClipLength, 1.0f)
        .SetTime(1.5f)
        .SetEase(engine::Easing::OutSine)
        .SetOnStart([self] {
            RollerZuriAnimation* animation = self.Get();
            RollerTrackRenderer* path = animation ? animation->pathGenerator.Get() : nullptr;
            if (path) {
                animation->LayOutWayOut(*path);
                // The range is emptied before the object becomes active, so the whole path does
                // not flash up first.
                path->SetClipRange(0, 0);
                path->gameObject()->SetActive(true);
            }
            ScreenShake::MediumShake();
        })
        .SetOnUpdate([self](float value) {
            RollerZuriAnimation* animation = self.Get();
            if (RollerTrackRenderer* path = animation ? animation->pathGenerator.Get() : nullptr)
                path->SetClipRange(value, value + animation->pathGeneratorClipLength);
        })
        .SetOnComplete([self] {
            RollerZuriAnimation* animation = self.Get();
            engine::Transform* star = animation ? animation->starNode.Get() : nullptr;
            if (!star)
                return;
            star->gameObject()->SetActive(true);
            // Zeroed so that the star grows from nothing instead of appearing at full size.
            star->SetLocalScale(engine::Vector3::zero());
            TweenExt::TweenScale(star, engine::Vector3::one(), 0.3f)
                .SetEase(engine::Easing::OutSine)
                .SetLoopPingPong(1);
        });
}
