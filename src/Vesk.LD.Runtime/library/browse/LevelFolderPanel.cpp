/*
 * Slides the folder column in and out and carries out the create, rename and delete requests
 * confirmed in its dialogs. Show and Hide record the wanted state in `shown_`, which the end of a
 * slide and Start consult before they switch the column off. The dialogs are opened by
 * LevelFolderListView; their answers arrive here as events, are checked, go to the data manager,
 * and are then announced. The panel listens to its own LevelFolderChanged event, which is how the
 * rows get rebuilt after a change.
 */
#include "Vesk.LD.Runtime/library/browse/LevelFolderPanel.h"

#include "Vesk.LD.Runtime/library/browse/LevelFolderListView.h"
#include "Vesk.LD.Runtime/model/LDEvent.h"
#include "Vesk.LD.Runtime/model/LdDataHelper.h"
#include "Vesk.LD.Runtime/model/LdDataManager.h"
#include "Vesk.LD.Runtime/model/TextNotification.h"
#include "engine/core/GameObject.h"
#include "engine/events/EventBus.h"
#include "engine/text/ShownName.h"
#include "engine/tween/Easing.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tween/TweenExt.h"

#include <filesystem>

// Without a separate list rectangle the panel's own one slides. The result can be null, so callers
// test it.
engine::ui::RectTransform* LevelFolderPanel::Column() {
    return mainListRect ? mainListRect.Get() : GetComponent<engine::ui::RectTransform>();
}

void LevelFolderPanel::Show() {
    shown_ = true;
    if (engine::GameObject* backdrop = bgImage.Get())
        backdrop->SetActive(true);
    engine::ui::RectTransform* column = Column();
    if (!column)
        return;
    column->gameObject()->SetActive(true);
    if (LevelFolderListView* view = listView.Get()) {
        // TryInit comes first because the two calls after it need the rows: one colours them, the
        // other gives the opened folder's row the selection.
        view->TryInit();
        view->UpdateSelection();
        view->UpdateEventSelect();
    }
    // The column is out at an x equal to its width and hidden at 0. Both slides are registered
    // under `posTween`, the handle that Start cancels.
    TweenExt::setTweenId(
        TweenExt::TweenPos(column, {column->rect().width, column->anchoredPosition.y, 0}, kSlideSeconds)
            .SetEase(engine::Easing::OutCubic),
        posTween);
}

void LevelFolderPanel::Hide() {
    shown_ = false;
    if (engine::GameObject* backdrop = bgImage.Get())
        backdrop->SetActive(false);
    engine::ui::RectTransform* column = Column();
    // A column already switched off needs no slide; the backdrop has been hidden by then in any
    // case.
    if (!column || !column->gameObject()->activeSelf())
        return;
    const engine::Ref<engine::GameObject> object(column->gameObject());
    TweenExt::setTweenId(TweenExt::TweenPos(column, {0, column->anchoredPosition.y, 0}, kSlideSeconds)
                             .SetEase(engine::Easing::OutCubic)
                             .SetOnComplete([object, self = engine::Ref<LevelFolderPanel>(this)] {
                                 // The column may have been opened again during the slide, so it
                                 // is switched off only if the panel still exists and is still
                                 // meant to be hidden.
                                 const LevelFolderPanel* panel = self.Get();
                                 if (engine::GameObject* live = object.Get(); live && panel && !panel->shown_)
                                     live->SetActive(false);
                             }),
                         posTween);
}

// Puts the column into its hidden state without a slide. If Show ran before Start, the column is
// left open.
void LevelFolderPanel::Start() {
    if (shown_)
        return;
    posTween.Cancel();
    if (engine::GameObject* backdrop = bgImage.Get())
        backdrop->SetActive(false);
    if (engine::ui::RectTransform* column = Column()) {
        column->anchoredPosition.x = 0;
        column->gameObject()->SetActive(false);
    }
}

void LevelFolderPanel::Toggle() {
    if (shown_)
        Hide();
    else
        Show();
}

void LevelFolderPanel::SetOperationTextVisible(bool state) {
    if (engine::ui::Text* label = operationLabel.Get())
        label->gameObject()->SetActive(state);
}

// Returns true for a path that may be created or renamed. `notice` is written only on refusal,
// with the first reason found.
bool LevelFolderPanel::CheckTypedPath(const std::string& shortPath, std::string& notice) {
    std::string why;
    if (!LdDataHelper::IsSafeShortPath(shortPath, &why)) {
        notice = "Rename refused: " + engine::ShownName(shortPath);
        return false;
    }
    if (LdDataManager::IsShortPathInResFolder(shortPath)) {
        notice = engine::ShownName(shortPath) + " holds the shipped levels";
        return false;
    }
    // The column lists no folder inside another (it does not read what a folder holds), so a folder
    // made there, or a head made above folders, would leave a folder out of sight.
    for (size_t slash = shortPath.find('/'); slash != std::string::npos;
         slash = shortPath.find('/', slash + 1)) {
        // Tests each outer part in turn: for "A/B/C" first "A", then "A/B". The full path itself
        // is not tested, so an existing folder's own name can pass, which the rename needs for its
        // source.
        const std::string outer = shortPath.substr(0, slash);
        if (LdDataManager::IsFolderDataExist(LdDataManager::ShortToFullPath(outer))) {
            notice = engine::ShownName(shortPath) + " lies in the folder " + engine::ShownName(outer);
            return false;
        }
    }
    const std::string full = LdDataManager::ShortToFullPath(shortPath);
    std::vector<std::string> inner;
    LdDataHelper::GetOuterFolderPathsContainExtension(full, LdDataManager::ZFD, inner);
    // The search may list the folder itself, which is no inner folder; without this, a rename
    // would be refused because of its own source.
    std::erase(inner, full);
    if (!inner.empty()) {
        notice = engine::ShownName(shortPath) + " holds the folder " +
                 engine::ShownName(LdDataManager::FullToShortPath(inner.front()));
        return false;
    }
    return true;
}

void LevelFolderPanel::OnConfirmDialogSubmit(std::string key) {
    if (key != FOLDER_DELETE)
        return;
    LevelFolderListView* view = listView.Get();
    if (!view)
        return;
    // Read from the row selected now. The toggle and "New Folder" rows give an empty path, which
    // ends the deletion here.
    const std::string shortPath = view->GetSelectedShortPath();
    if (shortPath.empty())
        return;
    if (LdDataManager::IsShortPathInResFolder(shortPath)) {
        TextNotification::Show(engine::ShownName(shortPath) + " holds the shipped levels");
        return;
    }
    const std::string full = LdDataManager::ShortToFullPath(shortPath);
    std::error_code code;
    if (!std::filesystem::is_directory(full, code))
        return;
    // Decided before the deletion, while the opened folder's path is still the one the user saw.
    const bool opened = std::filesystem::path(full).lexically_normal() ==
                        std::filesystem::path(LdDataManager::ReadingFolderPath).lexically_normal();
    LdDataManager::DeleteFolder(full);
    // Only when the opened folder was deleted must another one be read; otherwise the listed
    // levels stay as they are and just the folder rows are rebuilt.
    if (opened) {
        LdDataManager::CheckDefaultLevelFolder();
        LdDataManager::ReadDefaultLevelFolder();
        engine::Dispatch(this, LDEvent::DiskDataLoaded);
    }
    engine::Dispatch(this, LDEvent::LevelFolderChanged);
}

void LevelFolderPanel::OnTextInputSubmit(std::string dialogKey, std::optional<std::string> oldText,
                                         std::string newText) {
    std::string notice;
    if (dialogKey == FOLDER_CREATE) {
        if (newText.empty())
            return;
        if (!CheckTypedPath(newText, notice)) {
            TextNotification::Show(notice);
            return;
        }
        LdDataManager::CreateAndReadFolder(newText);
    } else if (dialogKey == FOLDER_RENAME) {
        const std::string from = oldText.value_or("");
        // Both ends are checked, since a rename changes the source as well. The new name goes
        // first, so its notice is the one shown if both are refused.
        if (!CheckTypedPath(newText, notice) || !CheckTypedPath(from, notice)) {
            TextNotification::Show(notice);
            return;
        }
        if (!LdDataManager::MoveFolder(from, newText)) {
            TextNotification::Show("Rename failed: " + engine::ShownName(from));
            return;
        }
    } else {
        return;
    }
    // Reached only after a successful create or rename; each refusal or failure has returned
    // before, so no listener reloads for nothing.
    engine::Dispatch(this, LDEvent::DiskDataLoaded);
    engine::Dispatch(this, LDEvent::LevelFolderChanged);
}

void LevelFolderPanel::OnLevelFolderChanged() {
    if (LevelFolderListView* view = listView.Get()) {
        // Before the first opening there are no rows to rebuild, and TryInit will read the current
        // folders by itself.
        if (!view->isInit)
            return;
        view->RefreshEntries();
        view->UpdateSelection();
    }
}

const engine::ListenerTable& LevelFolderPanel::Listeners() const {
    using P = LevelFolderPanel;
    static const engine::ListenerTable table{
        engine::On<&P::OnConfirmDialogSubmit>("OnConfirmDialogSubmit", {LDEvent::ConfirmDialogSubmit}, 0),
        engine::On<&P::OnTextInputSubmit>("OnTextInputSubmit", {LDEvent::TextInputSubmit}, 0),
        engine::On<&P::OnLevelFolderChanged>("OnLevelFolderChanged", {LDEvent::LevelFolderChanged}, 0),
    };
    return table;
}
