/*
 * Turns the folder paths from the data manager into the rows of a column and carries out what is
 * done to them. BuildRows sorts and labels the folders, RefreshEntries deals them out to row
 * objects, and FolderIndexOfRow maps a row back to a path for clicks, menu and drops. The toggle
 * and "New Folder" rows have no path, so row numbers and folder indexes differ and must go through
 * that mapping. `selectedIndex` remembers the clicked row for dialogs, whose answers
 * LevelFolderPanel handles. UpdateSelection has to follow a rebuild, since reused rows keep their
 * old colour.
 */
#include "Vesk.LD.Runtime/library/browse/LevelFolderListView.h"

#include "Drumel.Common/GameLauncher.h"
#include "Vesk.LD.Runtime/editor/menu/LdActionMenuStyle.h"
#include "Vesk.LD.Runtime/editor/menu/LdGeneralActionMenu.h"
#include "Vesk.LD.Runtime/editor/ui/LdDialogManager.h"
#include "Vesk.LD.Runtime/library/browse/BrowsePointer.h"
#include "Vesk.LD.Runtime/library/browse/LevelCellData.h"
#include "Vesk.LD.Runtime/library/browse/LevelFolderListEntry.h"
#include "Vesk.LD.Runtime/library/browse/LevelFolderPanel.h"
#include "Vesk.LD.Runtime/library/browse/LevelInfoCell.h"
#include "Vesk.LD.Runtime/model/LDEvent.h"
#include "Vesk.LD.Runtime/model/LdDataHelper.h"
#include "Vesk.LD.Runtime/model/LdDataManager.h"
#include "Vesk.LD.Runtime/model/LevelData.h"
#include "Vesk.LD.Runtime/model/TextNotification.h"
#include "engine/core/PlayTrace.h"
#include "engine/events/EventBus.h"
#include "engine/text/ShownName.h"
#include "engine/ui/EventSystem.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <numeric>
#include <regex>

namespace {

// "a/b/c" gives "a/b/"; a path without a slash gives an empty parent.
std::string ParentWithSlash(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string LastSegment(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool Contains(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

} // namespace

// Both path lists must have the same length and order, since one index reads both. The result
// keeps `pathes` and `labels` parallel in the same way.
LevelFolderListView::Rows LevelFolderListView::BuildRows(const std::vector<std::string>& fullPaths,
                                                         const std::vector<std::string>& shortPaths,
                                                         bool expanded) {
    Rows rows;
    const size_t count = fullPaths.size();
    int ordinary = 0;
    for (const std::string& shortPath : shortPaths)
        ordinary += Contains(shortPath, ARCHIVE_PATH) ? 0 : 1;
    // The toggle takes the row number equal to the count of ordinary folders. With three ordinary
    // and two archive folders it is row 3, and "New Folder" is row 4 when collapsed or row 6 when
    // expanded.
    rows.archiveToggleEntryIdx = ordinary;
    // The toggle needs both kinds of folder. If all are archive folders, they are listed directly,
    // without a toggle to hide them.
    rows.haveArchiveFolders = ordinary > 0 && ordinary < static_cast<int>(count);
    // The keys are summed in single precision on purpose: at these sizes a folder's digits only
    // break ties between groups of equal weight when they are large.
    std::vector<float> keys(count);
    float group = 0;
    std::string previousParent;
    for (size_t i = 0; i < count; ++i) {
        // The group number rises whenever the parent differs from that of the previous path, so
        // neighbours with one parent share a group, and a parent that comes back later gets a new
        // one.
        const std::string parent = ParentWithSlash(fullPaths[i]);
        if (parent != previousParent)
            group += 1;
        previousParent = parent;
        const std::string& shortPath = shortPaths[i];
        // The first match wins, so "Archive/Main/x" weighs as an archive folder. The text may
        // stand anywhere in the short path.
        const float weight = Contains(shortPath, ARCHIVE_PATH)         ? 3e10f
                             : Contains(shortPath, MAIN_FOLDER_PATH)   ? 2e10f
                             : Contains(shortPath, FILTER_FOLDER_PATH) ? 1e10f
                                                                       : 0.0f;
        // All digits of the last segment are joined into one number, so "v2 part10" gives 210. A
        // number too large for 32 bits counts as 0, as does a name without digits.
        std::string digits;
        for (char c : LastSegment(fullPaths[i]))
            if (c >= '0' && c <= '9')
                digits += c;
        int32_t number = 0;
        if (!digits.empty()) {
            const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
            if (error != std::errc() || end != digits.data() + digits.size())
                number = 0;
        }
        // In group 1 with no weight, floats near 1e9 lie 64 apart: the number 12 is rounded away
        // and leaves the key at 1e9, while 100 becomes 128.
        keys[i] = group * 1e9f + weight + static_cast<float>(number);
    }
    std::vector<size_t> order(count);
    std::iota(order.begin(), order.end(), 0);
    // Equal keys are common because of the rounding, and the stable sort keeps such folders in the
    // order they were given.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return keys[a] < keys[b]; });
    for (size_t at : order) {
        const bool archive = Contains(shortPaths[at], ARCHIVE_PATH);
        if (!expanded && rows.haveArchiveFolders && archive)
            continue;
        rows.pathes.push_back(fullPaths[at]);
        std::string label = LevelData::GetDisplayLevelName(shortPaths[at]);
        // The prefix is dropped only where the toggle row already says "Archive"; just its first
        // occurrence is removed. The path itself stays whole.
        if (archive && rows.haveArchiveFolders)
            if (const size_t found = label.find(ARCHIVE_PATH); found != std::string::npos)
                label.erase(found, std::string(ARCHIVE_PATH).size());
        rows.labels.push_back(label);
    }
    return rows;
}

// The three known icons are replaced only at the very start of the label, so "<sprite=34> New
// Folder" becomes "+ New Folder". Any other sprite tag, wherever it stands, becomes its number in
// colour: "<sprite=12>" shows as "#12".
std::string LevelFolderListView::ShownLabel(const std::string& label) {
    std::string shown = label;
    const auto replace = [&](const std::string& from, const char* to) {
        if (shown.rfind(from, 0) == 0)
            shown = to + shown.substr(from.size());
    };
    replace("<sprite=579>", "\u25BC");
    replace("<sprite=584>", "\u25B6");
    replace("<sprite=34>", "+");
    static const std::regex sprite("<sprite=(\\d+)>");
    return std::regex_replace(shown, sprite, "<color=#F5B342>#$1</color>");
}

// With the toggle at row 3, row 2 is folder 2, row 3 is none and row 4 is folder 3. A result other
// than -1 is a valid index into `pathes`, so callers need only test for a negative value.
int LevelFolderListView::FolderIndexOfRow(int row) const {
    // The last row is "New Folder", which also rules out everything before the first build, when
    // the row count is 0.
    if (row < 0 || row >= rowCount_ - 1)
        return -1;
    if (haveArchiveFolders && row == archiveToggleEntryIdx)
        return -1;
    const int folder = haveArchiveFolders && row > archiveToggleEntryIdx ? row - 1 : row;
    return folder < static_cast<int>(pathes.size()) ? folder : -1;
}

// The inverse for folders: with the toggle at row 3, folder 3 is row 4. There is no range check
// here, so the caller tests the row against `entries`.
int LevelFolderListView::RowOfFolderIndex(int folder) const {
    return haveArchiveFolders && folder >= archiveToggleEntryIdx ? folder + 1 : folder;
}

// Builds the rows at the first opening only. Later changes arrive through RefreshEntries, which
// the panel calls only once `isInit` is set.
void LevelFolderListView::TryInit() {
    if (isInit)
        return;
    isInit = true;
    RefreshEntries();
    UpdateSelection();
}

// Rereads the folder list and fits the existing row objects to it: surplus rows are destroyed from
// the end, lacking ones are built, and the remaining ones are relabelled in place.
void LevelFolderListView::RefreshEntries() {
    const std::vector<std::string> fullPaths = LdDataManager::GetLevelFolderPaths();
    std::vector<std::string> shortPaths;
    for (const std::string& path : fullPaths)
        shortPaths.push_back(LdDataManager::FullToShortPath(path));
    const bool expanded = LdDataManager::IsArchiveFolderExpand;
    Rows rows = BuildRows(fullPaths, shortPaths, expanded);
    pathes = std::move(rows.pathes);
    haveArchiveFolders = rows.haveArchiveFolders;
    archiveToggleEntryIdx = rows.archiveToggleEntryIdx;
    // The folders, the toggle row when there are both kinds, and "New Folder".
    rowCount_ = static_cast<int>(pathes.size()) + 1 + (haveArchiveFolders ? 1 : 0);
    engine::Transform* parent = entriesParent.Get();
    while (static_cast<int>(entries.size()) > rowCount_) {
        if (LevelFolderListEntry* entry = entries.back().Get()) {
            entry->gameObject()->SetActive(false);
            engine::Destroy(entry->gameObject());
        }
        entries.pop_back();
    }
    // Without a builder or a parent no rows are added, so `entries` can be shorter than
    // `rowCount_`. Loops over the rows therefore go by `entries`.
    while (static_cast<int>(entries.size()) < rowCount_ && buildRow && parent) {
        LevelFolderListEntry* entry = buildRow(parent, static_cast<int>(entries.size()));
        entry->Init(this, static_cast<int>(entries.size()));
        entries.emplace_back(entry);
    }
    std::string trace;
    // Counts folders, not rows: the toggle row takes no label, so with the toggle at row 3, row 4
    // shows label 3.
    size_t label = 0;
    for (int row = 0; row < static_cast<int>(entries.size()); ++row) {
        LevelFolderListEntry* entry = entries[static_cast<size_t>(row)].Get();
        if (!entry)
            continue;
        entry->Init(this, row);
        if (row == static_cast<int>(entries.size()) - 1) {
            entry->SetOriginText({});
            entry->SetText(NEW_FOLDER);
        } else if (haveArchiveFolders && row == archiveToggleEntryIdx) {
            entry->SetOriginText({});
            entry->SetText(expanded ? ARCHIVE_TOGGLE_ON : ARCHIVE_TOGGLE_OFF);
        } else if (label < pathes.size()) {
            entry->SetOriginText(LdDataManager::FullToShortPath(pathes[label]));
            entry->SetText(rows.labels[label]);
            ++label;
        }
        trace += ' ' + engine::PlayTrace::Quote(entry->plainText());
    }
    engine::PlayTrace::Write("library", "folders" + trace);
}

// The toggle and "New Folder" rows are never marked, and in carts mode no row is. The paths are
// compared as plain text, so the opened folder must be spelled as it was listed.
void LevelFolderListView::UpdateSelection() {
    for (int row = 0; row < static_cast<int>(entries.size()); ++row) {
        LevelFolderListEntry* entry = entries[static_cast<size_t>(row)].Get();
        if (!entry)
            continue;
        const int folder = FolderIndexOfRow(row);
        entry->SetSelection(folder >= 0 && !LdDataManager::InCartsMode &&
                            pathes[static_cast<size_t>(folder)] == LdDataManager::ReadingFolderPath);
    }
}

// Moves the event system's selection to the opened folder's row. If that folder is hidden behind
// the collapsed toggle, no path matches and the selection stays where it was.
void LevelFolderListView::UpdateEventSelect() {
    for (size_t folder = 0; folder < pathes.size(); ++folder) {
        if (pathes[folder] != LdDataManager::ReadingFolderPath)
            continue;
        const int row = RowOfFolderIndex(static_cast<int>(folder));
        if (row >= 0 && row < static_cast<int>(entries.size()))
            if (LevelFolderListEntry* entry = entries[static_cast<size_t>(row)].Get())
                engine::ui::EventSystem::Get().SetSelectedGameObject(entry->gameObject());
        return;
    }
}

void LevelFolderListView::OnClick(int index, bool rightButton) {
    if (GameLauncher::InLoadingState || index < 0 || index >= static_cast<int>(entries.size()))
        return;
    // Set before the cases split, for right clicks too: the folder menu and the delete dialog act
    // later and find their folder through this row.
    selectedIndex = index;
    if (index == static_cast<int>(entries.size()) - 1) {
        if (rightButton)
            return;
        if (LevelFolderPanel* panel = folderPanel.Get())
            panel->Hide();
        // Only asks for the name; the folder is made when LevelFolderPanel receives the submitted
        // text.
        LdDialogManager::Show(this, LevelFolderPanel::FOLDER_CREATE);
        return;
    }
    if (haveArchiveFolders && index == archiveToggleEntryIdx) {
        if (rightButton)
            return;
        LdDataManager::IsArchiveFolderExpand = !LdDataManager::IsArchiveFolderExpand;
        // Expanding or collapsing changes which folder a row stands for, so the rows are rebuilt
        // before the selection is marked again.
        RefreshEntries();
        UpdateSelection();
        return;
    }
    if (!rightButton) {
        OnSelectFolderEntry(index);
        return;
    }
    LdGeneralActionMenu* menu = actionMenu.Get();
    if (!menu)
        return;
    menu->SetStyle(folderMenuStyle);
    // The menu action can run after this view is gone, so it holds a reference that is looked up
    // at the click and does nothing if empty.
    const engine::Ref<LevelFolderListView> self(this);
    menu->SetClickAction([self](int entry) {
        if (LevelFolderListView* view = self.Get())
            view->OnFolderMenuClicked(entry);
    });
    menu->Show(BrowsePointer::MenuPoint());
}

void LevelFolderListView::OnSelectFolderEntry(int index) {
    const int folder = FolderIndexOfRow(index);
    if (folder < 0)
        return;
    // A copy, so that a listener rebuilding `pathes` during the dispatch cannot leave the path
    // dangling.
    const std::string path = pathes[static_cast<size_t>(folder)];
    // Marks the clicked row at once, by its number; UpdateSelection goes by the opened folder
    // instead, which at this point may still be the previous one.
    for (int row = 0; row < static_cast<int>(entries.size()); ++row)
        if (LevelFolderListEntry* entry = entries[static_cast<size_t>(row)].Get())
            entry->SetSelection(row == index);
    if (LevelFolderPanel* panel = folderPanel.Get())
        panel->Hide();
    engine::Dispatch(this, LDEvent::LevelFolderSelect, path);
}

std::string LevelFolderListView::GetSelectedShortPath() const {
    const int folder = FolderIndexOfRow(selectedIndex);
    return folder < 0 ? std::string() : LdDataManager::FullToShortPath(pathes[static_cast<size_t>(folder)]);
}

// The index counts the entries of the menu style, and the action is chosen by the entry's key, so
// reordering the menu does not change what an entry does.
void LevelFolderListView::OnFolderMenuClicked(int index) {
    if (!folderMenuStyle || index < 0 || index >= static_cast<int>(folderMenuStyle->entries.size()))
        return;
    const std::string& key = folderMenuStyle->entries[static_cast<size_t>(index)].key;
    const int folder = FolderIndexOfRow(selectedIndex);
    if (folder < 0)
        return;
    const std::string path = pathes[static_cast<size_t>(folder)];
    const auto hide = [&] {
        if (LdGeneralActionMenu* menu = actionMenu.Get())
            menu->Hide();
    };
    if (key == MENU_KEY_DELETE) {
        // Nothing is deleted yet. The panel deletes after confirmation, reading the selected row
        // again at that time.
        LdDialogManager::Show(this, LevelFolderPanel::FOLDER_DELETE);
        hide();
    } else if (key == MENU_KEY_RENAME) {
        // The current short path goes along with the dialog. The panel's submit handler renames
        // from its old text, not from the selected row.
        LdDialogManager::Show(this, LevelFolderPanel::FOLDER_RENAME, LdDataManager::FullToShortPath(path));
        hide();
    } else if (key == MENU_KEY_CART) {
        LdDataManager::ToggleFolderIsCart(path);
        hide();
        // The data is refreshed before the event goes out, so that listeners read the state after
        // the toggle.
        LdDataManager::RefreshData();
        engine::Dispatch(this, LDEvent::DiskDataLoaded);
    } else if (key == MENU_KEY_SHOW_FOLDER) {
        LdDataHelper::OpenInFileBrowser(path);
        hide();
    }
}

void LevelFolderListView::OnDropLevelCell(engine::Object* cellObject, engine::Object* targetEntry) {
    auto* entry = dynamic_cast<LevelFolderListEntry*>(targetEntry);
    auto* cell = dynamic_cast<LevelInfoCell*>(cellObject);
    // The event is not addressed to one view, so a drop on a row belonging to another view is
    // ignored here.
    if (!entry || !cell || !cell->levelCellData || entry->listView.Get() != this)
        return;
    const int folder = FolderIndexOfRow(entry->index);
    if (folder < 0)
        return;
    const std::string target = pathes[static_cast<size_t>(folder)];
    const std::string name = cell->levelCellData->levelName;
    const std::string source = LdDataManager::GetLevelFolderPath(name);
    const std::string targetShort = LdDataManager::FullToShortPath(target);
    // Checked before the copy and move branches, so neither can write into a folder of shipped
    // levels.
    if (LdDataManager::IsShortPathInResFolder(targetShort)) {
        TextNotification::Show(fmt::format("{0} holds the shipped levels", engine::ShownName(targetShort)));
        return;
    }
    if (LevelInfoCell::LeftShiftKey()) {
        // A copy onto a name the folder holds takes the next free copy name, never merging two levels.
        const std::string free = LdDataHelper::FreeFolderName(target, name);
        if (LdDataHelper::RenameAndCopyFolderTo(source, free, target).empty())
            return;
        TextNotification::Show(fmt::format("Copy {0} to {1}", free, targetShort));
        return;
    }
    std::error_code code;
    // Compared in normal form, as text: "D/Main/../Set" equals "D/Set". A level dropped on its own
    // folder skips both the name check and the move, as it would otherwise be found to clash with
    // itself.
    const bool same = std::filesystem::path(target).lexically_normal() ==
                      std::filesystem::path(LdDataManager::ReadingFolderPath).lexically_normal();
    // The error code keeps a failing lookup from throwing; such a lookup counts as "does not
    // exist".
    if (!same && std::filesystem::exists(std::filesystem::path(target) / name, code)) {
        TextNotification::Show(fmt::format("{0} exists in {1}", engine::ShownName(name), targetShort));
        return;
    }
    if (!same && !LdDataHelper::MoveFolderTo(source, target))
        return;
    TextNotification::Show(fmt::format("Move {0} to {1}", name, targetShort));
}

// Rows report pointer clicks as left clicks, so right clicks are polled here: the object hit is
// traced up to its row, and only a row of this view reacts.
void LevelFolderListView::Update() {
    if (GameLauncher::InLoadingState)
        return;
    if (engine::GameObject* hit = BrowsePointer::RightClickHit())
        if (LevelFolderListEntry* entry = BrowsePointer::InParents<LevelFolderListEntry>(hit);
            entry && entry->listView.Get() == this)
            OnClick(entry->index, true);
}

const engine::ListenerTable& LevelFolderListView::Listeners() const {
    static const engine::ListenerTable table{
        engine::On<&LevelFolderListView::OnDropLevelCell>("OnDropLevelCell", {LDEvent::DropLevelCellToFolder},
                                                          0),
    };
    return table;
}
