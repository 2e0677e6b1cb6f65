/*
 * Answers the touch-control request by dispatching the Roller scheme as an int, after switching
 * the control layer on itself in debug mode.
 */
#include "game/hub/minigames/frame/MiniGameTouchHandler.h"

#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/GameUtil.h"
#include "engine/core/GameObject.h"
#include "game/ui/touch/TouchControllerHandler.h"

const engine::ListenerTable& MiniGameTouchHandler::Listeners() const {
    static const engine::ListenerTable table{
        engine::On<&MiniGameTouchHandler::OnMiniGameCheckTouchControl>(
            "OnMiniGameCheckTouchControl", {GameEvent::MiniGameCheckTouchControl}),
    };
    return table;
}

void MiniGameTouchHandler::OnMiniGameCheckTouchControl() {
    CheckTouchControllerVisible();
}

void MiniGameTouchHandler::CheckTouchControllerVisible() {
    // Done before the dispatch, so the debug layer is already switched on when the scheme event
    // goes out; an empty reference skips only this step.
    if (InDebugMode)
        if (engine::GameObject* layer = touchControllerGO.Get())
            layer->SetActive(true);
    GameUtil::Dispatch(this, GameEvent::SetTouchControlScheme,
                       static_cast<int>(TouchControllerScheme::Roller));
}
