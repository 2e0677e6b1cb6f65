#pragma once
// The level unit of a toast clone: a toast body that the toast soul can pass into, so it registers
// its toast as a soul container for as long as it exists.

#include "game/gadgets/players/ToastBodyUnit.h"

class ToastCloneUnit : public ToastBodyUnit {
public:
    void Start() override;
    void OnDestroy() override;

private:
    bool registered_ = false;
};
