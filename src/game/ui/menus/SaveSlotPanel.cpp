/*
 * Runs the save-slot menu as a small state machine around `panelAction`. Enabling the panel fills
 * the cells from disk and then selects the current slot's cell; cell events move `selectedIndex`,
 * and the actions work on that index plus one, since slots count from 1. Questions and notices
 * share one dialog, whose answers come back as events and are routed by `panelAction`. Actions
 * that change files refresh the cells afterwards, and closing hands the selection back to the menu
 * underneath.
 */
#include "game/ui/menus/SaveSlotPanel.h"

#include "game/ui/settings/ZuriConfirmDialog.h"
#include "game/ui/settings/rows/ISettingEntry.h"
#include "game/ui/settings/widgets/UiActions.h"

#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/GameUtil.h"
#include "game/services/GameProgress.h"
#include "game/services/GameSettings.h"
#include "game/services/VeInputManager.h"
#include "game/services/VeskSave.h"

#include "engine/core/Log.h"
#include "engine/core/PlayTrace.h"
#include "engine/save/FileOperations.h"
#include "engine/save/SaveKeyCache.h"
#include "engine/text/Localization.h"
#include "engine/ui/EventSystem.h"

#include <fmt/format.h>

using engine::GameObject;
using engine::ui::EventSystem;

namespace {

// The words go into the play trace only; a cell that was never filled reads "none".
const char* FaceName(SaveSlotPanelCell::Face face) {
    switch (face) {
    case SaveSlotPanelCell::Face::Blank:
        return "blank";
    case SaveSlotPanelCell::Face::Broken:
        return "broken";
    case SaveSlotPanelCell::Face::Data:
        return "data";
    default:
        return "none";
    }
}

} // namespace

const engine::ListenerTable& SaveSlotPanel::Listeners() const {
    static const engine::ListenerTable table{
        engine::On<&SaveSlotPanel::OnSaveSlotCellSelected>("OnSaveSlotCellSelected",
                                                           {GameEvent::SaveSlotCellSelected}),
        engine::On<&SaveSlotPanel::OnConfirmDialogYes>("OnConfirmDialogYes",
                                                       {GameEvent::ZuriConfirmDialogYes}),
        engine::On<&SaveSlotPanel::OnConfirmDialogNo>("OnConfirmDialogNo", {GameEvent::ZuriConfirmDialogNo}),
        engine::On<&SaveSlotPanel::OnZuriConfirmDialogCancel>("OnZuriConfirmDialogCancel",
                                                              {GameEvent::ZuriConfirmDialogCancel}),
    };
    return table;
}

void SaveSlotPanel::OnDisable() {
    opening_.Cancel();
}

// The old source is cancelled before it is replaced, so an opening routine from an earlier enable
// cannot go on beside the new one. The menu's selection is read here, before the routine moves it
// to a cell, because Close gives it back.
void SaveSlotPanel::OnEnable() {
    opening_.Cancel();
    opening_ = engine::CancellationTokenSource();
    mainMenuSelectedGOCache = EventSystem::Get().currentSelectedGameObject();
    thisPanelSelectedGOCache = nullptr;
    // Slots count from 1 and cells from 0: slot 2 is cell 1.
    selectedIndex = GameSettings::instance()->SaveSlotIndex - 1;
    panelAction = SaveSlotPanelAction::SelectSaveSlot;
    // A new game in an empty slot writes a new file: its key is derived while the player chooses.
    engine::save::SaveKeyCache::PrepareNewKey(VeskSaveSettings::Password());
    EnableRoutine().Forget();
}

engine::Task<void> SaveSlotPanel::EnableRoutine() {
    // Taken before the first wait, so this run stays tied to its own opening even if `opening_` is
    // replaced meanwhile.
    auto token = opening_.Token();
    co_await UpdateSaveSlotsShow();
    co_await GameUtil::WaitForNextFrame(this, token);
    for (ISettingEntry* row : gameObject()->GetComponentsInChildren<ISettingEntry>())
        row->OnInit(false, nullptr);
    // Comes last, when the cells are filled and the rows initialised, because it reads the cell's
    // position and moves the selection.
    UpdateSaveSlotSelected();
}

// A missing file means an empty slot, while a file that exists but throws on reading means a
// broken one. The existence test has to come first, or an empty slot could be shown as damaged.
// The exception stops here, so one bad slot does not keep the others from being filled.
void SaveSlotPanel::FillCell(int slot) {
    SaveSlotPanelCell* cell = cells[slot - 1].Get();
    if (!cell)
        return;
    if (!engine::save::FileExists(GameProgress::GetDataPath(slot))) {
        cell->SetBlank();
        return;
    }
    try {
        cell->SetData(flow.GetSaveSlot(slot));
    } catch (const std::exception& error) {
        engine::Log::Warning("Save slot {} unreadable: {}", slot, error.what());
        cell->SetBroken();
    }
}

// All cells are filled before the first wait, so a caller that does not await still gets the new
// faces at once. The wait of four frames hangs on the object's destruction, not on `opening_`,
// because copying and deleting use this routine too.
engine::Task<void> SaveSlotPanel::UpdateSaveSlotsShow() {
    std::string faces;
    for (int slot = 1; slot <= 3; ++slot) {
        FillCell(slot);
        if (SaveSlotPanelCell* cell = cells[slot - 1].Get())
            faces += fmt::format(" {}", FaceName(cell->face()));
    }
    engine::PlayTrace::Write("menu", "slots" + faces);
    co_await GameUtil::TaskDelayFrame(this, 4, destroyToken());
}

// Null when the index is outside 0 to 2, as with the initial -1, or when the cell reference is
// empty; callers test for both at once.
SaveSlotPanelCell* SaveSlotPanel::SelectedCell() const {
    if (selectedIndex < 0 || selectedIndex > 2)
        return nullptr;
    return cells[selectedIndex].Get();
}

// Tells whether the focus is on a cell rather than on an action button; Update uses it to choose
// between leaving the panel and stepping back to the cells.
bool SaveSlotPanel::CellSelected() const {
    GameObject* current = EventSystem::Get().currentSelectedGameObject();
    if (!current)
        return false;
    for (const auto& cell : cells)
        if (SaveSlotPanelCell* c = cell.Get(); c && c->gameObject() == current)
            return true;
    return false;
}

void SaveSlotPanel::OnSaveSlotCellSelected(int slotIndex) {
    // Stored without conversion, so the event must carry the index counted from 0.
    selectedIndex = slotIndex;
    UpdateSaveSlotSelected();
}

void SaveSlotPanel::UpdateSaveSlotSelected() {
    SaveSlotPanelCell* cell = SelectedCell();
    if (!cell)
        return;
    // The frame and the cells share a parent: a rect is placed by its anchored position.
    if (auto* frame = cellSelectedFrame.Get())
        if (auto* rect = cell->GetComponent<engine::ui::RectTransform>())
            frame->anchoredPosition = rect->anchoredPosition;
    // Selecting a cell makes it report back to this panel, so a cell that already has the
    // selection is not selected again. While a dialog is open the focus must stay with the dialog,
    // so only the frame and the navigation are updated.
    if (EventSystem::Get().currentSelectedGameObject() != cell->gameObject() && !dialogOpen())
        EventSystem::Get().SetSelectedGameObject(cell->gameObject());
    auto* selectable = cell->GetComponent<engine::ui::Selectable>();
    for (const auto& button : actionButtons)
        if (engine::ui::Selectable* b = button.Get()) {
            // The navigation is copied, changed and written back whole, which keeps the other
            // directions. Up from any action button then leads to the chosen cell, not to a fixed
            // one.
            engine::ui::Navigation nav = b->navigation;
            nav.selectOnUp = selectable;
            b->navigation = nav;
        }
}

// Cancel goes back one level per press: from the dialog to the panel, from an action button to the
// chosen cell, from a cell out of the panel. Submit on a cell moves on to the first action button;
// it does not load the slot by itself.
void SaveSlotPanel::Update() {
    if (UiActions::Down(VeInputManager::BUTTON_UI_CANCEL)) {
        if (dialogOpen())
            ExitConfirmDialog();
        else if (CellSelected())
            Close();
        else if (SaveSlotPanelCell* cell = SelectedCell())
            EventSystem::Get().SetSelectedGameObject(cell->gameObject());
        // A frame with a cancel press ends here, so a submit in the same frame cannot act on the
        // selection just changed.
        return;
    }
    if (UiActions::Down(VeInputManager::BUTTON_UI_SUBMMIT) && !dialogOpen() && CellSelected() &&
        !actionButtons.empty())
        if (engine::ui::Selectable* first = actionButtons.front().Get())
            EventSystem::Get().SetSelectedGameObject(first->gameObject());
}

// Deactivating runs OnDisable, which cancels a pending opening. The selection is back in the menu
// before `onClosed` is raised, so a listener that moves it further has the last word.
void SaveSlotPanel::Close() {
    gameObject()->SetActive(false);
    EventSystem::Get().SetSelectedGameObject(mainMenuSelectedGOCache.Get());
    onClosed.Raise();
}

void SaveSlotPanel::OpenDialog(SaveSlotPanelAction action, const LdDialogStyle& style,
                               const std::string& title, bool rememberSelection) {
    panelAction = action;
    // Read before the dialog enters, which may take the selection. Follow-up notices pass false,
    // so that the object remembered at the first question is still the one to return to.
    if (rememberSelection)
        thisPanelSelectedGOCache = EventSystem::Get().currentSelectedGameObject();
    ZuriConfirmDialog* dialog = confirmDialog.Get();
    if (!dialog)
        return;
    dialog->Enter(style);
    if (auto* text = dialog->titleText.Get())
        text->text = title;
    engine::PlayTrace::Write("menu", fmt::format("question {}", int(action)));
}

void SaveSlotPanel::ShowRestoreConfirmDialog() {
    OpenDialog(SaveSlotPanelAction::RestoreSaveSlotConfirm, restoreConfirmStyle,
               engine::Localization::TranslateOrTerm(restoreConfirmTitleI2) + "\n\n" +
                   engine::Localization::TranslateOrTerm(restoreConfirmContentI2),
               true);
}

void SaveSlotPanel::ExitConfirmDialog() {
    if (ZuriConfirmDialog* dialog = confirmDialog.Get())
        dialog->Exit();
    // Must be reset before the fallback below: UpdateSaveSlotSelected does not move the selection
    // while a dialog counts as open.
    panelAction = SaveSlotPanelAction::SelectSaveSlot;
    GameObject* remembered = thisPanelSelectedGOCache.Get();
    // An object remembered from the menu underneath is no place to return to while this panel is
    // open, so the chosen cell is used instead.
    if (remembered && remembered != mainMenuSelectedGOCache.Get())
        EventSystem::Get().SetSelectedGameObject(remembered);
    else
        UpdateSaveSlotSelected();
}

// The default branch takes the three notices: copy failed for want of a slot, restore succeeded
// and restore failed. They need no further action than closing and redrawing the cells. With no
// question open the answer is ignored.
void SaveSlotPanel::OnConfirmDialogYes() {
    switch (panelAction) {
    case SaveSlotPanelAction::SelectSaveSlot:
        return;
    case SaveSlotPanelAction::DeleteSaveSlotConfirm:
        DeleteSelected().Forget();
        return;
    case SaveSlotPanelAction::RestoreSaveSlotConfirm:
        Restore();
        return;
    default:
        ExitConfirmDialog();
        UpdateSaveSlotsShow().Forget();
    }
}

void SaveSlotPanel::OnConfirmDialogNo() {
    if (dialogOpen())
        ExitConfirmDialog();
}

void SaveSlotPanel::OnZuriConfirmDialogCancel() {
    if (dialogOpen())
        ExitConfirmDialog();
}

// The panel closes only if loading succeeds; an exception keeps it open and leads to the restore
// question.
void SaveSlotPanel::TrySelectSaveSlot() {
    try {
        GameProgress::SaveCurrentAndLoadNewSlot(selectedIndex + 1);
        Close();
    } catch (const std::exception& error) {
        engine::Log::Error("Save slot load failed: {}", error.what());
        ShowRestoreConfirmDialog();
    }
}

void SaveSlotPanel::TryDuplicateSaveSlot() {
    Duplicate().Forget();
}

engine::Task<void> SaveSlotPanel::Duplicate() {
    // Fixed before any wait, so a later change of selection cannot alter which slot is copied.
    const int source = selectedIndex + 1;
    if (!engine::save::FileExists(GameProgress::GetDataPath(source)))
        co_return;
    // Zero means no free slot. With slots 1 and 3 in use the loop stops at 2, so copying slot 3
    // writes slot 2.
    int free = 0;
    for (int slot = 1; slot <= 3 && free == 0; ++slot)
        if (!engine::save::FileExists(GameProgress::GetDataPath(slot)))
            free = slot;
    if (free == 0) {
        OpenDialog(SaveSlotPanelAction::DuplicateSaveSlotFull, resultStyle,
                   engine::Localization::TranslateOrTerm(duplicateFailedI2), true);
        co_return;
    }
    try {
        engine::save::CopyFile(GameProgress::GetDataPath(source), GameProgress::GetDataPath(free));
    } catch (const std::exception& error) {
        engine::Log::Error("Save slot copy failed: {}", error.what());
    }
    // Runs after a failed copy as well, so the cells show what is really on disk.
    co_await UpdateSaveSlotsShow();
}

void SaveSlotPanel::TryDeleteSaveSlot() {
    const int slot = selectedIndex + 1;
    if (!engine::save::FileExists(GameProgress::GetDataPath(slot))) {
        engine::Log::Error("Save slot {} is empty: nothing to delete", slot);
        return;
    }
    OpenDialog(SaveSlotPanelAction::DeleteSaveSlotConfirm, deleteConfirmStyle,
               engine::Localization::TranslateOrTerm(deleteConfirmTitleI2), true);
}

// Slot and path are worked out once, before the wait. The dialog is left before the cells are
// refreshed, and the last call puts the frame and selection back on the same cell, now blank if
// its file is gone.
engine::Task<void> SaveSlotPanel::DeleteSelected() {
    const int slot = selectedIndex + 1;
    const std::string path = GameProgress::GetDataPath(slot);
    VeskSave::RemoveCache(path);
    engine::save::DeleteFile(path);
    // The current slot's record and file object would write the deleted slot back at the next save.
    if (slot == GameSettings::instance()->SaveSlotIndex)
        GameProgress::instance()->DropCurrentSlot();
    ExitConfirmDialog();
    co_await UpdateSaveSlotsShow();
    UpdateSaveSlotSelected();
}

// Works on the slot in the settings, not on `selectedIndex`. The cached entry is dropped and the
// backup put back before loading, so that LoadSave tests the restored file; whether it throws
// decides which notice follows.
void SaveSlotPanel::Restore() {
    const std::string path = GameProgress::GetDataPath(GameSettings::instance()->SaveSlotIndex);
    VeskSave::RemoveCache(path);
    engine::save::RestoreBackup(path);
    try {
        GameProgress::instance()->LoadSave();
        OpenDialog(SaveSlotPanelAction::RestoreSaveSlotSuccess, resultStyle,
                   engine::Localization::TranslateOrTerm(restoreSuccessI2), false);
    } catch (const std::exception& error) {
        engine::Log::Warning("Save slot restore failed: {}", error.what());
        OpenDialog(SaveSlotPanelAction::RestoreSaveSlotFailed, resultStyle,
                   engine::Localization::TranslateOrTerm(restoreFailedI2), false);
    }
}
