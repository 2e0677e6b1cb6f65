/*
 * A click on a size button changes nothing by itself: it dispatches an event, and the layout
 * editor applies the step to the control it has selected.
 */
#include "game/ui/touch/TouchButtonControlNode.h"

#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/GameUtil.h"

#include "engine/core/GameObject.h"

void TouchButtonSizeControl::Awake() {
    // The callbacks look the component up through a Ref at each click instead of capturing a bare
    // pointer, so one that is gone is skipped.
    engine::Ref<TouchButtonSizeControl> self(this);
    if (engine::ui::Button* add = addButton.Get())
        add->onClick.Add([self] {
            if (TouchButtonSizeControl* control = self.Get())
                control->Add();
        });
    if (engine::ui::Button* minus = minusButton.Get())
        minus->onClick.Add([self] {
            if (TouchButtonSizeControl* control = self.Get())
                control->Minus();
        });
}

void TouchButtonSizeControl::Add() {
    GameUtil::Dispatch(this, GameEvent::TouchButtonSizeAdd);
}

void TouchButtonSizeControl::Minus() {
    GameUtil::Dispatch(this, GameEvent::TouchButtonSizeMinus);
}

void TouchButtonControlNode::ShowSizeControl(bool shown) {
    if (TouchButtonSizeControl* control = sizeControl.Get())
        control->gameObject()->SetActive(shown);
}
