#pragma once
// The snake game's own events on the bus, apart from `GameEvent` so that their small numbers never
// meet the game's.

#include "engine/events/EventEnum.h"

// clang-format off
#define MINI_GAME_EVENT_VALUES(X) \
    X(SnakeCatEatToast, 0) \
    X(SnakeCatStartMovement, 1)
// clang-format on

ENGINE_ENUM(MiniGameEvent, MINI_GAME_EVENT_VALUES)
