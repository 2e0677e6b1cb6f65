#pragma once
// One node of a level folder's map: a level, the start, a story scene, a blank connector or a note,
// its place on the board and its directed links. The stored part goes to "Level Map.zmp"; the level's
// name, path and picture are bound again from the level store each time the map is opened.

#include "engine/events/EventEnum.h"
#include "engine/math/Vector2.h"
#include "engine/save/SaveValue.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Texture2D;
}
struct LevelData;

// clang-format off
#define MD_NODE_TYPE_VALUES(X) \
    X(Blank, 0) X(None, 0) X(Start, 1) X(Scene, 2) X(Level, 11) X(MainLevel, 12) X(BranchLevel, 13) \
    X(Note, 22) X(Plot, 23)
#define MD_EXTRA_TYPE_VALUES(X) X(None, 0) X(Unlockable, 1) X(HiddenBranch, 2)
// clang-format on
ENGINE_ENUM(MdNodeType, MD_NODE_TYPE_VALUES)
ENGINE_ENUM(MdExtraType, MD_EXTRA_TYPE_VALUES)

// What a map file may hold; beyond it the file is refused as damaged.
struct MapLimits {
    static constexpr size_t kMaxNodes = 4096;
    static constexpr size_t kMaxLinks = 4096;
};

class MdLevelData {
public:
    // ---- Stored, in file order
    int32_t uid = 0;
    // The link targets in the order the links were made; none (null in the file) on a node that never
    // linked or lost its last link, an empty list after every link was dropped at once.
    std::optional<std::vector<int32_t>> connectedLevelUIDs;
    engine::Vector2 position;
    // Numbers a newer build may add are kept as read, so a re-save loses nothing; Type() and Extra()
    // read them as Blank and None.
    MdNodeType nodeType = MdNodeType::Blank;
    MdExtraType extraType = MdExtraType::None;
    std::optional<std::string> dspTitle;
    std::optional<std::string> description;

    // ---- Run time
    std::string levelName;
    std::string orgTitle;
    std::string folderPath;
    std::string path;
    // The stored position could not be used (not finite or far off the board): the loader places the
    // node with the levels the map did not hold yet.
    bool positionRejected = false;

    MdLevelData() = default;
    // A node without a level; the caller draws a uid the map and the folder do not hold yet.
    MdLevelData(MdNodeType type, int32_t newUid) : uid(newUid), nodeType(type) {}
    // A main-level node bound to the level record.
    MdLevelData(const LevelData& level, const std::string& folderPath);

    static bool IsKnownType(MdNodeType type);
    static bool IsKnownExtra(MdExtraType extra);
    MdNodeType Type() const { return IsKnownType(nodeType) ? nodeType : MdNodeType::Blank; }
    MdExtraType Extra() const { return IsKnownExtra(extraType) ? extraType : MdExtraType::None; }
    bool IsLevelNode() const { return static_cast<uint32_t>(static_cast<int32_t>(nodeType) - 11) < 3u; }
    bool IsNoteNode() const { return nodeType == MdNodeType::Note || nodeType == MdNodeType::Plot; }
    bool IsStartNode() const { return nodeType == MdNodeType::Start; }
    bool IsBlankNode() const { return Type() == MdNodeType::Blank; }

    const std::string& DisplayTitle() const;
    const std::string& OriginTitle() const { return orgTitle; }
    const std::string& LevelName() const { return levelName; }
    const std::string& LevelPath() const { return path; }

    // Name, path, display name and uid from the level; an older `Level` node becomes a main level.
    void UpdateByLevelData(const LevelData& level, const std::string& mapFolder);
    void SetDisplayTitle(const std::string& title);
    void SetLevelName(const std::string& name);

    void LoadThumbnail();
    void UnloadThumbnail();
    const std::shared_ptr<engine::Texture2D>& Thumbnail() const { return thumbnail_; }
    bool ThumbnailLoaded() const { return thumbnailLoaded_; }

    // ---- Links. The live links walk in the stored list's order (new links last), so a map walks
    // alike before and after a reload.
    using LiveLinks = std::vector<std::pair<int32_t, std::weak_ptr<MdLevelData>>>;
    void ConnectLevel(const std::shared_ptr<MdLevelData>& node);
    void DisConnectLevel(const MdLevelData& node);
    void DisconnectAllLevel();
    // Every node this one links to drops its link back to this one.
    void UpdateLineData();
    bool IsConnectedToLevel(int32_t targetUid) const;
    bool HaveConnectedLevel() const { return haveConnectedLevel_; }
    const LiveLinks& LineData() const { return lineData_; }
    // The first live link whose target still exists, or none.
    std::shared_ptr<MdLevelData> FirstLiveLink() const;

private:
    LiveLinks lineData_;
    bool haveConnectedLevel_ = false;
    std::shared_ptr<engine::Texture2D> thumbnail_;
    bool thumbnailLoaded_ = false;
};

using MdLevelDataList = std::vector<std::shared_ptr<MdLevelData>>;

// "uid", "connectedLevelUIDs", "position", "nodeType", "extraType", "dspTitle", "description", in
// this order. A wrong type throws DecodeError; unknown members are skipped.
template <>
struct engine::save::SaveRecord<MdLevelData> {
    static constexpr std::string_view tag = "MdLevelData";
    static Json ToJson(const MdLevelData& node);
    static MdLevelData FromJson(const Json& json);
};
