/*
 * Answers one named trigger event with a single position tween, whose completion callback hides
 * the head again.
 */
#include "game/story/w04/PfMetalCatHead.h"

#include "Drumel.Common/GameEvent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "tween/TweenExt.h"

const engine::ListenerTable& PfMetalCatHead::Listeners() const {
    static const engine::ListenerTable table{
        engine::On<&PfMetalCatHead::OnTriggerTargetEvent>("OnTriggerTargetEvent",
                                                          {GameEvent::TriggerTargetEvent}),
    };
    return table;
}

void PfMetalCatHead::OnTriggerTargetEvent(std::string eventName) {
    if (eventName != "metal cat start")
        return;
    engine::GameObject* head = metalCatHead.Get();
    const engine::Transform* end = metalCatHeadEndAnchor.Get();
    // Checked before the head is shown, so that it can't appear without a place to go.
    if (!head || !end)
        return;
    head->SetActive(true);
    // The callback keeps a Ref, as the head may be destroyed during the tween.
    const engine::Ref<engine::GameObject> moved = head;
    TweenExt::TweenPos(head->transform(), end->position(), MOVE_TIME).SetOnComplete([moved] {
        if (engine::GameObject* live = moved.Get())
            live->SetActive(false);
    });
}
