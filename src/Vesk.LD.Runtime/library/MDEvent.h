#pragma once
// The map designer's event set on the bus. The numbers travel with every dispatch, so they are fixed;
// the values between them are still to come.

#include "engine/events/EventEnum.h"

// clang-format off
#define MD_EVENT_VALUES(X) \
    X(RenameUnit, 16) X(RenameUnitSubmit, 17) X(PlayLevel, 29) X(PlayNextLevel, 30) X(ExitPlayLevel, 34) \
    X(EditMapKey, 35) X(EditMapKeySubmit, 36) X(ActiveCameraBoundsControl, 44) X(DeActiveCameraBoundsControl, 45)
// clang-format on
ENGINE_ENUM(MDEvent, MD_EVENT_VALUES)
