/*
 * Keeps a map's node list together with a uid index and converts the map to and from JSON. The
 * list is what gets saved; the index shares its nodes and is derived by UpdateDict, which must run
 * after the list changes or GetData answers from the old state. Reading drops repeated nodes,
 * tallies oddities for one warning each and rebuilds the index last.
 */
#include "Vesk.LD.Runtime/library/map/MapData.h"

#include "DrumelRunTime/TimeUtil.h"
#include "Vesk.LD.Runtime/model/LevelData.h"
#include "Vesk.LD.Runtime/model/LevelDataReader.h"
#include "engine/core/Log.h"

#include <fmt/format.h>

#include <unordered_set>

MapData::MapData() : timestamp(TimeUtil::GetTimestamp()) {}

MapData::MapData(MdLevelDataList nodes)
    : timestamp(TimeUtil::GetTimestamp()), mapLevelDataList(std::move(nodes)) {
    UpdateDict();
}

void MapData::UpdateDict() {
    mapLevelDataDict_.clear();
    // Null nodes are skipped, and the first node with a uid wins: uids 5, null, 5 leave one entry
    // that points to the first node.
    for (const auto& node : mapLevelDataList)
        if (node)
            mapLevelDataDict_.try_emplace(node->uid, node);
}

void MapData::UpdateVersion() {
    // The map and the levels carry one format version: the build's "Vesk LD" entry.
    LevelData::CheckPlayingVersion();
    versionNumber = *LevelData::PlayingVersion;
}

// Gives null for a uid that the index does not hold.
std::shared_ptr<MdLevelData> MapData::GetData(int32_t uid) const {
    const auto found = mapLevelDataDict_.find(uid);
    return found == mapLevelDataDict_.end() ? nullptr : found->second;
}

void MapData::PrintDirtyLevelList() const {
    std::string text;
    if (dirtyLevelList)
        for (const std::string& title : *dirtyLevelList) {
            if (!text.empty())
                text += '\n';
            text += title;
        }
    // Passed as an argument rather than as the format, so braces in a title are not taken for
    // placeholders. Without a list an empty text is logged.
    engine::Log::Info("{0}", text);
}

// ---- File record

using engine::save::Json;

Json engine::save::SaveRecord<MapData>::ToJson(const MapData& map) {
    Json out = Json::object();
    out["timestamp"] = map.timestamp;
    out["versionNumber"] = SaveRecord<VersionNumber>::ToJson(map.versionNumber);
    Json nodes = Json::array();
    for (const auto& node : map.mapLevelDataList)
        if (node)
            nodes.push_back(SaveRecord<MdLevelData>::ToJson(*node));
    out["mapLevelDataList"] = std::move(nodes);
    // No list is written as null and an empty list as an empty array, so FromJson can tell the two
    // apart.
    out["dirtyLevelList"] = map.dirtyLevelList ? Json(*map.dirtyLevelList) : Json();
    out["mapKey"] = map.mapKey ? Json(*map.mapKey) : Json();
    return out;
}

MapData engine::save::SaveRecord<MapData>::FromJson(const Json& json) {
    const LevelDataReader reader(json, "MapData");
    // Unread skips the constructor that stamps the current time, so a file without a timestamp
    // leaves 0 instead of looking newly made.
    MapData map{MapData::Unread{}};
    reader.Walk([&](const std::string& name, const Json& value) {
        if (name == "timestamp") {
            map.timestamp = reader.Int(name, value);
        } else if (name == "versionNumber") {
            map.versionNumber = SaveRecord<VersionNumber>::Read(LevelDataReader(value, reader, name));
        } else if (name == "mapLevelDataList") {
            const Json& list = reader.Array(name, value);
            // Tested before the loop, so an oversized list is refused before any node is decoded.
            if (list.size() > MapLimits::kMaxNodes)
                reader.Fail(name, fmt::format("{0} nodes, more than {1}", list.size(), MapLimits::kMaxNodes));
            map.mapLevelDataList.clear();
            std::unordered_set<int32_t> seen;
            int repeated = 0, unknownTypes = 0, unknownMarks = 0, misplaced = 0;
            for (size_t i = 0; i < list.size(); ++i) {
                auto node = std::make_shared<MdLevelData>(SaveRecord<MdLevelData>::FromJson(list[i]));
                // Uids 1, 2, 1 keep the first two nodes and count one repeat. The continue also
                // keeps a dropped node out of the tallies below.
                if (!seen.insert(node->uid).second) {
                    ++repeated;
                    continue;
                }
                unknownTypes += MdLevelData::IsKnownType(node->nodeType) ? 0 : 1;
                unknownMarks += MdLevelData::IsKnownExtra(node->extraType) ? 0 : 1;
                misplaced += node->positionRejected ? 1 : 0;
                map.mapLevelDataList.push_back(std::move(node));
            }
            if (repeated > 0)
                engine::Log::Warning(
                    "The map holds {0} nodes whose uid an earlier node has; they are dropped", repeated);
            if (unknownTypes > 0)
                engine::Log::Warning(
                    "The map holds {0} nodes of an unknown type; they are kept and shown as blank",
                    unknownTypes);
            if (unknownMarks > 0)
                engine::Log::Warning(
                    "The map holds {0} nodes with an unknown mark; they are kept and shown unmarked",
                    unknownMarks);
            if (misplaced > 0)
                engine::Log::Warning(
                    "The map holds {0} nodes at no usable position; they are placed with the new levels",
                    misplaced);
        } else if (name == "dirtyLevelList") {
            if (value.is_null()) {
                map.dirtyLevelList.reset();
                // Leaves only the callback for this member, not FromJson.
                return;
            }
            map.dirtyLevelList.emplace();
            for (const Json& item : reader.Array(name, value))
                map.dirtyLevelList->push_back(reader.String(name, item));
        } else if (name == "mapKey") {
            if (value.is_null())
                map.mapKey.reset();
            else
                map.mapKey = reader.String(name, value);
        }
    });
    // Has to follow the walk, since the nodes were added to the list alone and GetData would find
    // none of them.
    map.UpdateDict();
    return map;
}
