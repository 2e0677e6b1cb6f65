/*
 * Turns the reading folder's level names into the browse grid and runs the menu, arrow keys and
 * filter on it. BuildList filters and sorts the names; BuildLevelNameList feeds it and stores the
 * outcome in levelCellDataList, whose positions are the indexes that cells, menu and navigation
 * pass around. UpdatePanelAsync then fills the grid, scrolls and selects over several frames.
 * Filter changes do not touch the list directly: they are saved and announced with DiskDataLoaded.
 * RecordEnterCell leaves a position behind that the next UpdatePanelAsync restores once.
 */
#include "Vesk.LD.Runtime/library/browse/LevelListPanel.h"

#include "Drumel.Common/GameLauncher.h"
#include "Vesk.LD.Runtime/editor/menu/LdActionMenuStyle.h"
#include "Vesk.LD.Runtime/editor/menu/LdGeneralActionMenu.h"
#include "Vesk.LD.Runtime/library/LdCollation.h"
#include "Vesk.LD.Runtime/library/LevelCreator.h"
#include "Vesk.LD.Runtime/library/browse/BrowsePointer.h"
#include "Vesk.LD.Runtime/library/browse/LevelCellData.h"
#include "Vesk.LD.Runtime/library/browse/LevelInfoCell.h"
#include "Vesk.LD.Runtime/library/browse/LevelListPanelSortNode.h"
#include "Vesk.LD.Runtime/model/LDEvent.h"
#include "Vesk.LD.Runtime/model/LdDataHelper.h"
#include "Vesk.LD.Runtime/model/LdDataManager.h"
#include "Vesk.LD.Runtime/model/LevelData.h"
#include "Vesk.LD.Runtime/model/LevelFolderData.h"
#include "Vesk.LD.Runtime/model/TextNotification.h"
#include "engine/async/Waits.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PlayTrace.h"
#include "engine/core/Transform.h"
#include "engine/events/EventBus.h"
#include "engine/input/Input.h"
#include "engine/save/AtomicFile.h"
#include "engine/save/SaveFile.h"
#include "engine/save/SaveReadError.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GridScroller.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <regex>
#include <set>

// ---- The list

LevelListPanel::BuiltList LevelListPanel::BuildList(const std::vector<std::string>& names,
                                                    FolderFilter* filter, const LevelSource& source) {
    BuiltList built;
    // With no filter given, a default one stands in, so the rest of the method needs no null
    // checks.
    const FolderFilter fresh;
    const FolderFilter& test = filter ? *filter : fresh;
    // Taken once up front: test refers to the caller's filter, and ClearTags further down changes
    // it.
    const bool hasTags = test.hasTags();
    std::set<std::string> seen;
    std::set<std::string> tags;
    std::vector<std::pair<std::string, int>> existing;
    // Walks backwards, so {a, b, c} yields c, b, a, each paired with its position in names. This
    // is the final order for None and ModifyDate and the order of ties in the other sorts. Of a
    // name listed twice the later position is kept: {a, b, a} gives a with 2, then b with 1.
    for (int i = static_cast<int>(names.size()) - 1; i >= 0; --i) {
        const std::string& name = names[static_cast<size_t>(i)];
        // The recursive listing may name a level twice; it shows once.
        if (seen.contains(name) || !source.exists(name))
            continue;
        seen.insert(name);
        existing.emplace_back(name, i);
        std::optional<std::vector<std::string>> levelTags;
        LevelData::GetTagsFromLevelName(name, levelTags);
        // Tags are gathered before the filter is applied, so the chips also offer tags whose
        // levels are hidden at the moment.
        if (levelTags)
            tags.insert(levelTags->begin(), levelTags->end());
        // With no tag chosen, NOT keeps only the levels that carry no tags at all, and the other
        // types let everything through. A level without a tag list counts as untagged.
        const bool passed =
            hasTags ? test.IsTagFilterPassed(levelTags)
                    : !(test.tagFilterType == TagFilterType::NOT && levelTags && !levelTags->empty());
        if (passed)
            built.levels.emplace_back(name, i);
    }
    built.tags.assign(tags.begin(), tags.end());
    // The set delivers the tags in byte order; a stable sort keeps that order for tags the
    // collation holds equal, so the chips do not change places between builds.
    std::stable_sort(built.tags.begin(), built.tags.end(),
                     [](const std::string& a, const std::string& b) { return LdCollation::Less(a, b); });
    // A tag choice that matches nothing, such as an OR on a tag whose last level is gone, is
    // dropped and all existing levels are shown. filterReset tells the caller to save the change.
    // ARE is exempt and may show an empty list.
    if (hasTags && built.levels.empty() && test.tagFilterType != TagFilterType::ARE) {
        if (filter)
            filter->ClearTags();
        built.filterReset = true;
        built.levels = existing;
    }
    switch (test.sortType) {
    case FolderFilterSortType::Name:
        std::stable_sort(built.levels.begin(), built.levels.end(),
                         [](const auto& a, const auto& b) { return LdCollation::Less(a.first, b.first); });
        break;
    case FolderFilterSortType::CreateDate: {
        // Each level is read once before sorting: a file changing mid-sort cannot break the order.
        std::vector<std::pair<int64_t, size_t>> stamps;
        stamps.reserve(built.levels.size());
        for (size_t at = 0; at < built.levels.size(); ++at) {
            const std::string& name = built.levels[at].first;
            // A level without a readable stamp counts as 0, so stamps of 50, none and 90 come out
            // as 90, 50, none.
            const std::optional<int64_t> stamp = source.timestamp ? source.timestamp(name) : std::nullopt;
            if (!stamp)
                engine::Log::Error("The level \"{}\" could not be read for its creation date; it sorts last",
                                   name);
            stamps.emplace_back(stamp.value_or(0), at);
        }
        // Newest first. Equal stamps keep the order of the backward walk.
        std::stable_sort(stamps.begin(), stamps.end(),
                         [](const auto& a, const auto& b) { return a.first > b.first; });
        std::vector<std::pair<std::string, int>> sorted;
        sorted.reserve(stamps.size());
        // Each position occurs in stamps exactly once, so no entry is moved from twice.
        for (const auto& stamp : stamps)
            sorted.push_back(std::move(built.levels[stamp.second]));
        built.levels = std::move(sorted);
        break;
    }
    // Nothing to sort: the backward walk has already set the order, which therefore rests on how
    // the caller ordered names.
    case FolderFilterSortType::None:
    case FolderFilterSortType::ModifyDate:
        break;
    }
    return built;
}

// Left and right wrap within the row, while up and down stop at the edge with a notice. With 10
// cells, 4 per row: right from 3 gives 0, down from 5 gives 9, up from 2 gives -1 and "On First
// Row". Left from 8 would wrap to 11, where there is no cell, so it gives -1 without a notice.
int LevelListPanel::NavigationTarget(int cellIndex, Direction direction, int count, int perRow,
                                     std::string* notice) {
    // Also keeps the remainder below from dividing by zero.
    if (perRow <= 0)
        return -1;
    const int column = cellIndex % perRow;
    int target = -1;
    switch (direction) {
    case Direction::RIGHT:
        target = column == perRow - 1 ? cellIndex + 1 - perRow : cellIndex + 1;
        break;
    case Direction::LEFT:
        target = column == 0 ? cellIndex + perRow - 1 : cellIndex - 1;
        break;
    case Direction::UP:
        target = cellIndex - perRow;
        if (target < 0) {
            target = -1;
            if (notice)
                *notice = "On First Row";
        }
        break;
    case Direction::DOWN:
        if (cellIndex < count - perRow) {
            target = cellIndex + perRow;
        } else if (notice) {
            *notice = "On Last Row";
        }
        break;
    default:
        break;
    }
    // Past the last cell of a partly filled row there is no cell: nothing is selected.
    return target >= 0 && target < count ? target : -1;
}

// "A<sprite=12>" becomes "A<color=#F5B342>#12</color>": the sprite's number stays readable as
// coloured text. The pattern is static, so it is compiled once and not for each title.
std::string LevelListPanel::ShownTitle(const std::string& displayTitle) {
    static const std::regex sprite("<sprite=(\\d+)>");
    return std::regex_replace(displayTitle, sprite, "<color=#F5B342>#$1</color>");
}

namespace {

// Of a folder of thousands only the timestamps are needed: a file laid out as the level writer lays
// it out gives it from its head, any other is read whole so that it is refused just as opening the
// level refuses it.
std::optional<int64_t> ReadTimestamp(const std::string& name) {
    // Only a name that passes this check is joined into a file path here; any other goes straight
    // to GetLevelData.
    if (LdDataHelper::IsSafeName(name)) {
        const std::string file = LdDataManager::GetLevelFilePath(LdDataManager::ReadingFolderPath, name);
        try {
            if (const auto bytes =
                    engine::save::ReadFileLimited(file, engine::save::SaveFile::kMaxFileSize, file))
                if (const std::optional<int32_t> stamp = LevelData::ReadTimestamp(*bytes))
                    return *stamp;
        } catch (const engine::save::SaveReadError&) {
            // The whole read below names the refusal.
        }
    }
    // Reached for an unsafe name, a file that gave no bytes, a head without a usable timestamp, or
    // a refused read. If this fails too, the empty result makes BuildList log the level and sort
    // it last.
    std::shared_ptr<LevelData> level = LdDataManager::GetLevelData(name);
    return level ? std::optional<int64_t>(level->timestamp) : std::nullopt;
}

} // namespace

void LevelListPanel::BuildLevelNameList() {
    const std::string shortPath = LdDataManager::FullToShortPath(LdDataManager::ReadingFolderPath);
    currentFilter = LdDataManager::GetFolderFilter(shortPath);
    // From here on currentFilter is set, which OnLevelFolderTagChanged depends on: it ignores
    // chips while there is no filter.
    if (!currentFilter)
        currentFilter = std::make_shared<FolderFilter>();
    const bool stored = LdDataManager::GetFolderFilter(shortPath) != nullptr;
    LevelSource source;
    source.exists = [](const std::string& name) { return LdDataManager::IsLevelDataExist(name); };
    source.timestamp = ReadTimestamp;
    BuiltList built = BuildList(LdDataManager::levelNameList, currentFilter.get(), source);
    // Disposed explicitly, because grid cells hold shared pointers to this data and clearing the
    // list alone need not free it.
    for (const auto& cell : levelCellDataList)
        cell->Dispose();
    levelCellDataList.clear();
    // index is the level's position in levelNameList. It differs from the cell's position in
    // levelCellDataList as soon as the list is filtered or sorted.
    for (const auto& [name, index] : built.levels)
        levelCellDataList.push_back(std::make_shared<LevelCellData>(name, index));
    unFilteredTags = std::move(built.tags);
    // Saved without a reload: the list just built already shows the reset filter, and a reload
    // event would only start another build.
    if (built.filterReset && (stored || currentFilter))
        SaveFilterChanges(false);
}

void LevelListPanel::SaveFilterChanges(bool shouldReload) {
    // Filters are stored under the folder's short path, so each folder keeps its own.
    LdDataManager::SetFolderFilter(LdDataManager::FullToShortPath(LdDataManager::ReadingFolderPath),
                                   currentFilter);
    if (shouldReload)
        engine::Dispatch(this, LDEvent::DiskDataLoaded);
}

void LevelListPanel::TraceList() const {
    // Leaves before any text is built, since the line names every level in the list.
    if (!engine::PlayTrace::IsOpen())
        return;
    const FolderFilter shown = currentFilter ? *currentFilter : FolderFilter{};
    std::string text =
        engine::PlayTrace::Quote(LdDataManager::FullToShortPath(LdDataManager::ReadingFolderPath));
    // The line gives the folder, the number of cells, the sort and tag modes, the chosen tags and,
    // after a colon, the levels in shown order. The mask holds both table indexes within 0 to 3.
    text +=
        fmt::format(" {} {} {}", levelCellDataList.size(), SORT_NAMES[static_cast<int>(shown.sortType) & 3],
                    LevelListPanelSortNode::TAG_OPERATE_STR[static_cast<int>(shown.tagFilterType) & 3]);
    if (shown.tags)
        for (const std::string& tag : *shown.tags)
            text += ' ' + engine::PlayTrace::Quote(tag);
    text += " :";
    for (const auto& cell : levelCellDataList)
        text += ' ' + engine::PlayTrace::Quote(cell->levelName);
    engine::PlayTrace::Write("library", "list " + text);
}

// The work is spread over frames, and the order is needed: the list and the cleared grid first,
// then the new cells, then the scroll position, then the selection. Each wait carries
// destroyToken, tying it to the panel's lifetime.
engine::Task<> LevelListPanel::UpdatePanelAsync(bool keepScrolling) {
    engine::ui::ScrollRect* scroll = scrollRect.Get();
    if (keepScrolling) {
        // Borrows the restore path of RecordEnterCell: the present scroll position is kept and
        // cell 0 is selected. The position has to be read before the grid is cleared below.
        shouldRecoverCellSelection = true;
        lastEnterCellIndex = 0;
        lastScrollVericalpos = scroll ? scroll->verticalNormalizedPosition() : 1;
    }
    BuildLevelNameList();
    if (LevelListPanelSortNode* node = sortNode.Get())
        node->UpdateDisplay(currentFilter, unFilteredTags);
    // Cleared before the first wait, because the old cells carry indexes into a list that has just
    // been replaced.
    if (engine::ui::GridScroller* grid = gridScroller.Get())
        grid->Clear();
    // The map designer opens from carts only.
    if (engine::GameObject* map = mapEditButton.Get())
        map->SetActive(LdDataManager::openedFolder && LdDataManager::openedFolder->isCart);
    TraceList();
    // No cell has the index -2, so the first selection after a rebuild is traced even if it is the
    // same index as before.
    tracedSelection_ = -2;
    co_await engine::DelayFrame(1, destroyToken());
    if (engine::ui::Text* title = folderTitle.Get())
        title->text = LdDataManager::FullToShortPath(LdDataManager::ReadingFolderPath);
    if (engine::ui::GridScroller* grid = gridScroller.Get()) {
        // The callback holds a Ref and looks the panel up for each cell instead of keeping a raw
        // pointer; InitCell accepts null.
        const engine::Ref<LevelListPanel> self(this);
        grid->Generate(static_cast<int>(levelCellDataList.size()), [self](engine::GameObject& cell) {
            if (auto* info = cell.GetComponent<LevelInfoCell>())
                info->InitCell(self.Get());
        });
    }
    co_await engine::DelayFrame(1, destroyToken());
    // Set a frame after the cells are generated, when the content has a height to scroll. Without
    // a position to restore the view goes to 1, the top.
    if (engine::ui::ScrollRect* view = scrollRect.Get())
        view->SetVerticalNormalizedPosition(shouldRecoverCellSelection ? lastScrollVericalpos : 1);
    co_await engine::DelayFrame(1, destroyToken());
    SelectCell(shouldRecoverCellSelection ? lastEnterCellIndex : 0);
    // The restore holds for one build; the next one starts at the top unless RecordEnterCell or
    // keepScrolling asks again.
    shouldRecoverCellSelection = false;
}

std::shared_ptr<LevelCellData> LevelListPanel::GetCellData(int index) const {
    // Callers rely on null for any index outside the list, including the -1 that stands for no
    // selection.
    if (index < 0 || index >= static_cast<int>(levelCellDataList.size()))
        return nullptr;
    return levelCellDataList[static_cast<size_t>(index)];
}

void LevelListPanel::SelectCell(int newIndex) {
    engine::ui::GridScroller* grid = gridScroller.Get();
    engine::GameObject* cell = grid ? grid->CellAt(newIndex) : nullptr;
    if (!cell)
        return;
    // The selection goes through the event system, and the cell's OnSelect then reports back to
    // OnCellSelected. When the grid has no cell at the index, the current selection stays.
    engine::ui::EventSystem::Get().SetSelectedGameObject(cell);
}

void LevelListPanel::OnCellSelected(int index) {
    // Selecting the same cell again writes no second trace line.
    if (index == tracedSelection_)
        return;
    tracedSelection_ = index;
    engine::PlayTrace::Write("library", fmt::format("select {}", index));
}

// Called by a cell just before its level is opened or played; UpdatePanelAsync uses the saved
// index and position when the list is next built.
void LevelListPanel::RecordEnterCell(int index) {
    shouldRecoverCellSelection = true;
    lastEnterCellIndex = index;
    if (engine::ui::ScrollRect* scroll = scrollRect.Get())
        lastScrollVericalpos = scroll->verticalNormalizedPosition();
}

void LevelListPanel::PlayLevelByIndex(int cellIndex) {
    std::shared_ptr<LevelCellData> cell = GetCellData(cellIndex);
    if (!cell)
        return;
    const bool cart = LdDataManager::openedFolder && LdDataManager::openedFolder->isCart;
    // A cart sorted by name is played as a sequence: the shown levels go out in their shown order,
    // and cellIndex is the starting place in exactly that list. In every other case only the one
    // level is played.
    if (cart && currentFilter && currentFilter->sortType == FolderFilterSortType::Name) {
        std::vector<std::string> names;
        for (const auto& data : levelCellDataList)
            names.push_back(data->levelName);
        engine::Dispatch(this, LDEvent::CartPlayWithFilter, names, cellIndex);
        return;
    }
    engine::Dispatch(this, LDEvent::PlayLevelFromCell, cell->levelName);
}

void LevelListPanel::CellNavigate(int cellIndex, Direction direction) {
    engine::ui::GridScroller* grid = gridScroller.Get();
    if (!grid)
        return;
    std::string notice;
    const int target = NavigationTarget(cellIndex, direction, static_cast<int>(levelCellDataList.size()),
                                        grid->cellsPerRow, &notice);
    // Shown before the target is checked, since an edge gives a notice together with -1.
    if (!notice.empty())
        TextNotification::Show(notice);
    if (target < 0)
        return;
    // The target may lie outside the view, so it is brought on screen first and selected a frame
    // later. Selecting at once could find no cell there, and SelectCell would then silently do
    // nothing.
    grid->JumpTo(target, engine::ui::GridScroller::JumpMode::OnScreen);
    NavigateLater(target).Forget();
}

engine::Task<> LevelListPanel::NavigateLater(int target) {
    co_await engine::DelayFrame(1, destroyToken());
    SelectCell(target);
}

// ---- The cell menu

void LevelListPanel::ShowLevelCellMenu(int cellIndex) {
    std::shared_ptr<LevelCellData> cell = GetCellData(cellIndex);
    LdGeneralActionMenu* menu = actionMenu.Get();
    if (!cell || !menu)
        return;
    // Remembered for the click, which reports only the menu entry and not the cell.
    selectedIndex = cellIndex;
    // Style and click action are set on each opening, so the menu answers to this panel whatever
    // it showed before.
    menu->SetStyle(cellMenuStyle);
    const engine::Ref<LevelListPanel> self(this);
    menu->SetClickAction([self](int index) {
        if (LevelListPanel* panel = self.Get())
            panel->OnLevelCellClicked(index);
    });
    menu->Show(BrowsePointer::MenuPoint());
    // Names the level for what follows: the share, delete and clone events carry no level name of
    // their own.
    engine::Dispatch(this, LDEvent::LevelSelected, cell->levelName);
}

void LevelListPanel::OnLevelCellClicked(int index) {
    // The index counts menu entries, not cells. The entry's key decides the action, so entries can
    // be reordered in the style without touching this method.
    if (!cellMenuStyle || index < 0 || index >= static_cast<int>(cellMenuStyle->entries.size()))
        return;
    const std::string& key = cellMenuStyle->entries[static_cast<size_t>(index)].key;
    // Null once the menu was hidden or the list has become shorter; rename and merge, which need
    // the name, are then not sent.
    std::shared_ptr<LevelCellData> cell = GetCellData(selectedIndex);
    if (key == MENU_KEY_SHARE)
        engine::Dispatch(this, LDEvent::LevelShare);
    else if (key == MENU_KEY_DELETE)
        engine::Dispatch(this, LDEvent::LevelDelete);
    else if (key == MENU_KEY_CLONE)
        engine::Dispatch(this, LDEvent::LevelClone);
    else if (key == MENU_KEY_RENAME && cell)
        engine::Dispatch(this, LDEvent::LevelRename, cell->levelName);
    else if (key == MENU_KEY_MERGE && cell)
        engine::Dispatch(this, LDEvent::LevelMerge, cell->levelName);
}

void LevelListPanel::HideLevelCellMenu() {
    if (LdGeneralActionMenu* menu = actionMenu.Get())
        menu->Hide();
    // With -1, GetCellData finds no level, so a late click cannot act on the earlier cell.
    selectedIndex = -1;
}

// ---- Drag feedback, filter and sort

void LevelListPanel::OnDragLevelCellBegin() {
    // The grid must not scroll along while a cell is carried. The chips grow to three times their
    // size, which makes them easier to drop on.
    if (engine::ui::ScrollRect* scroll = scrollRect.Get())
        scroll->SetEnabled(false);
    if (engine::Transform* chips = chipRow_.Get())
        chips->SetLocalScale({3, 3, 1});
}

void LevelListPanel::OnDragLevelCellEnd() {
    // Undoes both changes of the begin handler. LevelInfoCell sends this event at the end of every
    // pick-up, whether or not something was hit.
    if (engine::ui::ScrollRect* scroll = scrollRect.Get())
        scroll->SetEnabled(true);
    if (engine::Transform* chips = chipRow_.Get())
        chips->SetLocalScale({1, 1, 1});
}

void LevelListPanel::LoopTagFilterSort() {
    if (!currentFilter)
        currentFilter = std::make_shared<FolderFilter>();
    // The cycle runs ARE, OR, NOT and back to ARE. NONE is only a starting point and is not
    // returned to.
    switch (currentFilter->tagFilterType) {
    case TagFilterType::NONE:
        currentFilter->tagFilterType = TagFilterType::ARE;
        break;
    case TagFilterType::ARE:
        currentFilter->tagFilterType = TagFilterType::OR;
        break;
    case TagFilterType::OR:
        currentFilter->tagFilterType = TagFilterType::NOT;
        break;
    case TagFilterType::NOT:
        currentFilter->tagFilterType = TagFilterType::ARE;
        break;
    }
    SaveFilterChanges(true);
}

void LevelListPanel::LoopFolderFilterSort() {
    if (!currentFilter)
        currentFilter = std::make_shared<FolderFilter>();
    // Switches between ModifyDate and Name. A filter on None or CreateDate keeps its type, but is
    // still saved and the list reloaded.
    if (currentFilter->sortType == FolderFilterSortType::ModifyDate)
        currentFilter->sortType = FolderFilterSortType::Name;
    else if (currentFilter->sortType == FolderFilterSortType::Name)
        currentFilter->sortType = FolderFilterSortType::ModifyDate;
    SaveFilterChanges(true);
}

void LevelListPanel::OnLevelFolderTagChanged(std::string tagText, bool isSelected) {
    // There is a filter once a list was built or a sort or tag mode was switched; before that a
    // chip has nothing to change.
    if (!currentFilter)
        return;
    if (isSelected)
        currentFilter->AddTag(tagText);
    else
        currentFilter->RemoveTag(tagText);
    SaveFilterChanges(true);
}

// ---- Buttons

void LevelListPanel::CreateNewLevel() {
    if (GameLauncher::InLoadingState)
        return;
    engine::Dispatch(this, LDEvent::CreateLevel);
}

void LevelListPanel::GotoMainMenu() {
    if (GameLauncher::InLoadingState)
        return;
    GameLauncher::LoadMainMenu();
}

void LevelListPanel::OpenPersistantPath() {
    if (LevelCreator* library = creator.Get())
        library->OpenPersistantPath();
}

void LevelListPanel::ImportLevels() {
    if (LevelCreator* library = creator.Get())
        library->ImportFromFolder();
}

void LevelListPanel::Update() {
    if (GameLauncher::InLoadingState)
        return;
    // The hit may be a label or image inside a cell, so its parents are searched. Cells of another
    // panel and a cell being dragged do not open the menu.
    if (engine::GameObject* hit = BrowsePointer::RightClickHit())
        if (LevelInfoCell* cell = BrowsePointer::InParents<LevelInfoCell>(hit);
            cell && cell->listPanel.Get() == this && !cell->isDragging)
            ShowLevelCellMenu(cell->CellIndex());
}

void LevelListPanel::Awake() {
    // References that are already set take precedence; the search only fills gaps.
    if (!creator)
        creator = engine::GameObject::FindObjectOfType<LevelCreator>(true);
    if (!actionMenu)
        actionMenu = engine::GameObject::FindObjectOfType<LdGeneralActionMenu>(true);
    // Without a sort node chipRow_ stays unset, and the drag handlers leave the chips alone.
    if (LevelListPanelSortNode* node = sortNode.Get())
        chipRow_ = node->tagParent;
}

void LevelListPanel::OnDestroy() {
    // As in a rebuild, the data is disposed here because cells may still share it.
    for (const auto& cell : levelCellDataList)
        cell->Dispose();
    levelCellDataList.clear();
}

const engine::ListenerTable& LevelListPanel::Listeners() const {
    using P = LevelListPanel;
    // Static, so all panels share one table built on first use. The drag events are sent with the
    // cell as argument, but these handlers take none because they act on the whole panel; only the
    // tag change uses its arguments.
    static const engine::ListenerTable table{
        engine::On<&P::OnDragLevelCellBegin>("OnDragLevelCellBegin", {LDEvent::DragLevelCellBegin}, 0),
        engine::On<&P::OnDragLevelCellEnd>("OnDragLevelCellEnd", {LDEvent::DragLevelCellEnd}, 0),
        engine::On<&P::LoopTagFilterSort>("LoopTagFilterSort", {LDEvent::LevelFolderTagFilterChanged}, 0),
        engine::On<&P::LoopFolderFilterSort>("LoopFolderFilterSort", {LDEvent::LevelFolderSortTypeChanged},
                                             0),
        engine::On<&P::OnLevelFolderTagChanged>("OnLevelFolderTagChanged", {LDEvent::LevelFolderTagChanged},
                                                0),
    };
    return table;
}
