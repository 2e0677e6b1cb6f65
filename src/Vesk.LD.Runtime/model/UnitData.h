#pragma once
// The stored record of one unit. Copies share the arrays and dictionaries (null = none); `Copy` gives
// the target containers of its own.

#include "Vesk.LD.Runtime/model/GridRect.h"
#include "Vesk.LD.Runtime/model/UnitType.h"
#include "engine/core/OrderedMap.h"
#include "engine/math/Vector3.h"
#include "engine/save/SaveValue.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

using UnitIntDict = engine::OrderedMap<std::string, int32_t>;
using UnitStringDict = engine::OrderedMap<std::string, std::string>;

struct UnitData {
    static constexpr int32_t UID_OFFSET = 42;

    int32_t uid = 0;
    int32_t parentUid = 0;
    UnitType type = UnitType::None;
    GridRect gridRect;
    std::shared_ptr<std::vector<int32_t>> refUIDs;
    std::shared_ptr<UnitIntDict> intDict;
    std::shared_ptr<UnitStringDict> stringDict;
    std::shared_ptr<std::vector<engine::Vector3>> vector3s;

    // Takes the kind, the rectangle and copies of the source's containers; keeps uid, parentUid and
    // its own containers where the source has none.
    void Copy(const UnitData& source);
    // Adds UID_OFFSET to uid, to parentUid unless 0, and to every reference (zeros too), wrapping in
    // two's complement at the 32-bit edge.
    void OffsetAllUidData();
    void Print() const;
};

// The record's file form: the eight fields under their names in declaration order, the rectangle as
// {"start":{"x","y"},"end":{"x","y"}}, none apart from empty for the containers.
template <>
struct engine::save::SaveRecord<UnitData> {
    static constexpr std::string_view tag = "UnitData";
    static Json ToJson(const UnitData& record);
    // The same text as ToJson's document gives, written without building it.
    static void Write(JsonWriter& writer, const UnitData& record);
    // Members are matched by name in file order; unknown ones are skipped and missing ones keep the
    // values of a new record. Throws DecodeError naming the record (with its list index when not
    // negative) and the property for a member of the wrong type, a rectangle outside the level
    // limits or too many points.
    static UnitData FromJson(const Json& json, int index = -1);
};
