/*
 * Swaps the button's sprite when SlowMotionToggle is dispatched. The event's sender must change
 * the static flag first, since the handler reads it at that moment.
 */
#include "game/services/SlowMotionToggleHandler.h"

#include "Drumel.Common/GameEvent.h"
#include "game/services/SlowMotion.h"

const engine::ListenerTable& SlowMotionToggleHandler::Listeners() const {
    static const engine::ListenerTable table{
        engine::On<&SlowMotionToggleHandler::OnSlowMotionToggle>("OnSlowMotionToggle",
                                                                 {GameEvent::SlowMotionToggle}),
    };
    return table;
}

void SlowMotionToggleHandler::OnSlowMotionToggle() {
    // Without a button the event is ignored.
    if (engine::ui::Image* button = slowMotionButton.Get())
        button->sprite = SlowMotion::InA11ySlowMotion ? slowMotionOnSprite : slowMotionOffSprite;
}
