/*
 * Steps the shared display mode on a click, relabels the button and sends the event on which
 * LdCameraBoundsControl applies the mode to the rooms.
 */
#include "game/flow/editor/CameraBoundsSwitchButton.h"

#include "DrumelRunTime/GameUtil.h"
#include "Vesk.LD.Runtime/model/LDEvent.h"
#include "engine/ui/Text.h"
#include "game/flow/editor/LdCameraBoundsControl.h"

void CameraBoundsSwitchButton::OnClicked() {
    // Must come first: the label and the event's listener both read the new showType.
    LdCameraBoundsControl::NextSetting();
    UpdateVisual();
    GameUtil::Dispatch(this, LDEvent::UpdateSafeRectVisible);
}

void CameraBoundsSwitchButton::UpdateVisual() {
    engine::ui::Text* label = mainLabel.Get();
    if (!label)
        return;
    switch (LdCameraBoundsControl::showType) {
    case LdCameraBoundsControl::NONE:
        label->text = "NONE";
        break;
    case LdCameraBoundsControl::ONE:
        label->text = "ONE";
        break;
    case LdCameraBoundsControl::ALL:
        label->text = "ALL";
        break;
    default:
        break;
    }
}
