/*
 * Sorts kinds into catalogues by their numeric value and passes trigger questions on to the tables
 * of UnitSettings.
 */
#include "Vesk.LD.Runtime/model/UnitType.h"

#include "Vesk.LD.Runtime/model/UnitSettings.h"

#include <array>

namespace {

constexpr std::array<UnitType, 11> kUnitTypeCataLog = {
    UnitType::Wall,   UnitType::Tube,     UnitType::DecorationBack, UnitType::Damagable,
    UnitType::Player, UnitType::Button,   UnitType::Gate,           UnitType::Prop,
    UnitType::Misc,   UnitType::ToolMisc, UnitType::Exit,
};

} // namespace

// Bases have their low five bits clear, so the test accepts base to base + 31: KeyReference (4612)
// XOR ToolMisc (4608) is 4.
UnitType UnitTypeExtensions::GetCatalog(UnitType type) {
    const auto value = static_cast<uint32_t>(type);
    for (UnitType catalogue : kUnitTypeCataLog)
        if ((value ^ static_cast<uint32_t>(catalogue)) < 32u)
            return catalogue;
    return UnitType::None;
}

bool UnitTypeExtensions::IsTriggerSource(UnitType type) {
    return UnitSettings::IsTriggerSource(type);
}

bool UnitTypeExtensions::IsTriggerTarget(UnitType type) {
    return UnitSettings::IsTriggerTarget(type);
}

// Players and the ToolMisc catalogue are hidden as groups, but the switch matches single kinds:
// Wall (256) is hidden, Glass (257) is not.
bool UnitTypeExtensions::HideInLevelAnalyzer(UnitType type) {
    if (type == UnitType::PlayerCheckPoint || IsPlayer(type) || GetCatalog(type) == UnitType::ToolMisc)
        return true;
    switch (type) {
    case UnitType::Wall:
    case UnitType::Platform:
    case UnitType::CameraBounds:
    case UnitType::GeneralTriggerArea:
    case UnitType::WireBody:
        return true;
    default:
        return false;
    }
}

// An unnamed value such as 300 gives "300", so the result is never empty.
std::string UnitTypeExtensions::GetName(UnitType type) {
    const auto name = EnumInfoOf(type).NameOf(static_cast<int32_t>(type));
    return name.empty() ? std::to_string(static_cast<int32_t>(type)) : std::string(name);
}
