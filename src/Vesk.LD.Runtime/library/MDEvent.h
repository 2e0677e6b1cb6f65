#pragma once
// The map designer's event set on the bus. The numbers travel with every dispatch, so they are fixed;
// the values between them are still to come.

#include "engine/events/EventEnum.h"

// clang-format off
#define MD_EVENT_VALUES(X) \
    X(PlayLevel, 29) X(PlayNextLevel, 30) X(ExitPlayLevel, 34) X(ActiveCameraBoundsControl, 44) \
    X(DeActiveCameraBoundsControl, 45)
// clang-format on
ENGINE_ENUM(MDEvent, MD_EVENT_VALUES)
