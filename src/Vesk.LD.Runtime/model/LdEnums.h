#pragma once
// The level editor's smaller shared enumerations: tool kinds, the library's sort and tag-filter modes,
// and the facing and button kinds of some units. Their numbers are stored in assets and preference
// files, so they are fixed.

#include "engine/events/EventEnum.h"

// No member takes a value from 20 to 27.
// clang-format off
#define TOOL_TYPE_VALUES(X) \
    X(None, 0) X(UnitPaint, 1) X(UnitDelete, 2) X(UnitMove, 3) X(UnitPlace, 4) X(UnitEdit, 5) \
    X(RefDrag, 6) X(SplineEdit, 7) X(CanvasMove, 8) X(UnitResize, 9) X(UnitSingleSelect, 10) \
    X(UnitClone, 11) X(UnitMoveDummy, 12) X(GroupSelect, 13) X(GroupMove, 14) X(GroupClone, 15) \
    X(GroupEditMenu, 16) X(UnitPick, 17) X(SingleSplineEdit, 18) X(UnitSelectMenu, 19) \
    X(TouchCanvasMove, 28)
// clang-format on
ENGINE_ENUM(ToolType, TOOL_TYPE_VALUES)

#define FOLDER_FILTER_SORT_TYPE_VALUES(X) X(None, 0) X(Name, 1) X(CreateDate, 2) X(ModifyDate, 3)
ENGINE_ENUM(FolderFilterSortType, FOLDER_FILTER_SORT_TYPE_VALUES)

#define TAG_FILTER_TYPE_VALUES(X) X(NONE, 0) X(ARE, 1) X(OR, 2) X(NOT, 3)
ENGINE_ENUM(TagFilterType, TAG_FILTER_TYPE_VALUES)

#define UNIT_DIRECTION_VALUES(X) X(LEFT, 0) X(RIGHT, 1) X(UP, 2) X(DOWN, 3)
ENGINE_ENUM(UnitDirection, UNIT_DIRECTION_VALUES)

#define BUTTON_TYPE_VALUES(X) X(Hold, 0) X(Switch, 1) X(Once, 2) X(ExitTrigger, 3) X(EnterTrigger, 4)
ENGINE_ENUM(ButtonType, BUTTON_TYPE_VALUES)
