#pragma once
// A slot a dashing toast flies into when it is free; it holds the toast from then on.

#include "engine/core/Component.h"

class PlayerToast;

class ToastSlotButton : public engine::Behaviour {
public:
    virtual bool CanEnter() const;
    virtual void OnToastEnter(PlayerToast* toast);
    PlayerToast* heldToast() const;

private:
    engine::Ref<PlayerToast> toast_;
};
