#pragma once
// A level folder's map: its nodes, the level-format version of its last save, the titles of levels
// changed since the list was last cleared, and the map key that starts its levels' dialog prefix.

#include "Vesk.LD.Runtime/library/map/MdLevelData.h"
#include "Vesk.LD.Runtime/model/VersionNumber.h"

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

class MapData {
public:
    // ---- Stored, in file order
    // Seconds since 1970 when the map was first made; a re-save keeps it.
    int32_t timestamp = 0;
    VersionNumber versionNumber;
    MdLevelDataList mapLevelDataList;
    std::optional<std::vector<std::string>> dirtyLevelList;
    std::optional<std::string> mapKey;

    // Stamped with the current time.
    MapData();
    explicit MapData(MdLevelDataList nodes);
    struct Unread {};
    explicit MapData(Unread) {}

    const std::string& FolderPath() const { return folderPath_; }
    void SetFolderPath(std::string path) { folderPath_ = std::move(path); }

    void UpdateDict();
    // The running build's level-format version.
    void UpdateVersion();
    std::shared_ptr<MdLevelData> GetData(int32_t uid) const;
    void PrintDirtyLevelList() const;

private:
    std::string folderPath_;
    std::unordered_map<int32_t, std::shared_ptr<MdLevelData>> mapLevelDataDict_;
};

// "timestamp", "versionNumber", "mapLevelDataList", "dirtyLevelList", "mapKey", in this order. More
// than MapLimits allows or a member of the wrong type throws DecodeError. A node whose uid an earlier
// node holds is dropped, and unknown node or mark numbers are kept as read, each kind with one
// warning.
template <>
struct engine::save::SaveRecord<MapData> {
    static constexpr std::string_view tag = "MapData";
    static Json ToJson(const MapData& map);
    static MapData FromJson(const Json& json);
};
