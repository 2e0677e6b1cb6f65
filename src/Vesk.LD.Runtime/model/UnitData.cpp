#include "Vesk.LD.Runtime/model/UnitData.h"

#include "engine/core/Log.h"

namespace {

int32_t AddOffset(int32_t value) {
    return static_cast<int32_t>(static_cast<uint32_t>(value) + static_cast<uint32_t>(UnitData::UID_OFFSET));
}

} // namespace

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

void UnitData::OffsetAllUidData() {
    uid = AddOffset(uid);
    if (parentUid != 0)
        parentUid = AddOffset(parentUid);
    if (!refUIDs)
        return;
    for (int32_t& ref : *refUIDs)
        ref = AddOffset(ref);
}

void UnitData::Print() const {
    engine::Log::Info("{0} start pos:{1} end pos,{2}", UnitTypeExtensions::GetName(type),
                      fmt::format("({}, {})", gridRect.start.x, gridRect.start.y),
                      fmt::format("({}, {})", gridRect.end.x, gridRect.end.y));
}
