#pragma once
// The title's save menu: three cells for the progress slots, load, copy into the lowest free slot and
// delete on the selected cell, and the repair of a damaged current slot from its backup. The open
// question or notice is `panelAction`; the dialog's answers are told apart by it alone.
#include "game/ui/menus/SaveSlotFlow.h"
#include "game/ui/menus/SaveSlotPanelCell.h"

#include "Vesk.LD.Runtime/editor/LdDialogStyle.h"
#include "engine/async/Task.h"
#include "engine/events/EventListener.h"
#include "engine/input/InputMapping.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

#include <array>
#include <string>
#include <vector>

class ZuriConfirmDialog;

enum class SaveSlotPanelAction {
    SelectSaveSlot = 0,
    DuplicateSaveSlotFull = 1,
    DeleteSaveSlotConfirm = 2,
    RestoreSaveSlotConfirm = 3,
    RestoreSaveSlotSuccess = 4,
    RestoreSaveSlotFailed = 5,
};

class SaveSlotPanel : public engine::EventListener {
public:
    const std::string restoreConfirmTitleI2 = "main menu/save detect corruption prompt";
    const std::string restoreConfirmContentI2 = "main menu/save corruption explanation";
    const std::string restoreFailedI2 = "main menu/save restore failure";
    const std::string restoreSuccessI2 = "main menu/save restore success";
    const std::string deleteConfirmTitleI2 = "main menu/save delete confirmation";
    const std::string duplicateFailedI2 = "main menu/save copy failure";

    SaveSlotFlow flow;
    std::array<engine::Ref<SaveSlotPanelCell>, 3> cells;
    std::vector<engine::Ref<engine::ui::Selectable>> actionButtons;
    engine::Ref<engine::ui::RectTransform> cellSelectedFrame;
    engine::Ref<ZuriConfirmDialog> confirmDialog;
    LdDialogStyle deleteConfirmStyle;
    LdDialogStyle restoreConfirmStyle;
    LdDialogStyle resultStyle;

    engine::Ref<engine::GameObject> mainMenuSelectedGOCache;
    engine::Ref<engine::GameObject> thisPanelSelectedGOCache;
    int selectedIndex = -1;
    SaveSlotPanelAction panelAction = SaveSlotPanelAction::SelectSaveSlot;
    // Raised by `Close`, so that the title refreshes its entries from the slots now on disk.
    engine::input::Signal<> onClosed;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void TrySelectSaveSlot();
    void TryDuplicateSaveSlot();
    void TryDeleteSaveSlot();
    void Close();
    void ShowRestoreConfirmDialog();

    void OnSaveSlotCellSelected(int slotIndex);
    void OnConfirmDialogYes();
    void OnConfirmDialogNo();
    void OnZuriConfirmDialogCancel();

    engine::Task<void> UpdateSaveSlotsShow();
    void UpdateSaveSlotSelected();
    void ExitConfirmDialog();
    bool dialogOpen() const { return panelAction != SaveSlotPanelAction::SelectSaveSlot; }

protected:
    const engine::ListenerTable& Listeners() const override;

private:
    engine::Task<void> EnableRoutine();
    engine::Task<void> Duplicate();
    engine::Task<void> DeleteSelected();
    void Restore();
    void OpenDialog(SaveSlotPanelAction action, const LdDialogStyle& style, const std::string& title,
                    bool rememberSelection);
    SaveSlotPanelCell* SelectedCell() const;
    bool CellSelected() const;
    void FillCell(int slot);
    // Ends the opening routine when the object goes inactive before it finished.
    engine::CancellationTokenSource opening_;
};
