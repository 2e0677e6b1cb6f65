/*
 * Waits for a dialog trigger event that carries its own key and then switches its targets on,
 * either at once or through a delayed call whose id lets ResetState() cancel it.
 */
#include "Vesk.LD.Runtime/model/KeyReferenceHolder.h"

#include "Drumel.Common/GameEvent.h"
#include "tween/TweenExt.h"

const engine::ListenerTable& KeyReferenceHolder::Listeners() const {
    static const engine::ListenerTable table{
        engine::On<&KeyReferenceHolder::OnDialogTriggerEvent>("OnDialogTriggerEvent",
                                                              {GameEvent::DialogTriggerEvent}),
    };
    return table;
}

void KeyReferenceHolder::OnDialogTriggerEvent(std::string name) {
    if (name != referenceKey)
        return;
    // Zero and negative delays use no tween: the activation happens inside the event handler.
    if (triggerDelay <= 0.0f) {
        Activate();
        return;
    }
    TweenExt::setTweenId(TweenExt::After(this, triggerDelay, [this] { Activate(); }), delayTween);
}

void KeyReferenceHolder::Activate() {
    SetTargetsState(true);
}
