#pragma once
// The game's level bounds: the framework's per-side rules inside the room the character plays in.
// A room narrower or lower than two cells gives an empty box, which constrains nothing; without a
// room the box stays as it was (it starts empty).

#include "engine/platformer/CharacterLevelBounds.h"

#include "Vesk.LD.Runtime/model/CameraBounds.h"

class ZuriCharacterLevelBounds : public engine::platformer::CharacterLevelBounds {
public:
    // Half the box's depth.
    static constexpr float kDepthExtent = 5;

    void SetLevelBounds(CameraBounds* room);
    CameraBounds* LevelBoundsRoom() const { return room_.Get(); }

private:
    engine::Ref<CameraBounds> room_;
};
