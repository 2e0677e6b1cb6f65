#pragma once
// The browse screen's main panel: the levels of the opened folder as a grid of cells, with the tag
// filter and sort order kept per folder, the cell menu (Share, Delete, Clone, Rename, Merge), grid
// navigation by keys, and the screen's buttons. Only the cells in view exist; each refresh rebuilds
// the list from the folder and writes it to the trace ("library list").

#include "Drumel.Common/Direction.h"
#include "Vesk.LD.Runtime/model/FolderFilter.h"

#include "engine/async/Task.h"
#include "engine/core/Object.h"
#include "engine/events/EventListener.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Transform;
} // namespace engine
namespace engine::ui {
class GridScroller;
class ScrollRect;
class Text;
} // namespace engine::ui
class LdGeneralActionMenu;
class LevelCellData;
class LevelCreator;
class LevelListPanelSortNode;
struct LdActionMenuStyle;

class LevelListPanel : public engine::EventListener {
public:
    static constexpr const char* MENU_KEY_SHARE = "Share";
    static constexpr const char* MENU_KEY_CLONE = "Clone";
    static constexpr const char* MENU_KEY_DELETE = "Delete";
    static constexpr const char* MENU_KEY_RENAME = "Rename";
    static constexpr const char* MENU_KEY_MERGE = "Merge";
    static constexpr const char* SORT_NAMES[] = {"None", "Name", "CreateDate", "ModifyDate"};

    engine::Ref<engine::ui::Text> folderTitle;
    engine::Ref<LdGeneralActionMenu> actionMenu;
    engine::Ref<LevelListPanelSortNode> sortNode;
    engine::Ref<engine::GameObject> mapEditButton;
    std::shared_ptr<const LdActionMenuStyle> cellMenuStyle;
    engine::Ref<LevelCreator> creator;
    engine::Ref<engine::ui::ScrollRect> scrollRect;
    engine::Ref<engine::ui::GridScroller> gridScroller;
    std::vector<std::shared_ptr<LevelCellData>> levelCellDataList;
    std::vector<std::string> unFilteredTags;
    std::shared_ptr<FolderFilter> currentFilter;
    int selectedIndex = -1;
    int lastEnterCellIndex = 0;
    float lastScrollVericalpos = 1;
    bool shouldRecoverCellSelection = false;

    // What a list build reads of the disk, replaceable in tests.
    struct LevelSource {
        std::function<bool(const std::string&)> exists;
        // The level file's timestamp; none when it cannot be read.
        std::function<std::optional<int64_t>(const std::string&)> timestamp;
    };
    struct BuiltList {
        // Names with their place in the folder's list, in the order shown.
        std::vector<std::pair<std::string, int>> levels;
        std::vector<std::string> tags;
        // The filter's tags were cleared because they matched nothing.
        bool filterReset = false;
    };
    // The list of `names` (oldest write first) under `filter` (none: a new filter, not stored).
    static BuiltList BuildList(const std::vector<std::string>& names, FolderFilter* filter,
                               const LevelSource& source);
    // The cell a move leads to in a grid of `count` cells, `perRow` to a row; -1 for none, with the
    // notice to show.
    static int NavigationTarget(int cellIndex, Direction direction, int count, int perRow,
                                std::string* notice = nullptr);
    // A title with its tag sprites drawn as coloured tag text.
    static std::string ShownTitle(const std::string& displayTitle);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // Rebuilds the list from the opened folder; with keepScrolling the scroll position stays.
    engine::Task<> UpdatePanelAsync(bool keepScrolling);
    void BuildLevelNameList();
    void SaveFilterChanges(bool shouldReload);
    void HideLevelCellMenu();
    // After a save the list starts again at its top instead of at the cell last entered.
    void ClearRecoverCellSelection() { shouldRecoverCellSelection = false; }
    void ShowLevelCellMenu(int cellIndex);
    void OnLevelCellClicked(int index);
    void RecordEnterCell(int index);
    void PlayLevelByIndex(int cellIndex);
    std::shared_ptr<LevelCellData> GetCellData(int index) const;
    void CellNavigate(int cellIndex, Direction direction);
    void SelectCell(int newIndex);
    void OnCellSelected(int index);

    void OnDragLevelCellBegin();
    void OnDragLevelCellEnd();
    void LoopTagFilterSort();
    void LoopFolderFilterSort();
    void OnLevelFolderTagChanged(std::string tagText, bool isSelected);

    // "New level": a new level opened behind the curtain; nothing while a transition runs.
    void CreateNewLevel();
    // "Back to title".
    void GotoMainMenu();
    void OpenPersistantPath();
    void ImportLevels();

protected:
    const engine::ListenerTable& Listeners() const override;

private:
    engine::Task<> NavigateLater(int target);
    void TraceList() const;
    engine::Ref<engine::Transform> chipRow_;
    int tracedSelection_ = -2;
};

// The panel over the editor canvas's browse area: folder title, filter bar, grid, buttons and the
// list/carts switch; hidden until the library's start-up announces the levels.
LevelListPanel* BuildLevelListPanel(engine::GameObject* canvas);
