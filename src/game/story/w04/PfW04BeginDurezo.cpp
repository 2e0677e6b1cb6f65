/*
 * Passes one named dialog event on as CopyCatMove; it holds no list of cats, so whichever
 * listeners take that event respond, and other dialog names are ignored.
 */
#include "game/story/w04/PfW04BeginDurezo.h"

#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/GameUtil.h"

const engine::ListenerTable& PfW04BeginDurezo::Listeners() const {
    static const engine::ListenerTable table{
        engine::On<&PfW04BeginDurezo::OnDialogTriggerEvent>("OnDialogTriggerEvent",
                                                            {GameEvent::DialogTriggerEvent}),
    };
    return table;
}

void PfW04BeginDurezo::OnDialogTriggerEvent(std::string eventName) {
    if (eventName == "W04 begin Durezos")
        GameUtil::Dispatch(this, GameEvent::CopyCatMove);
}
