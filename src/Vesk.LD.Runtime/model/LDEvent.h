#pragma once
// The level editor's event set on the bus: 90 values, 0 to 89 without gaps. The numbers travel with
// every dispatch, so they are fixed.

#include "engine/events/EventEnum.h"

// clang-format off
#define LD_EVENT_VALUES(X) \
    X(DiskDataLoaded, 0) X(CreateLevel, 1) X(LoadLevel, 2) X(SaveLevel, 3) X(ExitEditLevel, 4) \
    X(TryExitEditLevel, 5) X(LevelFolderChanged, 6) X(LevelFolderSortTypeChanged, 7) \
    X(LevelFolderTagFilterChanged, 8) X(LevelFolderTagChanged, 9) X(UndoCommand, 10) X(RedoCommand, 11) \
    X(AddUndoCommand, 12) X(CommandRecordRefDrag, 13) X(CommandRecordParentRefDrag, 14) \
    X(CommandRecordToggleButton, 15) X(CommandRecordRecordGridRectChange, 16) X(ShowLdQuickAction, 17) \
    X(FireLdQuickAction, 18) X(ShowSelectUnitMenu, 19) X(HideSelectUnitMenu, 20) X(SingleSelectUnit, 21) \
    X(PlayLevel, 22) X(ExitPlayLevel, 23) X(PlayCartLevel, 24) X(PlayLastCartLevel, 25) \
    X(PlayNextCartLevel, 26) X(PlayLevelFromCell, 27) X(PlayLevelFromMap, 28) X(PlayNextMapLevel, 29) \
    X(SetLdToolVisible, 30) X(EditAreaExit, 31) X(SelectUnitType, 32) X(PickUnitTypeToBox, 33) \
    X(DragUnitType, 34) X(DropUnitType, 35) X(SelectUnitEditTool, 36) X(SwitchTool, 37) \
    X(SelectToolTab, 38) X(SelectSideBarTool, 39) X(CloneUnit, 40) X(EnterEditUnit, 41) \
    X(ExitEditUnit, 42) X(DragReference, 43) X(DropReference, 44) X(RefreshUnitEditMenu, 45) \
    X(DragParentReference, 46) X(DropParentReference, 47) X(EnterEditGroup, 48) X(ExitEditGroup, 49) \
    X(DeleteGroup, 50) X(CloneGroup, 51) X(RefreshUnitSelection, 52) X(SetUnitToGrid, 53) \
    X(RemoveUnitFromGrid, 54) X(CreateUnit, 55) X(DeleteUnit, 56) X(MoveUnit, 57) \
    X(SetUnitBackToLayer, 58) X(PreProcessOnSnapshot, 59) X(PostProcessOnSnapshot, 60) \
    X(TogglePlayerAssemble, 61) X(UpdateSafeRectVisible, 62) X(TextInputDialogEnable, 63) \
    X(TextInputSubmit, 64) X(ConfirmDialogSubmit, 65) X(ConfirmDialogClose, 66) X(ConfirmDialogDeny, 67) \
    X(ToolViewExpand, 68) X(DragLevelCellBegin, 69) X(DragLevelCellEnd, 70) \
    X(DropLevelCellToFolder, 71) X(DropLevelCellToTag, 72) X(ShowGeneralDialog, 73) \
    X(ManualShowUnitPropertyInputDialog, 74) X(LevelSelected, 75) X(LevelShare, 76) X(LevelDelete, 77) \
    X(LevelClone, 78) X(LevelRename, 79) X(LevelRenameSubmit, 80) X(LevelFolderSelect, 81) \
    X(LevelMerge, 82) X(LevelMergeSubmit, 83) X(CartPlay, 84) X(CartPlayWithFilter, 85) \
    X(ThemeChanged, 86) X(RunLevelFolderFilter, 87) X(ClearFolderTags, 88) X(SetFolderTheme, 89)
// clang-format on
ENGINE_ENUM(LDEvent, LD_EVENT_VALUES)
