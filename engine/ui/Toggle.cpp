/*
 * Clicks and submits both pass through Flip, and later changes of state through Set, which
 * switches the check graphic before it tells the listeners.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"

namespace engine::ui {

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (Graphic* check = graphic.Get())
        check->SetEnabled(isOn_);
}

void Toggle::SetIsOn(bool value) {
    Set(value, true);
}

void Toggle::SetIsOnWithoutNotify(bool value) {
    Set(value, false);
}

void Toggle::Set(bool value, bool notify) {
    // Setting the value already held raises nothing, so a listener may write it back without
    // looping.
    if (value == isOn_)
        return;
    isOn_ = value;
    if (Graphic* check = graphic.Get())
        check->SetEnabled(isOn_);
    if (notify)
        onValueChanged.Raise(isOn_);
}

void Toggle::Flip() {
    if (!IsInteractable() || !isActiveAndEnabled())
        return;
    SetIsOn(!isOn_);
}

void Toggle::OnPointerClick(PointerEventData& /*data*/) {
    Flip();
}

void Toggle::OnSubmit() {
    Flip();
}

} // namespace engine::ui
