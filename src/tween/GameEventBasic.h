#pragma once
// The toolkit's small level event set, beside the tween helpers. A reset-scene checker sends
// `LevelReset`; the pixel camera control listens to `LevelNext` to blur out.

#include "engine/events/EventEnum.h"

#define GAME_EVENT_BASIC_VALUES(X)                                                                           \
    X(LevelStart, 0) X(LevelFail, 1) X(LevelComplete, 2) X(LevelReset, 3) X(LevelNext, 4)
ENGINE_ENUM(GameEventBasic, GAME_EVENT_BASIC_VALUES)
