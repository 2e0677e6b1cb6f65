/*
 * Lays a black image over a canvas and animates its alpha when the show and hide events arrive.
 * Both handlers go through one fade routine, which keeps its tween in a shared id so that the
 * latest request replaces the one still running. The end event is dispatched from the tween's
 * completion.
 */
#include "game/flow/screen/BlackOut.h"

#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/GameUtil.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tween/TweenExt.h"

BlackOut* BlackOut::Build(engine::GameObject* canvas) {
    engine::GameObject* object =
        engine::GameObject::Create("Black Out", canvas ? canvas->transform() : nullptr);
    auto* rect = object->AddComponent<engine::ui::RectTransform>();
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    rect->sizeDelta = {0, 0};
    auto* image = object->AddComponent<engine::ui::Image>();
    image->color = engine::Color(0, 0, 0, 0);
    // The image covers the canvas even while clear; as a raycast target it would take the pointer
    // from the elements beneath it.
    image->raycastTarget = false;
    auto* fade = object->AddComponent<BlackOut>();
    fade->blackOutImage = image;
    return fade;
}

const engine::ListenerTable& BlackOut::Listeners() const {
    using F = BlackOut;
    static const engine::ListenerTable table{
        engine::On<&F::OnBlankOutShow>("OnBlankOutShow", {GameEvent::BlankOutShow}),
        engine::On<&F::OnBlankOutHide>("OnBlankOutHide", {GameEvent::BlankOutHide}),
    };
    return table;
}

void BlackOut::OnBlankOutShow(float fadeSec) {
    Fade(1, fadeSec, true);
}

void BlackOut::OnBlankOutHide(float fadeSec) {
    Fade(0, fadeSec, false);
}

// Starts from the alpha the image has now, so an interrupted fade turns without a jump: a hide
// that arrives at 0.4 goes from 0.4 to 0 over the full `seconds`. Without an image no tween starts
// and no end event is sent.
void BlackOut::Fade(float to, float seconds, bool show) {
    engine::ui::Image* image = blackOutImage.Get();
    if (!image)
        return;
    engine::Ref<engine::ui::Image> target = image;
    TweenExt::setTweenId(TweenExt::Tween(this, image->color.a, to)
                             .SetTime(seconds > 0 ? seconds : 0)
                             .SetOnUpdate([target](float alpha) {
                                 if (engine::ui::Image* live = target.Get())
                                     live->color.a = alpha;
                             })
                             .SetOnComplete([this, show] {
                                 GameUtil::Dispatch(this, show ? GameEvent::BlankOutShowEnd
                                                               : GameEvent::BlankOutHideEnd);
                             }),
                         fadeTween);
}
