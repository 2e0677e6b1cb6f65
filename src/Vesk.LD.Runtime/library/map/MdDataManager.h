#pragma once
// The map file of a level folder, "Level Map.zmp": one key "MapData" written through the save library
// like the level files (atomically, so a crash leaves the old file or the new one). A file that cannot
// be read is never overwritten unread: the first save over it keeps it as "Level Map.zmp.bak".

#include "Vesk.LD.Runtime/library/map/MapData.h"

#include <cstdint>
#include <memory>
#include <string>

class MdDataManager {
public:
    MdDataManager() = delete;

    static constexpr const char* MAP_DATA_PATH = "{0}/Level Map.zmp";
    static constexpr const char* MAP_DATA = "MapData";
    static constexpr const char* DIALOG_PREFIX_FORMAT = "{0}_{1}";

    static std::string MapFilePath(const std::string& folderPath);
    // False, with one error, when the folder is not a writable library folder or the write failed
    // (the file is then as it was).
    static bool SaveMapData(const MapData& map);
    static bool HaveMapData(const std::string& folderPath);
    // None without a file, silently; none with one error when the file is damaged, lacks the key or
    // holds something else under it.
    static std::shared_ptr<MapData> LoadMapData(const std::string& folderPath);

    // "{0}_{1}" of the folder map's key and the level's title, read from the file on each call; empty
    // when the folder has no map or the map lacks the level.
    static std::string GetLevelDialogPrefix(const std::string& folderPath, int32_t levelUid);
};
