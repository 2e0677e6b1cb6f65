/*
 * Animates one reusable label with tweens and runs its lifetime as a coroutine. Reset and the
 * chained setters prepare the object, PopSize and MoveUp start tweens tracked by sizeTween and
 * posTween, and FadeTask drives the alpha and then gives the object up. SetColor has to come
 * before the fade-in starts, which takes its end alpha from the stored color.
 */
#include "Vesk.LD.Runtime/model/DrawTextObject.h"

#include "DrumelRunTime/GameUtil.h"
#include "Vesk.LD.Runtime/model/TextNotification.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tween/TweenExt.h"
#include "tween/TweenExtText.h"

#include <algorithm>

void DrawTextObject::Reset() {
    // Tweens are cancelled before the values are restored, since one still running would write
    // over them in a later frame.
    sizeTween.Cancel();
    posTween.Cancel();
    targetLocalPos = {};
    transform()->SetLocalPosition({});
    if (auto* rect = GetComponent<engine::ui::RectTransform>())
        rect->anchoredPosition = {};
    transform()->SetLocalScale({1, 1, 1});
}

DrawTextObject& DrawTextObject::SetMother(TextNotification* value) {
    mother = value;
    return *this;
}

DrawTextObject& DrawTextObject::SetColor(engine::Color value) {
    color = value;
    if (engine::ui::Text* label = mainLabel.Get())
        label->color = value;
    return *this;
}

DrawTextObject& DrawTextObject::SetText(const std::string& text) {
    if (engine::ui::Text* label = mainLabel.Get())
        label->text = text;
    return *this;
}

void DrawTextObject::PopSize() {
    // Scaling starts from the current size, so 1 becomes 1.1 and a second finished pop makes it
    // 1.21, until Reset.
    engine::Tween& tween =
        TweenExt::TweenScale(transform(), transform()->localScale() * popScaleFactor, 0.2f);
    tween.SetEase(engine::Easing::OutBack);
    TweenExt::setTweenId(tween, sizeTween);
}

void DrawTextObject::MoveUp(engine::Vector3 delta) {
    // The sum builds on the stored target and not on the place reached so far, so two pushes of 30
    // in quick succession still end at 60.
    targetLocalPos = targetLocalPos + delta;
    // A notice on a canvas is placed by its rect, which its transform's position does not move.
    if (auto* rect = GetComponent<engine::ui::RectTransform>()) {
        engine::Ref<engine::ui::RectTransform> moved(rect);
        engine::Tween& tween = engine::TweenEngine::Get().Value(
            gameObject(), rect->anchoredPosition, engine::Vector2(targetLocalPos.x, targetLocalPos.y), 0.1f);
        tween.SetOnUpdateVector2([moved](engine::Vector2 at) {
            if (auto* r = moved.Get())
                r->anchoredPosition = at;
        });
        tween.SetEase(engine::Easing::OutCubic);
        TweenExt::setTweenId(tween, posTween);
        return;
    }
    engine::Tween& tween = TweenExt::TweenLocalPos(transform(), targetLocalPos, 0.1f);
    tween.SetEase(engine::Easing::OutCubic);
    TweenExt::setTweenId(tween, posTween);
}

engine::Task<void> DrawTextObject::FadeTask(float persistTime) {
    GameUtil::CancelToken(this, DELAY_TASK);
    const engine::CancellationToken token = GameUtil::GetToken(this, DELAY_TASK);
    co_await GameUtil::WaitForNextFrame(this, token);
    // Short notices scale their fades and long ones hit the caps: 1 second gives 0.4 out and 0.2
    // in, 3 seconds give 0.8 and 0.4.
    const float fadeOut = std::min(persistTime * 0.4f, fadeOutTimeMax);
    const float fadeIn = std::min(persistTime * 0.2f, fadeInTimeMax);
    if (engine::ui::Text* label = mainLabel.Get())
        TweenExtText::TweenAlpha(label, 0.0f, color.a).SetTime(fadeIn).SetEase(engine::Easing::OutSine);
    // This wait runs alongside the fade-in, so both waits add up to persistTime: 2.2 + 0.8 for 3
    // seconds.
    co_await GameUtil::TaskDelay(this, persistTime - fadeOut, token);
    if (engine::ui::Text* label = mainLabel.Get())
        TweenExtText::TweenAlpha(label, label->color.a, 0.0f)
            .SetTime(fadeOut)
            .SetEase(engine::Easing::OutSine);
    co_await GameUtil::TaskDelay(this, fadeOut, token);
    // Without a living owner there is no pool to return to, so the object is just hidden.
    if (TextNotification* owner = mother.Get())
        owner->ReturnPoolGo(this);
    else
        gameObject()->SetActive(false);
}
