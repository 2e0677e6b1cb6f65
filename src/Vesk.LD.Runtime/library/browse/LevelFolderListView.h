#pragma once
// The rows of the folder column: the ordinary folders, the archive folders behind one toggle row,
// and "New Folder" last. A click opens a folder, a right click offers the folder menu (Delete,
// Rename, Bake to Cart, Show in folder), and a level cell dropped on a row moves the level there
// (left Shift copies it). Each build of the rows goes to the trace ("library folders").

#include "engine/core/Object.h"
#include "engine/events/EventListener.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Transform;
} // namespace engine
class LdGeneralActionMenu;
class LevelFolderListEntry;
class LevelFolderPanel;
struct LdActionMenuStyle;

class LevelFolderListView : public engine::EventListener {
public:
    static constexpr const char* MENU_KEY_DELETE = "Delete";
    static constexpr const char* MENU_KEY_RENAME = "Rename";
    static constexpr const char* MENU_KEY_CART = "Bake to Cart";
    static constexpr const char* MENU_KEY_SHOW_FOLDER = "Show in folder";
    static constexpr const char* NEW_FOLDER = "<sprite=34> New Folder";
    static constexpr const char* ARCHIVE_TOGGLE_ON = "<sprite=579> Archive";
    static constexpr const char* ARCHIVE_TOGGLE_OFF = "<sprite=584> Archive";
    static constexpr const char* ARCHIVE_PATH = "Archive/";
    static constexpr const char* MAIN_FOLDER_PATH = "Main/";
    static constexpr const char* FILTER_FOLDER_PATH = "Filter/";

    engine::Ref<LevelFolderPanel> folderPanel;
    // Builds row `index` under the parent.
    std::function<LevelFolderListEntry*(engine::Transform* parent, int index)> buildRow;
    engine::Ref<LdGeneralActionMenu> actionMenu;
    std::shared_ptr<const LdActionMenuStyle> folderMenuStyle;
    engine::Ref<engine::Transform> entriesParent;
    std::vector<std::string> pathes;
    std::vector<engine::Ref<LevelFolderListEntry>> entries;
    bool isInit = false;
    int selectedIndex = -1;
    bool haveArchiveFolders = false;
    int archiveToggleEntryIdx = 0;

    // The rows of the folders (full paths, as listed) and their short paths.
    struct Rows {
        std::vector<std::string> pathes;
        std::vector<std::string> labels;
        bool haveArchiveFolders = false;
        int archiveToggleEntryIdx = 0;
    };
    // The archive and weight tests read the short path, so that a data folder that itself lies below
    // an "Archive" folder does not hide every folder behind the toggle.
    static Rows BuildRows(const std::vector<std::string>& fullPaths,
                          const std::vector<std::string>& shortPaths, bool expanded);
    // The folder index of a row, or -1 for the toggle and new-folder rows.
    int FolderIndexOfRow(int row) const;
    int RowOfFolderIndex(int folder) const;
    // A row label with the column's icons drawn as characters.
    static std::string ShownLabel(const std::string& label);

    void TryInit();
    void RefreshEntries();
    void UpdateSelection();
    void UpdateEventSelect();
    void OnClick(int index, bool rightButton);
    void OnFolderMenuClicked(int index);
    std::string GetSelectedShortPath() const;
    void OnDropLevelCell(engine::Object* cell, engine::Object* targetEntry);

    void Update() override;

protected:
    const engine::ListenerTable& Listeners() const override;

private:
    void OnSelectFolderEntry(int index);
    int rowCount_ = 0;
};
