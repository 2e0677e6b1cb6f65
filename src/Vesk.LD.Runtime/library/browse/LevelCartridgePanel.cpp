/*
 * Keeps the shelf's cells in step with the folders marked as carts and runs the cart menu. A
 * refresh gathers the paths, waits a frame, then resizes the cell list and fills it. A menu opened
 * by right click or long press remembers its cell in sourceCell, and both the chosen entry and a
 * later dialog answer apply to that cell. Changes to a cart go to LdDataManager first and are then
 * announced with DiskDataLoaded.
 */
#include "Vesk.LD.Runtime/library/browse/LevelCartridgePanel.h"

#include "Drumel.Common/GameLauncher.h"
#include "Vesk.LD.Runtime/editor/menu/LdActionMenuStyle.h"
#include "Vesk.LD.Runtime/editor/menu/LdGeneralActionMenu.h"
#include "Vesk.LD.Runtime/editor/ui/LdDialogManager.h"
#include "Vesk.LD.Runtime/library/browse/BrowsePointer.h"
#include "Vesk.LD.Runtime/library/browse/LevelCartridgeCell.h"
#include "Vesk.LD.Runtime/model/LDEvent.h"
#include "Vesk.LD.Runtime/model/LdDataHelper.h"
#include "Vesk.LD.Runtime/model/LdDataManager.h"
#include "Vesk.LD.Runtime/model/LevelFolderData.h"
#include "engine/async/Waits.h"
#include "engine/core/PlayTrace.h"
#include "engine/events/EventBus.h"

engine::Task<> LevelCartridgePanel::UpdatePanelAsync() {
    BuildContent();
    // The token ends the wait if the panel is destroyed, so UpdateVisual does not run on a dead
    // panel.
    co_await engine::DelayFrame(1, destroyToken());
    UpdateVisual();
}

void LevelCartridgePanel::BuildContent() {
    folderPaths.clear();
    // Folders without a readable head are passed over like those that are not carts.
    for (const std::string& path : LdDataManager::GetLevelFolderPaths())
        if (std::shared_ptr<LevelFolderData> head = LdDataManager::GetFolderData(path); head && head->isCart)
            folderPaths.push_back(path);
}

void LevelCartridgePanel::UpdateVisual() {
    SetCellCount(static_cast<int>(folderPaths.size()));
    std::string trace;
    // Bounded by both lists, because SetCellCount adds no cells while buildCell or the root is
    // missing.
    for (size_t i = 0; i < folderPaths.size() && i < cells.size(); ++i) {
        if (LevelCartridgeCell* cell = cells[i].Get()) {
            cell->SetFolderData(LdDataManager::GetFolderData(folderPaths[i]), folderPaths[i]);
            trace += ' ' + engine::PlayTrace::Quote(LdDataManager::FullToShortPath(folderPaths[i]));
        }
    }
    engine::PlayTrace::Write("library", "carts" + trace);
}

// Adds or removes cells at the end of the list only, so the remaining ones keep their index. From
// 5 to 3, cells 4 and 3 go.
void LevelCartridgePanel::SetCellCount(int count) {
    engine::Transform* root = cellRoot.Get();
    while (static_cast<int>(cells.size()) < count && buildCell && root) {
        LevelCartridgeCell* cell = buildCell(root);
        // Update and the cell's long press both rely on this link to find their panel.
        cell->listView = this;
        cell->index = static_cast<int>(cells.size());
        // Each new cell goes first, so the last cart listed stands on top.
        cell->transform()->SetAsFirstSibling();
        cells.emplace_back(cell);
    }
    while (static_cast<int>(cells.size()) > count) {
        if (LevelCartridgeCell* cell = cells.back().Get()) {
            // Switched off first, so that it leaves the layout at once even if the destruction
            // takes effect later.
            cell->gameObject()->SetActive(false);
            engine::Destroy(cell->gameObject());
        }
        cells.pop_back();
    }
}

void LevelCartridgePanel::ShowCartMenu(LevelCartridgeCell* cell) {
    LdGeneralActionMenu* menu = actionMenu.Get();
    if (!cell || !menu)
        return;
    // Kept beyond the menu itself, since a text dialog answers only after the menu has closed.
    sourceCell = cell;
    menu->SetStyle(cartMenuStyle);
    const engine::Ref<LevelCartridgePanel> self(this);
    menu->SetClickAction([self](int index) {
        if (LevelCartridgePanel* panel = self.Get())
            panel->OnCellMenuClicked(index);
    });
    menu->Show(BrowsePointer::MenuPoint());
}

void LevelCartridgePanel::OnCellMenuClicked(int index) {
    if (LdGeneralActionMenu* menu = actionMenu.Get())
        menu->Hide();
    // The cell may have been destroyed while the menu was open, and the index is checked against
    // the style before use.
    LevelCartridgeCell* cell = sourceCell.Get();
    if (!cell || !cell->folderData || !cartMenuStyle || index < 0 ||
        index >= static_cast<int>(cartMenuStyle->entries.size()))
        return;
    // Choices are compared by key, not by position, so the entries can be reordered freely.
    const std::string& key = cartMenuStyle->entries[static_cast<size_t>(index)].key;
    const LevelFolderData& head = *cell->folderData;
    if (key == EDIT_LEVEL) {
        engine::Dispatch(this, LDEvent::LevelFolderSelect, cell->folderPath);
    } else if (key == SHOW_IN_FOLDER) {
        LdDataHelper::OpenInFileBrowser(cell->folderPath);
    } else if (key == CANCEL_CART) {
        // The flag is changed before the event, so that a refresh no longer lists this folder.
        LdDataManager::SetFolderIsCart(cell->folderPath, false);
        engine::Dispatch(this, LDEvent::DiskDataLoaded);
    } else if (key == EDIT_CART_NAME) {
        LdDialogManager::Show(this, LD_CART_NAME_INPUT, head.cartName);
    } else if (key == EDIT_CARR_AUTHOR) {
        LdDialogManager::Show(this, LD_CART_AUTHOR_INPUT, head.author);
    } else if (key == EDIT_CART_NOTE) {
        LdDialogManager::Show(this, LD_CART_NOTE_INPUT, head.note);
    }
}

// Receives text answers by event and picks out its own three by key. The head is edited in place,
// then saved, then announced; an answer with another key leaves without saving.
void LevelCartridgePanel::OnTextInputSubmit(std::string dialogKey, std::optional<std::string> /*oldText*/,
                                            std::string newText) {
    LevelCartridgeCell* cell = sourceCell.Get();
    if (!cell || !cell->folderData)
        return;
    LevelFolderData& head = *cell->folderData;
    if (dialogKey == LD_CART_NAME_INPUT) {
        head.cartName = newText;
    } else if (dialogKey == LD_CART_AUTHOR_INPUT) {
        head.author = newText;
    } else if (dialogKey == LD_CART_NOTE_INPUT) {
        head.note = NoteFromTyped(newText);
    } else {
        return;
    }
    LdDataManager::SaveFolderData(head, cell->folderPath);
    engine::Dispatch(this, LDEvent::DiskDataLoaded);
}

std::string LevelCartridgePanel::NoteFromTyped(const std::string& typed) {
    std::string note;
    for (size_t at = 0; at < typed.size(); ++at) {
        // At the last character only one is left to compare, so a cut-off pair is copied as it is.
        if (typed.compare(at, 2, NEW_LINE) == 0) {
            note += NEW_LINE_RT;
            // Skips the second character of the pair; the loop steps over the first.
            ++at;
        } else {
            note += typed[at];
        }
    }
    return note;
}

void LevelCartridgePanel::Update() {
    if (GameLauncher::InLoadingState)
        return;
    // The hit may be a picture or text inside a cell, so the parents are searched, and cells of
    // another panel are ignored.
    if (engine::GameObject* hit = BrowsePointer::RightClickHit())
        if (LevelCartridgeCell* cell = BrowsePointer::InParents<LevelCartridgeCell>(hit);
            cell && cell->listView.Get() == this)
            ShowCartMenu(cell);
}

void LevelCartridgePanel::OnDisable() {
    // A dialog answer that comes after the shelf is hidden then finds no cell and changes nothing.
    sourceCell = nullptr;
}

const engine::ListenerTable& LevelCartridgePanel::Listeners() const {
    // Built on the first call and shared by all instances; it holds the member function, not an
    // object.
    static const engine::ListenerTable table{
        engine::On<&LevelCartridgePanel::OnTextInputSubmit>("OnTextInputSubmit", {LDEvent::TextInputSubmit},
                                                            0),
    };
    return table;
}
