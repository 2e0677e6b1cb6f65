/*
 * Passes a wire's state on to its body and heads, which do the drawing. The flags live here, and
 * the parts read them back through their reference to the wire. Parts that are gone are skipped.
 */
#include "Vesk.LD.Runtime/model/Wire.h"

#include "DrumelRunTime/GameUtil.h"
#include "Vesk.LD.Runtime/model/WireBody.h"
#include "Vesk.LD.Runtime/model/WireHead.h"

const engine::ListenerTable& Wire::Listeners() const {
    static const engine::ListenerTable table;
    return table;
}

void Wire::SetWireActivated(bool state) {
    isLightOn = state;
    if (WireBody* body = wireBody.Get())
        body->SetState(state);
    for (const auto& head : wireHeads)
        if (WireHead* live = head.Get())
            live->SetState(state);
}

// The flag is stored first because the body picks its unlit material by it; the heads just swap
// their layer objects.
void Wire::SetIsFront(bool state) {
    isFront = state;
    if (WireBody* body = wireBody.Get())
        body->SwitchToTheme();
    for (const auto& head : wireHeads)
        if (WireHead* live = head.Get())
            live->SetLayer(state);
}

void Wire::SwitchToTheme() {
    if (WireBody* body = wireBody.Get())
        body->SwitchToTheme();
    for (const auto& head : wireHeads)
        if (WireHead* live = head.Get())
            live->SwitchToTheme();
}

void Wire::MarkDirty() {
    GameUtil::MarkDirty(this);
}
