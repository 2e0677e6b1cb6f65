#pragma once
// The stored record of one unit. Copies share the arrays and dictionaries (null = none); `Copy` gives
// the target containers of its own.

#include "Vesk.LD.Runtime/model/GridRect.h"
#include "Vesk.LD.Runtime/model/UnitType.h"
#include "engine/core/OrderedMap.h"
#include "engine/math/Vector3.h"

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
