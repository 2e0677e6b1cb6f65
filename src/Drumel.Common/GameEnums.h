#pragma once
// The toolkit's shared enumerations besides the event sets and directions. Every one is backed by a
// signed 32-bit integer and its numbers are fixed.

#include "engine/events/EventEnum.h"

// The events of a store-platform sign-in.
#define TAP_EVENT_VALUES(X) X(LoginStateChange, 0) X(QuitLogin, 1) X(RequestLogin, 2)
ENGINE_ENUM(TapEvent, TAP_EVENT_VALUES)

// The mode of the running scene, held in `GameLauncher::GameMode`.
// clang-format off
#define GAME_MODE_VALUES(X) \
    X(Unknown, 0) X(TitleScreen, 1) X(WorldBase, 2) X(LevelMap, 3) X(OpenScene, 4) X(OpenVideoScene, 5) \
    X(PlayLevel, 6) X(LdBrowse, 7) X(LdEditLevel, 8) X(LdPlayLevel, 9) X(MdEdit, 10) X(MdPlayLevel, 11) \
    X(UeLoadLevel, 12) X(UeLoadMap, 13) X(CartPlay, 14)
// clang-format on
ENGINE_ENUM(GameMode, GAME_MODE_VALUES)

// Why the player arrives in the hub world; stored in the save slot's progress (9 is not used).
// clang-format off
#define ENTER_WORLD_BASE_REASON_VALUES(X) \
    X(None, 0) X(FirstTime, 1) X(Finish_W01, 2) X(Finish_W02, 3) X(Finish_W03, 4) X(Finish_W04, 5) \
    X(Finish_W05, 6) X(RollerEnd_W01, 7) X(RollerEnd_W04, 8) X(SkinHint, 10) X(MiniGamesHint, 11)
// clang-format on
ENGINE_ENUM(EnterWorldBaseReason, ENTER_WORLD_BASE_REASON_VALUES)

// The level editor's drag constraint: both axes, the horizontal axis or the vertical axis.
#define ALIGNMENT_VALUES(X) X(Free, 0) X(Horizon, 1) X(Vertical, 2)
ENGINE_ENUM(Alignment, ALIGNMENT_VALUES)
