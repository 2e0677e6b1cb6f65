#pragma once
// The cat's developer free move (see ZuriCharacterFreeMove); toggled by "Duvev Free Move". It also
// carries the level-skip cheats, read on their long press and ignored while a scene loads.

#include "game/characters/abilities/ZuriCharacterFreeMove.h"

class KittyCharacterFreeMove : public ZuriCharacterFreeMove {
public:
    static constexpr const char* CHEAT_CODE = "zuri free move cheat";

protected:
    bool ToggleDown() const override;
    bool MovesWhileDragged() const override { return false; }
    void EnterJelly() override;
    void AfterMainPass() override;
};
