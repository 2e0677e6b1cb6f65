#pragma once
// The toast's developer free move (see ZuriCharacterFreeMove); toggled by "Toast Free Move".

#include "game/characters/abilities/ZuriCharacterFreeMove.h"

class ToastCharacterFreeMove : public ZuriCharacterFreeMove {
protected:
    bool ToggleDown() const override;
    bool MovesWhileDragged() const override { return true; }
    void EnterJelly() override;
};
