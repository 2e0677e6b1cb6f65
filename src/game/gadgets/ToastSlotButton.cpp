#include "game/gadgets/ToastSlotButton.h"

#include "game/characters/PlayerToast.h"

bool ToastSlotButton::CanEnter() const {
    return !toast_;
}

void ToastSlotButton::OnToastEnter(PlayerToast* toast) {
    toast_ = toast;
}

PlayerToast* ToastSlotButton::heldToast() const {
    return toast_.Get();
}
