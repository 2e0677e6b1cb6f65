#pragma once
// The static level library of the editor: the levels root and the folder being browsed, listing,
// level files, thumbnails and snapshots, folder heads, filter files and the editor's preferences.
// Level and folder names are single safe path components; writes land only below the levels root,
// and the shipped levels ("Res/...") are read only.

#include "Vesk.LD.Runtime/model/FolderFilter.h"
#include "Vesk.LD.Runtime/model/LevelData.h"
#include "Vesk.LD.Runtime/model/LevelFolderData.h"
#include "Vesk.LD.Runtime/model/UnitType.h"
#include "engine/core/OrderedMap.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Texture2D;
}

struct LdDataManager {
    LdDataManager() = delete;

    static constexpr const char* DEFAULT_LEVEL_DATA_FOLDER = "Levels/Main";
    static constexpr const char* LEVEL_HEAD_PATH = "{0}/Folder Head.zfd";
    static constexpr const char* LEVEL_DATA_PATH = "{0}/{1}/main.zlv";
    static constexpr const char* LEVEL_DATA_PATH2 = "{0}/main.zlv";
    static constexpr const char* LEVEL_DATA_PARENT_FOLDER = "{0}/{1}";
    static constexpr const char* LEVEL_THUMB_PATH = "{0}/{1}/thumbnail.png";
    static constexpr const char* LEVEL_SNAPSHOT_PATH = "{0}/Snapshot/{1}.png";
    static constexpr const char* IMPORT_FOLDER = "ImportFolder";
    static constexpr const char* SETTINGS_SAVE_PATH = "Save V2/ZuriMaker Raw.es3";
    static constexpr const char* ZFD = ".zfd";
    static constexpr const char* ZLV = ".zlv";
    static constexpr const char* ZFF = ".zff";
    static constexpr const char* FOLDER_HEAD = "Folder Head";
    static constexpr const char* LEVEL_DATA = "LevelData";
    static constexpr const char* FOLDER_FILTER = "Folder Filter";
    static constexpr const char* LEVELS_PATH = "Levels";
    static constexpr const char* RES_PREFIX = "Res";
    static constexpr const char* FOLDER_FILTER_FORMAT = "{0} {1}";
    static constexpr const char* FOLDER_FILTER_FORMAT_2 = "{0} {1}.zff";
    static constexpr const char* makerInfoTextPath = "Info Text/Vesk Maker Info";
    static constexpr int ToolSelectionHistoryMax = 15;

    static std::shared_ptr<LevelFolderData> openedFolder;
    static std::vector<UnitType> ToolSelectionHistory;
    static std::vector<std::string> levelNameList;
    static engine::OrderedMap<std::string, std::shared_ptr<FolderFilter>> folderFilterDict;
    static std::string ReadingFolderPath;
    static bool InCartsMode;
    static bool IsArchiveFolderExpand;
    // Camera-bounds units also show their extra safe-bound frames.
    static bool IsExtraCamBoundsOn;

    // The data folder joined with "Levels", and the shipped levels' folder (content/levels).
    static std::string levelsFullPath();
    static std::string resFullPath();

    // ---- Start and folders
    static void ReadInitData();
    static void CheckDefaultLevelFolder();
    // Nothing changes when the folder does not exist or lies outside both roots.
    static void ReadFolder(const std::string& fullPath);
    static void RefreshData() { ReadFolder(ReadingFolderPath); }
    static void ReadDefaultLevelFolder();
    static void ReadFolderData();
    static void ReadFolderData(const std::string& shortPath);
    static void ReadLevelsFromFolder(const std::string& fullPath);
    static void CreateFolderRecursive(const std::string& path, bool createLastFolder);
    static void CreateAndReadFolder(const std::string& shortPath);
    static bool MoveFolder(const std::string& oldShortPath, const std::string& newShortPath);
    static bool DeleteFolder(const std::string& fullPath);

    // "Res" and "Res/..." map into the shipped levels, absolute paths stay, anything else lies
    // below the levels root.
    static std::string ShortToFullPath(const std::string& shortPath);
    // The empty text for a path inside neither root (compared by whole components).
    static std::string FullToShortPath(const std::string& fullPath);
    static bool IsShortPathInResFolder(const std::string& shortPath);

    static std::vector<std::string> GetLevelFolderPaths();
    static std::vector<std::string> GetLevelFoldersContain(const std::string& text);
    static void PrintAllLevelFolders();
    static void Dispose() { openedFolder = nullptr; }

    // ---- Folder heads
    // A new empty head when the file is missing or cannot be read (then with one error).
    static std::shared_ptr<LevelFolderData> GetFolderData(const std::string& folderPath);
    static bool IsFolderDataExist(const std::string& folderPath);
    static bool SaveFolderData(const LevelFolderData& head, const std::string& folderPath);
    static bool SaveOpenedFolderData();
    static bool SaveLevelToMainFolder(const std::shared_ptr<LevelData>& level);
    static void SetFolderIsCart(const std::string& fullPath, bool isCart);
    static void ToggleFolderIsCart(const std::string& fullPath);

    // ---- Levels of the reading folder
    static bool IsLevelDataExist(const std::string& levelName);
    static bool IsLevelDataExist(const std::string& shortPath, const std::string& levelName);
    // None, with one error, when the file is missing, refused or the name is unsafe.
    static std::shared_ptr<LevelData> GetLevelData(const std::string& levelName);
    static std::shared_ptr<LevelData> GetLevelData(const std::string& shortPath,
                                                   const std::string& levelName);
    // None without a level file; an unreadable one gives none with one error.
    static std::shared_ptr<LevelData> GetLevelDataByPath(const std::string& levelFolderPath);
    // Unreadable levels are left out, each with one error.
    static std::vector<std::shared_ptr<LevelData>> GetAllLevelData(const std::string& folderPath);
    static std::string GetLevelFolderPath(const std::string& levelName);
    static std::string GetLevelFilePath(const std::string& fullPath, const std::string& levelName);
    // False, with one error, when refused or not written (the old file is then as it was).
    static bool SaveLevelData(const LevelData& level);
    // The same checks and write for the level folder itself (a short path below the levels root or a
    // full path inside it), so a level below a sub-folder is written where it lies.
    static bool SaveLevelDataByPath(const LevelData& level, const std::string& levelFolderPath);
    static bool IsThumbnailExist(const std::string& levelName);
    static std::shared_ptr<engine::Texture2D> GetLevelThumbnail(const std::string& folderPath,
                                                                const std::string& levelName);
    static std::shared_ptr<engine::Texture2D> GetLevelThumbnail(const std::string& levelName);
    static bool SaveLevelThumbnail(const engine::Texture2D& image, const std::string& levelName);
    static bool SaveLevelSnapshot(const engine::Texture2D& image, const std::string& levelName);
    static std::string GetUniqueLevelName(const std::string& name);

    // ---- Filters, tools and texts
    static std::shared_ptr<FolderFilter> GetFolderFilter(const std::string& shortPath);
    static void SetFolderFilter(const std::string& shortPath, std::shared_ptr<FolderFilter> filter);
    static std::vector<std::string> GetFilterDataPath(const std::string& folderPath);
    static std::optional<std::string> GetFilterRawString(int index);
    static void CopyAnyFilterToFolder(int index);
    static UnitType GetDefaultSelectTool() { return UnitType::Wall; }
    static std::string LoadInfoString();

    // ---- The preference file
    static void LoadInCartsMode();
    static void LoadArchiveFolderExpand();
    static void LoadIsExtraCamBoundsOn();
    static void LoadFolderSelection();
    static void LoadToolSelectionHistory();
    static void LoadFolderFilterDict();
    static void SaveFolderFilterDict();
    static void SaveToolSelectionHistory();
    static void SaveFolderSelection();
    static void SaveInCartsMode();
    static void SaveArchiveFolderExpand();
    static void SaveIsExtraCamBoundsOn();
    // All six of the above in one write of the file, so that one action costs one replacement and a
    // stop part-way never leaves some preferences new and the rest old.
    static void SavePreferences();
};
