#pragma once
// The title backdrop's start-up: the level start-up's frames with the title's own configuration, in
// the game mode TitleScreen; it hears nothing and leaves the running level's key alone.

#include "game/flow/level/LevelContainerFlow.h"

class TitleContainerFlow : public LevelContainerFlow {
public:
    void Awake() override;
};
