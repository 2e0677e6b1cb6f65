#pragma once
// The snake game's own events, a second enumeration on the game's bus (its numbers never meet the
// game events' equal ones).

#include "engine/events/EventEnum.h"

// clang-format off
#define MINI_GAME_EVENT_VALUES(X) \
    X(SnakeCatEatToast, 0) \
    X(SnakeCatStartMovement, 1)
// clang-format on

ENGINE_ENUM(MiniGameEvent, MINI_GAME_EVENT_VALUES)
