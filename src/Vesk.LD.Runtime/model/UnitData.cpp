/*
 * Copies, renumbers and prints unit records, and converts them to and from their JSON form.
 * Encoding has two paths: ToJson builds a document, while Write streams the same text straight to
 * a writer. FromJson reads that form back through a LevelDataReader, and a failure there abandons
 * the whole record. A new field therefore has to be added to ToJson and Write at the same
 * position, to FromJson, and to Copy if duplicates should carry it.
 */
#include "Vesk.LD.Runtime/model/UnitData.h"

#include "engine/save/JsonWriter.h"

#include "Vesk.LD.Runtime/model/LevelDataReader.h"
#include "Vesk.LD.Runtime/model/LevelLimits.h"
#include "engine/core/Log.h"
#include "engine/save/JsonWriter.h"

#include <fmt/format.h>

namespace {

// Adds as unsigned because signed overflow is undefined behaviour in C++; 2147483647 comes out as
// -2147483607.
int32_t AddOffset(int32_t value) {
    return static_cast<int32_t>(static_cast<uint32_t>(value) + static_cast<uint32_t>(UnitData::UID_OFFSET));
}

} // namespace

// Each container is duplicated element by element, so later edits to one record do not show in the
// other. A null container in the source is skipped rather than copied, so a caller that wants an
// exact match must start from a target whose containers are null.
void UnitData::Copy(const UnitData& source) {
    type = source.type;
    gridRect = source.gridRect;
    if (source.refUIDs)
        refUIDs = std::make_shared<std::vector<int32_t>>(*source.refUIDs);
    if (source.vector3s)
        vector3s = std::make_shared<std::vector<engine::Vector3>>(*source.vector3s);
    if (source.stringDict)
        stringDict = std::make_shared<UnitStringDict>(*source.stringDict);
    if (source.intDict)
        intDict = std::make_shared<UnitIntDict>(*source.intDict);
}

// Every link moves by the same amount, so units shifted together still refer to each other: uid 5
// with a child whose parentUid is 5 both become 47.
void UnitData::OffsetAllUidData() {
    uid = AddOffset(uid);
    // 0 means no parent; shifting it would make a parentless unit look like a child of uid 42.
    if (parentUid != 0)
        parentUid = AddOffset(parentUid);
    if (!refUIDs)
        return;
    // Changes the vector in place, so a record that shares it through plain assignment sees the
    // new values too. Shifting two such records would add 84 to each reference; give each its own
    // vector with Copy first.
    for (int32_t& ref : *refUIDs)
        ref = AddOffset(ref);
}

void UnitData::Print() const {
    engine::Log::Info("{0} start pos:{1} end pos,{2}", UnitTypeExtensions::GetName(type),
                      fmt::format("({}, {})", gridRect.start.x, gridRect.start.y),
                      fmt::format("({}, {})", gridRect.end.x, gridRect.end.y));
}

using engine::save::Json;
using engine::save::SaveCodec;

namespace {

Json CellToJson(engine::Vector2Int cell) {
    return SaveCodec<engine::Vector2Int>::Encode(cell);
}

// A null pointer becomes JSON null and an empty container becomes [], which lets FromJson restore
// the difference.
template <class Container, class Encode>
Json ListOrNone(const std::shared_ptr<Container>& values, Encode encode) {
    if (!values)
        return Json();
    Json out = Json::array();
    // Filling the underlying array directly allows one reservation for all the items.
    auto& items = out.get_ref<Json::array_t&>();
    items.reserve(values->size());
    for (const auto& value : *values)
        items.push_back(encode(value));
    return out;
}

template <class Dict>
Json DictOrNone(const std::shared_ptr<Dict>& values) {
    return values ? SaveCodec<Dict>::Encode(*values) : Json();
}

// The written forms of ListOrNone's and DictOrNone's documents.
template <class Container, class WriteItem>
void WriteListOrNone(engine::save::JsonWriter& writer, const std::shared_ptr<Container>& values,
                     WriteItem writeItem) {
    // Has to mirror ListOrNone: null for a missing container, brackets with nothing between them
    // for an empty one.
    if (!values) {
        writer.Null();
        return;
    }
    writer.BeginArray();
    // The callback must write exactly one value per call, since nothing is written here on its
    // behalf.
    for (const auto& value : *values)
        writeItem(value);
    writer.EndArray();
}

template <class Dict, class WriteItem>
void WriteDictOrNone(engine::save::JsonWriter& writer, const std::shared_ptr<Dict>& values,
                     WriteItem writeItem) {
    if (!values) {
        writer.Null();
        return;
    }
    writer.BeginObject();
    for (const auto& [key, value] : *values) {
        writer.Key(key);
        writeItem(value);
    }
    writer.EndObject();
}

// The nested reader is tied to its owner and property, so a bad corner is reported in the context
// of the record. A corner absent from the file keeps the default of a new GridRect.
GridRect ReadGridRect(const LevelDataReader& owner, std::string_view property, const Json& value) {
    const LevelDataReader reader(value, owner, property);
    GridRect rect;
    reader.Walk([&](const std::string& name, const Json& member) {
        if (name == "start")
            rect.start = reader.Cell(name, member);
        else if (name == "end")
            rect.end = reader.Cell(name, member);
    });
    // Checked only after the walk, because the side lengths need both corners and these may come
    // in either order.
    if (!LevelLimits::RectWithin(rect.start.x, rect.start.y, rect.end.x, rect.end.y))
        owner.Fail(property,
                   fmt::format("the rectangle {0} lies outside the level limits (corners within "
                               "+-{1}, sides of at most {2} cells)",
                               rect.ToString(), LevelLimits::kMaxCellCoordinate, LevelLimits::kMaxRectSide));
    return rect;
}

} // namespace

// Members are appended in call order, and that order is the one Write must follow.
Json engine::save::SaveRecord<UnitData>::ToJson(const UnitData& record) {
    Json out = Json::object();
    auto& members = out.get_ref<Json::object_t&>();
    members.reserve(8);
    members.emplace_back("uid", record.uid);
    members.emplace_back("parentUid", record.parentUid);
    // Stored as a number, so renumbering UnitType values would change the meaning of existing
    // files, while renaming them would not.
    members.emplace_back("type", static_cast<int32_t>(record.type));
    Json rect = Json::object();
    auto& corners = rect.get_ref<Json::object_t&>();
    corners.reserve(2);
    corners.emplace_back("start", CellToJson(record.gridRect.start));
    corners.emplace_back("end", CellToJson(record.gridRect.end));
    members.emplace_back("gridRect", std::move(rect));
    members.emplace_back("refUIDs", ListOrNone(record.refUIDs, [](int32_t uid) { return Json(uid); }));
    members.emplace_back("intDict", DictOrNone(record.intDict));
    members.emplace_back("stringDict", DictOrNone(record.stringDict));
    members.emplace_back("vector3s", ListOrNone(record.vector3s, [](engine::Vector3 point) {
                             return SaveCodec<engine::Vector3>::Encode(point);
                         }));
    return out;
}

// Each Key call must be followed by exactly one value or one complete object or array, and each
// Begin needs its End.
void engine::save::SaveRecord<UnitData>::Write(JsonWriter& writer, const UnitData& record) {
    using engine::save::SaveCodec;
    writer.BeginObject();
    writer.Key("uid");
    writer.Int(record.uid);
    writer.Key("parentUid");
    writer.Int(record.parentUid);
    writer.Key("type");
    writer.Int(static_cast<int32_t>(record.type));
    writer.Key("gridRect");
    writer.BeginObject();
    writer.Key("start");
    SaveCodec<engine::Vector2Int>::Write(writer, record.gridRect.start);
    writer.Key("end");
    SaveCodec<engine::Vector2Int>::Write(writer, record.gridRect.end);
    writer.EndObject();
    writer.Key("refUIDs");
    WriteListOrNone(writer, record.refUIDs, [&](int32_t uid) { writer.Int(uid); });
    writer.Key("intDict");
    WriteDictOrNone(writer, record.intDict, [&](int32_t value) { writer.Int(value); });
    writer.Key("stringDict");
    WriteDictOrNone(writer, record.stringDict, [&](const std::string& value) { writer.String(value); });
    writer.Key("vector3s");
    WriteListOrNone(writer, record.vector3s,
                    [&](engine::Vector3 point) { SaveCodec<engine::Vector3>::Write(writer, point); });
    writer.EndObject();
}

// The index only serves to identify the record in error messages.
UnitData engine::save::SaveRecord<UnitData>::FromJson(const Json& json, int index) {
    const LevelDataReader reader(json, "UnitData", index);
    UnitData record;
    reader.Walk([&](const std::string& name, const Json& value) {
        if (name == "uid") {
            record.uid = reader.Int(name, value);
        } else if (name == "parentUid") {
            record.parentUid = reader.Int(name, value);
        } else if (name == "type") {
            record.type = static_cast<UnitType>(reader.Int(name, value));
        } else if (name == "gridRect") {
            record.gridRect = ReadGridRect(reader, name, value);
        } else if (name == "refUIDs") {
            // The return leaves just this callback, so the walk goes on with the next member.
            if (value.is_null()) {
                record.refUIDs = nullptr;
                return;
            }
            auto refs = std::make_shared<std::vector<int32_t>>();
            // The Array call also rejects a value that is not an array, which the loop below
            // relies on.
            refs->reserve(reader.Array(name, value).size());
            for (const Json& item : value)
                refs->push_back(reader.Int(name, item));
            record.refUIDs = std::move(refs);
        } else if (name == "intDict") {
            if (value.is_null()) {
                record.intDict = nullptr;
                return;
            }
            auto dict = std::make_shared<UnitIntDict>();
            // Entries go in by file order, and a repeated key would take the later value.
            for (const auto& [key, item] : reader.Object(name, value).items())
                dict->insert_or_assign(key, reader.Int(name, item));
            record.intDict = std::move(dict);
        } else if (name == "stringDict") {
            if (value.is_null()) {
                record.stringDict = nullptr;
                return;
            }
            auto dict = std::make_shared<UnitStringDict>();
            for (const auto& [key, item] : reader.Object(name, value).items())
                dict->insert_or_assign(key, reader.String(name, item));
            record.stringDict = std::move(dict);
        } else if (name == "vector3s") {
            if (value.is_null()) {
                record.vector3s = nullptr;
                return;
            }
            const Json& items = reader.Array(name, value);
            // The count is tested before reserving, so an oversized list is refused without
            // allocating room for its points.
            if (items.size() > size_t(LevelLimits::kMaxPointsPerRecord))
                reader.Fail(name, fmt::format("{0} points, more than {1}", items.size(),
                                              LevelLimits::kMaxPointsPerRecord));
            auto points = std::make_shared<std::vector<engine::Vector3>>();
            points->reserve(items.size());
            for (const Json& item : items)
                points->push_back(reader.Point(name, item));
            record.vector3s = std::move(points);
        }
    });
    return record;
}
