/*
 * A click never sets the state itself: it sends the opposite value, and state and colour change in
 * SetState when the event arrives, whoever sent it.
 */
#include "Vesk.LD.Runtime/editor/ui/LdBigEditButton.h"

#include "DrumelRunTime/GameUtil.h"
#include "Vesk.LD.Runtime/model/LDEvent.h"
#include "engine/ui/Image.h"

const engine::ListenerTable& LdBigEditButton::Listeners() const {
    static const engine::ListenerTable table{
        engine::On<&LdBigEditButton::SetState>("SetState", {LDEvent::SelectUnitEditTool}),
    };
    return table;
}

void LdBigEditButton::SetState(bool value) {
    state = value;
    if (engine::ui::Image* image = mainImage.Get())
        image->color = value ? onColor : offColor;
}

void LdBigEditButton::OnClickButton() {
    GameUtil::Dispatch(this, LDEvent::SelectUnitEditTool, !state);
}
