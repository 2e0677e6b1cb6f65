#pragma once
// The game's level bounds: the framework's per-side rules inside the room the character plays in.

#include "engine/platformer/CharacterLevelBounds.h"

#include "Vesk.LD.Runtime/model/CameraBounds.h"

class ZuriCharacterLevelBounds : public engine::platformer::CharacterLevelBounds {
public:
    void SetLevelBounds(CameraBounds* room) { room_ = room; }
    CameraBounds* LevelBoundsRoom() const { return room_.Get(); }

private:
    engine::Ref<CameraBounds> room_;
};
