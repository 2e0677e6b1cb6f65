/*
 * Queues messages in a ring of strings and shows them on one sliding panel. Show passes the text
 * to the current instance, which writes it to the ring; a repeating timer then takes out one
 * message per tick. Each message shown restarts the hide delay, and the panel slides out when that
 * delay ends.
 */
#include "DrumelRunTime/Toast.h"

#include "DrumelRunTime/TimeUtil.h"
#include "tween/TweenExt.h"

#include "engine/core/GameObject.h"
#include "engine/core/StaticReset.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <chrono>

engine::Ref<Toast> Toast::instance;

namespace {
const bool kReset = engine::StaticReset::Register([] { Toast::instance = nullptr; });
} // namespace

void Toast::Awake() {
    Toast* older = instance.Get();
    // The check against this keeps a repeated Awake from destroying the live instance.
    if (older && older != this)
        engine::Destroy(older);
    instance = this;
    stringArray = {};
}

void Toast::Start() {
    if (engine::ui::RectTransform* rect = panel.Get()) {
        visiblePos = {rect->anchoredPosition.x, rect->anchoredPosition.y, 0.0f};
        PlacePanel(invisiblePos());
        rect->gameObject()->SetActive(true);
        // The first placement used the preset moveOffset; from here on the panel's own height
        // decides how far it slides.
        moveOffset = rect->size().y;
    }
    ClearPointer();
}

void Toast::Show(const std::string& text) {
    if (Toast* toast = instance.Get())
        toast->_Show(text);
}

void Toast::_Show(const std::string& text) {
    AddStr(text);
    // A running hide delay means the panel is already out, so the new text just waits for the next
    // tick. Otherwise the panel slides in and the text shows at once.
    if (delayTween.isNotTweening()) {
        ShowPanel();
        ShowNextOrHide();
    }
    if (showNextTween.isNotTweening())
        TweenExt::setTweenId(TweenExt::Every(this, kShowNextInterval, [this] { ShowNextOrHide(); }),
                             showNextTween);
}

void Toast::AddStr(const std::string& text) {
    ++remainCount;
    // The pointer starts at -1, so the first message lands in slot 0. After slot 14 it wraps to 0,
    // where a new message overwrites the old text.
    strWritePointer = (strWritePointer + 1) % kCapacity;
    stringArray[size_t(strWritePointer)] = text;
}

void Toast::ShowPanel() {
    engine::ui::RectTransform* rect = panel.Get();
    if (!rect)
        return;
    PlacePanel(invisiblePos());
    engine::Tween& tween = TweenExt::TweenPos(rect, visiblePos, 0.5f);
    tween.SetEase(engine::Easing::OutElastic);
    TweenExt::setTweenId(tween, showTween);
}

void Toast::ShowNextOrHide() {
    // With nothing waiting, the running delay is left alone so that it can expire and hide the
    // panel. Ticks come every 0.5 s and the delay is 1.6 s, so waiting messages normally get their
    // turn first.
    if (remainCount == 0)
        return;
    --remainCount;
    strReadPointer = (strReadPointer + 1) % kCapacity;
    if (engine::ui::Text* text = label.Get())
        text->text = currentStr();
    TweenExt::setTweenId(TweenExt::After(this, kHideDelay, [this] { HidePanel(); }), delayTween);
}

void Toast::HidePanel() {
    ClearPointer();
    engine::ui::RectTransform* rect = panel.Get();
    if (!rect)
        return;
    PlacePanel(visiblePos);
    engine::Tween& tween = TweenExt::TweenPos(rect, invisiblePos(), 0.2f);
    tween.SetEase(engine::Easing::InBack);
    TweenExt::setTweenId(tween, hideTween);
}

void Toast::ClearPointer() {
    strReadPointer = -1;
    strWritePointer = -1;
}

const std::string& Toast::currentStr() const {
    // The result is a reference, so the empty answer needs storage that outlives the call.
    static const std::string kNone;
    return strReadPointer < 0 ? kNone : stringArray[size_t(strReadPointer)];
}

void Toast::Test() {
    Show(TimeUtil::GetLocalTimeString("%I:%M:%S"));
}

void Toast::PlacePanel(engine::Vector3 at) {
    if (engine::ui::RectTransform* rect = panel.Get())
        rect->anchoredPosition = {at.x, at.y};
}
