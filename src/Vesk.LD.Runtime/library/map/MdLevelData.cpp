/*
 * Holds a map node's links, names and picture, and converts the stored part to and from JSON.
 * Links are kept twice: connectedLevelUIDs is what the file stores, lineData_ holds weak pointers
 * to the nodes themselves. A node read by FromJson has only the first, and ConnectLevel then binds
 * each target without changing the stored order. Names and paths are not stored; UpdateByLevelData
 * fills them from a level record, and LoadThumbnail relies on them.
 */
#include "Vesk.LD.Runtime/library/map/MdLevelData.h"

#include "Vesk.LD.Runtime/model/LdDataManager.h"
#include "Vesk.LD.Runtime/model/LevelData.h"
#include "Vesk.LD.Runtime/model/LevelDataReader.h"
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include <fmt/format.h>

namespace {

// Far enough for any board the layouts make; anything beyond is taken as damage.
constexpr double kMaxCoordinate = 1'000'000.0;

// Drops the folders and the text from the last dot on: "a/b.c.x" gives "b.c", and a name without a
// dot stays whole.
std::string NameOfPath(const std::string& path) {
    std::string name = std::filesystem::path(path).filename().string();
    if (const auto dot = name.rfind('.'); dot != std::string::npos)
        name.erase(dot);
    return name;
}

} // namespace

MdLevelData::MdLevelData(const LevelData& level, const std::string& mapFolder) {
    UpdateByLevelData(level, mapFolder);
    lineData_.clear();
    // A new node starts as Blank and UpdateByLevelData only promotes Level, so the type has to be
    // set here.
    nodeType = MdNodeType::MainLevel;
}

// A number is known when the enum table has a name for it: 12 is, 14 is not, so Type() reads 14 as
// Blank while nodeType keeps it.
bool MdLevelData::IsKnownType(MdNodeType type) {
    return !EnumInfoOf(type).NameOf(static_cast<int32_t>(type)).empty();
}

bool MdLevelData::IsKnownExtra(MdExtraType extra) {
    return !EnumInfoOf(extra).NameOf(static_cast<int32_t>(extra)).empty();
}

// Gives a reference even when no title is set, by way of a static empty string, so callers need
// not tell null from empty.
const std::string& MdLevelData::DisplayTitle() const {
    static const std::string kEmpty;
    return dspTitle ? *dspTitle : kEmpty;
}

// Binds the node to the level record and takes over its uid. Links refer to nodes by uid, so other
// nodes' links to this one hold only if the uid stays the same. A BranchLevel keeps its type.
void MdLevelData::UpdateByLevelData(const LevelData& level, const std::string& mapFolder) {
    folderPath = mapFolder;
    path = level.path;
    levelName = NameOfPath(level.path.empty() ? level.name : level.path);
    orgTitle = LevelData::GetDisplayLevelName(levelName);
    uid = level.uid;
    if (nodeType == MdNodeType::Level)
        nodeType = MdNodeType::MainLevel;
}

void MdLevelData::SetDisplayTitle(const std::string& title) {
    if (!dspTitle || *dspTitle != title)
        dspTitle = title;
}

void MdLevelData::SetLevelName(const std::string& name) {
    levelName = name;
    orgTitle = LevelData::GetDisplayLevelName(levelName);
    // The last part of the path follows the name: "a/Old" renamed to "New" becomes "a/New". A node
    // without a path stays without one.
    if (!path.empty()) {
        const std::filesystem::path parent = std::filesystem::path(path).parent_path();
        path = parent.empty() ? name : (parent / name).generic_string();
    }
}

void MdLevelData::LoadThumbnail() {
    if (path.empty())
        return;
    // By the level's own folder, so a level below a sub-folder shows its own picture.
    const std::string full = LdDataManager::ShortToFullPath(path);
    const std::string parent = std::filesystem::path(full).parent_path().generic_string();
    // When no picture is found, the one already held stays.
    if (auto picture = LdDataManager::GetLevelThumbnail(parent, levelName)) {
        thumbnail_ = std::move(picture);
        thumbnailLoaded_ = true;
    }
}

// Frees this node's hold on the picture but leaves thumbnailLoaded_ set, so the flag tells that a
// picture was found once, not that one is held now.
void MdLevelData::UnloadThumbnail() {
    thumbnail_.reset();
}

// Adds a link from this node to the other, not back. An existing entry gets its pointer renewed in
// place, so binding a loaded map or linking twice neither reorders nor doubles links. The pointers
// are weak, so two nodes linked to each other do not keep one another alive.
void MdLevelData::ConnectLevel(const std::shared_ptr<MdLevelData>& node) {
    if (!node)
        return;
    const int32_t target = node->uid;
    auto live = std::find_if(lineData_.begin(), lineData_.end(),
                             [&](const auto& link) { return link.first == target; });
    if (live != lineData_.end())
        live->second = node;
    else
        lineData_.emplace_back(target, node);
    if (!connectedLevelUIDs)
        connectedLevelUIDs.emplace();
    if (std::find(connectedLevelUIDs->begin(), connectedLevelUIDs->end(), target) ==
        connectedLevelUIDs->end())
        connectedLevelUIDs->push_back(target);
    haveConnectedLevel_ = true;
}

// Does nothing until ConnectLevel has bound a link, so stored uids of a node just read stay
// untouched.
void MdLevelData::DisConnectLevel(const MdLevelData& node) {
    if (!haveConnectedLevel_)
        return;
    const int32_t target = node.uid;
    std::erase_if(lineData_, [&](const auto& link) { return link.first == target; });
    if (connectedLevelUIDs)
        std::erase(*connectedLevelUIDs, target);
    // The live links decide here: once the last is gone, the stored list becomes null, along with
    // uids in it that were never bound, and the display title is emptied.
    if (lineData_.empty()) {
        haveConnectedLevel_ = false;
        connectedLevelUIDs.reset();
        dspTitle = std::string();
    }
}

// Drops only the outgoing links; nodes that link here keep theirs.
void MdLevelData::DisconnectAllLevel() {
    haveConnectedLevel_ = false;
    lineData_.clear();
    if (connectedLevelUIDs)
        connectedLevelUIDs->clear();
    else
        connectedLevelUIDs.emplace();
    dspTitle = std::string();
}

void MdLevelData::UpdateLineData() {
    // Walks a copy because a node linked to itself would otherwise erase from the list being
    // walked. This node's own links to the others stay: with A to B and B to A, calling it on A
    // leaves A to B.
    const LiveLinks links = lineData_;
    for (const auto& [target, node] : links)
        if (auto linked = node.lock())
            linked->DisConnectLevel(*this);
}

// Asks the stored uids, so it answers before the links are bound, unlike FirstLiveLink, which
// needs a bound target that still exists.
bool MdLevelData::IsConnectedToLevel(int32_t targetUid) const {
    return connectedLevelUIDs && std::find(connectedLevelUIDs->begin(), connectedLevelUIDs->end(),
                                           targetUid) != connectedLevelUIDs->end();
}

std::shared_ptr<MdLevelData> MdLevelData::FirstLiveLink() const {
    for (const auto& [target, node] : lineData_)
        if (auto linked = node.lock())
            return linked;
    return nullptr;
}

// ---- File record

using engine::save::Json;

// A missing list or text is written as null, distinct from an empty one, and FromJson restores
// that difference. The types go out as raw numbers, so unknown values survive a re-save.
Json engine::save::SaveRecord<MdLevelData>::ToJson(const MdLevelData& node) {
    Json out = Json::object();
    out["uid"] = node.uid;
    out["connectedLevelUIDs"] = node.connectedLevelUIDs ? Json(*node.connectedLevelUIDs) : Json();
    Json position = Json::object();
    position["x"] = FloatToJson(node.position.x);
    position["y"] = FloatToJson(node.position.y);
    out["position"] = std::move(position);
    out["nodeType"] = static_cast<int32_t>(node.nodeType);
    out["extraType"] = static_cast<int32_t>(node.extraType);
    out["dspTitle"] = node.dspTitle ? Json(*node.dspTitle) : Json();
    out["description"] = node.description ? Json(*node.description) : Json();
    return out;
}

// Members absent from the file keep their defaults. The result has stored uids but no live links,
// so ConnectLevel must still run for each target that exists.
MdLevelData engine::save::SaveRecord<MdLevelData>::FromJson(const Json& json) {
    const LevelDataReader reader(json, "MdLevelData");
    MdLevelData node;
    const auto optionalText = [&](const std::string& name, const Json& value) -> std::optional<std::string> {
        if (value.is_null())
            return std::nullopt;
        return reader.String(name, value);
    };
    // A value that is not a number is an error, but an unusable number only marks the position as
    // rejected, so one bad coordinate does not cost the whole map. That axis keeps its default
    // while the other is still read: x 2000000 is rejected, 1000000 is just accepted.
    const auto coordinate = [&](const LevelDataReader& inner, const std::string& name, const Json& value,
                                float& out) {
        if (!value.is_number())
            inner.WrongType(name, "a number", value);
        const double number = value.get<double>();
        if (!std::isfinite(number) || std::abs(number) > kMaxCoordinate)
            node.positionRejected = true;
        else
            out = static_cast<float>(number);
    };
    reader.Walk([&](const std::string& name, const Json& value) {
        if (name == "uid") {
            node.uid = reader.Int(name, value);
        } else if (name == "connectedLevelUIDs") {
            if (value.is_null()) {
                node.connectedLevelUIDs.reset();
                return;
            }
            const Json& list = reader.Array(name, value);
            if (list.size() > MapLimits::kMaxLinks)
                reader.Fail(name, fmt::format("{0} links, more than {1}", list.size(), MapLimits::kMaxLinks));
            node.connectedLevelUIDs.emplace();
            for (const Json& item : list) {
                const int32_t target = reader.Int(name, item);
                // A link listed twice is one link.
                if (std::find(node.connectedLevelUIDs->begin(), node.connectedLevelUIDs->end(), target) ==
                    node.connectedLevelUIDs->end())
                    node.connectedLevelUIDs->push_back(target);
            }
        } else if (name == "position") {
            const LevelDataReader inner(value, reader, name);
            inner.Walk([&](const std::string& axis, const Json& member) {
                if (axis == "x")
                    coordinate(inner, axis, member, node.position.x);
                else if (axis == "y")
                    coordinate(inner, axis, member, node.position.y);
            });
        } else if (name == "nodeType") {
            node.nodeType = static_cast<MdNodeType>(reader.Int(name, value));
        } else if (name == "extraType") {
            node.extraType = static_cast<MdExtraType>(reader.Int(name, value));
        } else if (name == "dspTitle") {
            node.dspTitle = optionalText(name, value);
        } else if (name == "description") {
            node.description = optionalText(name, value);
        }
    });
    return node;
}
