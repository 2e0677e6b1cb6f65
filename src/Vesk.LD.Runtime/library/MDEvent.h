#pragma once
// The map designer's event set on the bus. The numbers travel with every dispatch, so they are fixed.

#include "engine/events/EventEnum.h"

// clang-format off
#define MD_EVENT_VALUES(X) \
    X(TryExitEditMap, 0) X(ExitEditMap, 1) X(ReorderLevel, 2) X(ClearConnectedLevels, 3) \
    X(ShowBoardMenu, 4) X(ShowMPUnitMenu, 5) X(ShowNoteMenu, 6) X(HideMenu, 7) X(KeyShortcut, 8) \
    X(SaveMap, 9) X(CreateBlankUnit, 10) X(CreateNoteUnit, 11) X(AskDeleteUnit, 12) X(DeleteUnit, 13) \
    X(CopyUnit, 14) X(DeleteLines, 15) X(RenameUnit, 16) X(RenameUnitSubmit, 17) X(SetUnitNodeType, 18) \
    X(SetUnitExtraType, 19) X(SetToolUpdateState, 20) X(AskSaveMap, 21) X(ConfirmSaveMap, 22) \
    X(CancelSaveMap, 23) X(AskReorderLevel, 24) X(SnapshotAllLevels, 25) X(GenerateTestTable, 26) \
    X(SwitchNodeShow, 27) X(CreateLevel, 28) X(PlayLevel, 29) X(PlayNextLevel, 30) X(EditLevel, 31) \
    X(SnapshotLevel, 32) X(AssignSpecialTag, 33) X(ExitPlayLevel, 34) X(EditMapKey, 35) \
    X(EditMapKeySubmit, 36) X(EditNote, 37) X(EditNoteType, 38) X(EditScene, 39) X(MergeLevels, 40) \
    X(FlatX, 41) X(FlatY, 42) X(SnapToGrid, 43) X(ActiveCameraBoundsControl, 44) \
    X(DeActiveCameraBoundsControl, 45)
// clang-format on
ENGINE_ENUM(MDEvent, MD_EVENT_VALUES)
