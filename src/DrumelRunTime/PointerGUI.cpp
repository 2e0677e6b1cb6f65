/*
 * Drives an on-screen finger and a click ring from mouse button 0. A press moves the object to the
 * pointer, shows the parts and starts the press and ring tweens; holding follows the pointer
 * smoothly; a release starts the recovery and the fade. The end of the recovery starts a timer
 * that hides the parts, and a new press cancels that timer. Press and release tweens of the same
 * property share one id field.
 */
#include "DrumelRunTime/PointerGUI.h"

#include "tween/TweenExt.h"
#include "tween/TweenExtRoundedImage.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/ui/RoundedImage.h"

namespace {
// Empty references are skipped, so a part may be left unset.
void Show(const engine::Ref<engine::GameObject>& object, bool state) {
    if (engine::GameObject* live = object.Get())
        live->SetActive(state);
}
} // namespace

// The resting place is read once, before a press moves the face, and RecoverAnimation returns to
// it.
void PointerGUI::Start() {
    if (engine::GameObject* face = fingerFace.Get())
        fingerFaceLocalPos = face->transform()->localPosition();
}

void PointerGUI::Update() {
    const engine::Vector3 pointer = engine::Input::mousePosition();
    if (engine::Input::GetMouseButtonDown(0)) {
        transform()->SetPosition(pointer);
        // Speed left from the previous drag would otherwise carry into the first smoothed step of
        // this one.
        mouseVelocity = engine::Vector3::zero();
        ClickGrow();
        SetVisual(true);
        ClickAnimation();
    } else if (engine::Input::GetMouseButton(0)) {
        transform()->SetPosition(engine::Vector3::SmoothDamp(transform()->position(), pointer, mouseVelocity,
                                                             moveSmoothTime, engine::Mathf::Infinity,
                                                             engine::Time::deltaTime()));
    }
    // Not an else branch: a quick click can report press and release in the same frame, and the
    // release must still run.
    if (engine::Input::GetMouseButtonUp(0)) {
        RecoverAnimation();
        ClickFade();
    }
}

void PointerGUI::ClickGrow() {
    engine::ui::RoundedImage* image = clickGrowImage.Get();
    if (!image)
        return;
    // The colour waits 0.1 s, the time stroke and falloff take to finish, then changes over
    // another 0.1 s.
    engine::Tween& color = TweenExtRoundedImage::TweenColor(image, growMid).SetTime(0.1f).SetDelay(0.1f);
    TweenExt::startFrom(color, growStart);
    TweenExt::setTweenId(color, clickGrowColorTween);
    engine::Tween& stroke = TweenExtRoundedImage::TweenStroke(image, growStrokeMid).SetTime(0.1f);
    TweenExt::startFrom(stroke, growStrokeStart);
    TweenExt::setTweenId(stroke, clickGrowStrokeTween);
    engine::Tween& falloff = TweenExtRoundedImage::TweenFallOff(image, growFallOffEnd).SetTime(0.1f);
    TweenExt::startFrom(falloff, growFallOffStart);
    TweenExt::setTweenId(falloff, clickGrowFallOffTween);
}

void PointerGUI::SetVisual(bool state) {
    // A timer still running from the last click would hide the finger during this press.
    if (state)
        delayDispearTween.Cancel();
    Show(clickGrow, state);
    Show(fingerFace, state);
    Show(fingerShadow, state);
}

void PointerGUI::ClickAnimation() {
    engine::GameObject* face = fingerFace.Get();
    engine::GameObject* shadow = fingerShadow.Get();
    if (!face || !shadow)
        return;
    // The target is the shadow's local position used in the face's own local space, so the two
    // meet only if their parents' spaces match.
    engine::Tween& tween =
        TweenExt::TweenLocalPos(face->transform(), shadow->transform()->localPosition(), 0.06f);
    tween.SetEase(engine::Easing::OutCubic);
    TweenExt::startFrom(tween, face->transform()->localPosition());
    TweenExt::setTweenId(tween, clickTween);
}

void PointerGUI::RecoverAnimation() {
    engine::GameObject* face = fingerFace.Get();
    if (!face)
        return;
    engine::Tween& tween = TweenExt::TweenLocalPos(face->transform(), fingerFaceLocalPos, 0.2f);
    // The 0.06 s delay, the 0.2 s move and the 0.6 s timer put the hiding about 0.86 s after the
    // release.
    tween.SetEase(engine::Easing::OutQuint).SetDelay(0.06f).SetOnComplete([this] { DelayDispear(); });
    TweenExt::setTweenId(tween, clickTween);
}

void PointerGUI::DelayDispear() {
    TweenExt::setTweenId(TweenExt::After(this, 0.6f, [this] { SetVisual(false); }), delayDispearTween);
}

void PointerGUI::ClickFade() {
    engine::ui::RoundedImage* image = clickGrowImage.Get();
    if (!image)
        return;
    engine::Tween& color = TweenExtRoundedImage::TweenColor(image, growEnd).SetTime(0.2f);
    // The fade starts from growMid even when the release comes before ClickGrow has reached that
    // colour.
    TweenExt::startFrom(color, growMid);
    TweenExt::setTweenId(color, clickGrowColorTween);
    TweenExt::setTweenId(TweenExtRoundedImage::TweenStroke(image, growStrokeEnd).SetTime(0.1f),
                         clickGrowStrokeTween);
}
