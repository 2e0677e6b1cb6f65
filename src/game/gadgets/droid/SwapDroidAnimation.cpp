/*
 * Turns the droid's movement and swap state into motion, colour and sound. Update works from the
 * distance covered between frames and drives the clockwork's spin and the body's tilt, but just
 * while isClockWorkActive is set. The swap and refusal cues switch that off to hold a pose, then
 * book a delayed call in delayClockworkTween that brings the active look back. Line fades share
 * lineMatTween in the same way. ResetState cancels these pending tweens before it restores the
 * waiting look, so none of them can undo it.
 */
#include "game/gadgets/droid/SwapDroidAnimation.h"

#include "DrumelRunTime/Vibrator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Disc.h"
#include "engine/render/Line.h"
#include "engine/tween/Easing.h"
#include "engine/tween/TweenEngine.h"
#include "game/characters/presentation/PopEmoji.h"
#include "game/services/VeskSFXUtil.h"
#include "tween/TweenExt.h"

namespace {

// The values index kFaces, so both lists must keep the same order and length.
enum Face { kIdle, kActive, kTrigger, kForbit };
constexpr engine::Color kFaces[] = {
    {0.4f, 0.42f, 0.45f, 1}, {0.3f, 0.9f, 0.5f, 1}, {0.4f, 0.7f, 1.0f, 1}, {0.95f, 0.35f, 0.35f, 1}};

} // namespace

// The value is used as an index without a range check; pass one of the Face values.
void SwapDroidAnimation::SetFace(int value) {
    if (engine::Disc* shown = face.Get())
        shown->color = kFaces[value];
}

void SwapDroidAnimation::Update() {
    if (!isClockWorkActive)
        return;
    UpdateMoveDistance();
    const float dt = engine::Time::deltaTime();
    // Distance is per frame, not per second. With the defaults, 0.5 units in a frame give a = 0.5
    // and a target speed of 1 + 0.5 * (3 - 1) = 2; from 1 unit up the speed stays at 3. A zero
    // maximum means idle speed rather than a division by zero.
    const float a = followMaxDistance == 0 ? 0.0f : engine::Mathf::Clamp01(moveDistance / followMaxDistance);
    targetSpeed = idleSpinSpeed + a * (maxSpingSpeed - idleSpinSpeed);
    spinSpeed = engine::Mathf::SmoothDamp(spinSpeed, targetSpeed, spinSpeedRef, spinSmoothTime, dt);
    if (engine::Transform* clockwork = clockworkTF.Get())
        clockwork->Rotate(spinAxis, spinSpeed * dt);
    // The clamp turns slowing down into 0, so the body leans just while speeding up. A gain of 0.3
    // with a maximum of 1 and 10 degrees of tilt gives +3 moving left and -3 moving right.
    const float b = followMaxAccerate == 0 ? 0.0f : engine::Mathf::Clamp01(moveAccerate / followMaxAccerate);
    targetTiltAngle = b * maxTiltAngle * (moveToLeft ? 1.0f : -1.0f);
    tiltAngle = engine::Mathf::SmoothDampAngle(tiltAngle, targetTiltAngle, tiltAngleRef, tiltSmoothTime, dt);
    if (engine::Transform* tilt = tiltTF.Get())
        tilt->SetLocalEulerAngles(tiltAxis * tiltAngle);
}

void SwapDroidAnimation::UpdateMoveDistance() {
    const engine::Vector3 at = transform()->position();
    // Everything is compared with the previous frame before lastPos and lastDistance are
    // overwritten, so the order matters. Moves of 0.2 and then 0.5 give moveAccerate 0.3. Standing
    // still counts as not moving left.
    moveToLeft = at.x < lastPos.x;
    moveDistance = (at - lastPos).magnitude();
    moveAccerate = moveDistance - lastDistance;
    lastPos = at;
    lastDistance = moveDistance;
}

void SwapDroidAnimation::SetClockWorkActive(bool active) {
    tiltAngleRef = spinSpeed = spinSpeedRef = tiltAngle = 0;
    isClockWorkActive = active;
    // Without this, ground covered while the clockwork was off would show up as one huge step in
    // the next Update.
    lastPos = transform()->position();
}

void SwapDroidAnimation::ClearTilt() {
    if (engine::Transform* clockwork = clockworkTF.Get())
        clockwork->SetLocalEulerAngles(clockworkStartAngle);
    if (engine::Transform* tilt = tiltTF.Get())
        tilt->SetLocalEulerAngles(engine::Vector3::zero());
}

void SwapDroidAnimation::SetDiscRadius(float r) {
    if (engine::Disc* border = discBorder.Get())
        border->radius = r;
}

void SwapDroidAnimation::Active() {
    SetClockWorkActive(true);
    ActiveHover();
    SetFace(kActive);
    ShowEmoji(activeEmojiIndex, 1.5f);
    VeskSFXUtil::PlaySFX(this, sfxActivate);
}

void SwapDroidAnimation::ShowEmoji(int index, float seconds) {
    PopEmoji::CharacterFollowShow(transform(), index, seconds);
}

void SwapDroidAnimation::PlayTriggerEmoji() {
    ShowEmoji(triggerEmojiIndex, 1.5f);
}

void SwapDroidAnimation::PlayEnterSlowMotion() {
    ShowEmoji(prepareEmojiIndex, 0.1f);
}

void SwapDroidAnimation::ActiveHover() {
    engine::Transform* visual = visualTF.Get();
    if (!visual)
        return;
    // A paused hover is taken up again instead of starting a second loop from wherever the visual
    // happens to be.
    if (visualHoverTween.isTweening()) {
        visualHoverTween.Resume();
        return;
    }
    // Height loops without end while depth moves once to activateZDepth. The two tweens write
    // different axes, so they can share the transform.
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
    // Scaling the ring away leaves the swap area's collider as it is, since the ring is a child of
    // the object that carries it.
    TweenExt::setTweenId(
        TweenExt::TweenScale(disc, show ? engine::Vector3::one() : engine::Vector3::zero(), 0.3f)
            .SetEase(show ? engine::Easing::OutCubic : engine::Easing::InCubic),
        discScaleTween);
}

void SwapDroidAnimation::PlaySwapActive() {
    engine::Transform* wire = wireTF.Get();
    // The wire is put at its struck place at once; the elastic tween below carries it back to
    // rest.
    if (wire)
        wire->SetLocalPosition(wireActivePos);
    if (engine::Transform* clockwork = clockworkTF.Get())
        clockwork->SetLocalEulerAngles(clockworkStartAngle);
    SetFace(kTrigger);
    SetLineActive(true);
    if (wire)
        TweenExt::setTweenId(TweenExt::TweenLocalPos(wire, wireIdlePos, wireActiveDuration)
                                 .SetEase(engine::Easing::OutElastic)
                                 .SetOvershoot(4),
                             wireTween);
    // Update now returns early, so the clockwork holds the start angle set above until the delayed
    // call.
    SetClockWorkActive(false);
    engine::Ref<SwapDroidAnimation> self(this);
    // After swapVFXDuration the active face and the clockwork return and the flashes go. The Ref
    // is tested first because the call comes later, when this object may no longer resolve.
    TweenExt::setTweenId(engine::TweenEngine::Get().DelayedCall(gameObject(), swapVFXDuration,
                                                                [self] {
                                                                    if (SwapDroidAnimation* look =
                                                                            self.Get()) {
                                                                        look->SetFace(kActive);
                                                                        look->SetClockWorkActive(true);
                                                                        look->HideFlashes();
                                                                    }
                                                                }),
                         delayClockworkTween);
}

void SwapDroidAnimation::PlayForbit() {
    if (Vibrator* shaker = vibrator.Get())
        shaker->Shake();
    VeskSFXUtil::PlaySFX(this, sfxCantUseSkill);
    // The pose is set before the clockwork stops; with Update idle nothing there turns the parts
    // again during the refusal.
    ClearTilt();
    SetFace(kForbit);
    ShowEmoji(forbitEmojiIndex, 1.5f);
    SetClockWorkActive(false);
    PauseHover();
    engine::Ref<SwapDroidAnimation> self(this);
    // Uses the same slot as the end of a swap, so ResetState has one delayed call to cancel for
    // both cues.
    TweenExt::setTweenId(engine::TweenEngine::Get().DelayedCall(gameObject(), 1.0f,
                                                                [self] {
                                                                    if (SwapDroidAnimation* look =
                                                                            self.Get()) {
                                                                        look->SetClockWorkActive(true);
                                                                        look->SetFace(kActive);
                                                                        look->ResumeHover();
                                                                    }
                                                                }),
                         delayClockworkTween);
}

void SwapDroidAnimation::HideFlashes() {
    for (engine::Disc* flash : {droidTriggerVFX.Get(), kittyTriggerVFX.Get()})
        if (flash)
            flash->gameObject()->SetActive(false);
}

void SwapDroidAnimation::SetLineAlpha(float alpha) {
    if (engine::GameObject* line = lineVFX.Get())
        if (auto* drawn = line->GetComponent<engine::Line>())
            drawn->color.a = alpha;
}

void SwapDroidAnimation::PlaySwapVFX(engine::Vector3 a, engine::Vector3 b) {
    // Order pairs the points with the discs: a goes to droidTriggerVFX and b to kittyTriggerVFX.
    // Either disc may be unset and is then skipped.
    const engine::Vector3 at[2] = {a, b};
    engine::Disc* flashes[2] = {droidTriggerVFX.Get(), kittyTriggerVFX.Get()};
    for (int i = 0; i < 2; ++i) {
        engine::Disc* flash = flashes[i];
        if (!flash)
            continue;
        flash->gameObject()->SetActive(true);
        flash->transform()->SetPosition(at[i]);
        flash->color.a = 1;
        engine::Ref<engine::Disc> fading(flash);
        // These fades are held in no TweenID; ResetState hides the discs themselves instead of
        // cancelling them.
        engine::TweenEngine::Get()
            .Value(flash->gameObject(), 1.0f, 0.0f, swapVFXDuration)
            .SetOnUpdate([fading](float alpha) {
                if (engine::Disc* shown = fading.Get())
                    shown->color.a = alpha;
            });
    }
    SetLineAlpha(lineVFXTriggerValue);
    engine::Ref<SwapDroidAnimation> self(this);
    // The line flares to lineVFXTriggerValue and settles back to its idle value, 1 down to 0.8 by
    // default.
    engine::Tween& fade = engine::TweenEngine::Get().Value(gameObject(), lineVFXTriggerValue,
                                                           lineVFXIdleValue, swapVFXDuration);
    fade.SetOnUpdate([self](float alpha) {
        if (SwapDroidAnimation* look = self.Get())
            look->SetLineAlpha(alpha);
    });
    TweenExt::setTweenId(fade, lineMatTween);
    UpdateLineBetweenCharacters(a, b);
}

void SwapDroidAnimation::UpdateLineBetweenCharacters(engine::Vector3 a, engine::Vector3 b) {
    engine::GameObject* line = lineVFX.Get();
    auto* drawn = line ? line->GetComponent<engine::Line>() : nullptr;
    if (!drawn)
        return;
    // The object stands at the midpoint without rotation and the ends are offsets from it. For a =
    // (2, 0) and b = (6, 4) the middle is (4, 2), the start (-2, -2) and the end (2, 2).
    line->transform()->SetPositionAndRotation((a + b) * 0.5f, engine::Quaternion::identity());
    const engine::Vector3 half = (b - a) * 0.5f;
    drawn->start = -half;
    drawn->end = half;
}

float SwapDroidAnimation::LineAlpha() const {
    const engine::GameObject* line = lineVFX.Get();
    const auto* drawn = line ? line->GetComponent<engine::Line>() : nullptr;
    return drawn ? drawn->color.a : 0.0f;
}

void SwapDroidAnimation::FadeLine(float to, bool hideAtEnd) {
    engine::Ref<SwapDroidAnimation> self(this);
    // Starting from the current alpha lets a fade be turned round midway: a hide stopped at 0.4
    // becomes a show from 0.4 to 0.8, without a jump. A missing line reads as 0.
    engine::Tween& fade = engine::TweenEngine::Get().Value(gameObject(), LineAlpha(), to, swapVFXDuration);
    fade.SetOnUpdate([self](float alpha) {
        if (SwapDroidAnimation* look = self.Get())
            look->SetLineAlpha(alpha);
    });
    // The line object is switched off at the end of the fade, not at its start, or the fade could
    // not be seen.
    if (hideAtEnd)
        fade.SetOnComplete([self] {
            if (SwapDroidAnimation* look = self.Get())
                if (engine::GameObject* line = look->lineVFX.Get())
                    line->SetActive(false);
        });
    TweenExt::setTweenId(fade, lineMatTween);
}

void SwapDroidAnimation::SetLineActive(bool state) {
    engine::GameObject* line = lineVFX.Get();
    if (!line)
        return;
    if (state) {
        // Alpha is cleared before the object is shown, so the line does not appear for a moment at
        // its old strength. A line that is still fading out skips this and brightens from where it
        // is.
        if (!line->activeSelf()) {
            SetLineAlpha(0);
            line->SetActive(true);
        }
        FadeLine(lineVFXIdleValue, false);
        return;
    }
    if (!line->activeSelf())
        return;
    FadeLine(0, true);
}

void SwapDroidAnimation::OnApplicationQuit() {
    for (engine::Disc* flash : {droidTriggerVFX.Get(), kittyTriggerVFX.Get()})
        if (flash)
            flash->color.a = 1;
    SetLineAlpha(1);
}

void SwapDroidAnimation::ResetState() {
    // Tweens go first: a delayed call still pending would bring back the active face and clockwork
    // after the reset, and a hover would move the visual off its zero position.
    visualHoverTween.Cancel();
    visualActiveZTween.Cancel();
    delayClockworkTween.Cancel();
    lineMatTween.Cancel();
    SetClockWorkActive(false);
    SetFace(kIdle);
    HideFlashes();
    // Switched off at once, without the fade SetLineActive would give.
    if (engine::GameObject* line = lineVFX.Get())
        line->SetActive(false);
    if (engine::Transform* visual = visualTF.Get()) {
        visual->SetLocalPosition(engine::Vector3::zero());
        visual->SetLocalRotation(engine::Quaternion::identity());
    }
    // The ring returns to full size because a reset droid is waiting for a cat again.
    discScaleTween.Cancel();
    if (engine::Transform* disc = discTF.Get())
        disc->SetLocalScale(engine::Vector3::one());
}
