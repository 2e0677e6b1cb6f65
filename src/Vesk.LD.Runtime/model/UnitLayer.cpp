/*
 * Builds layer names from the enum table, using the number for unnamed values.
 */
#include "Vesk.LD.Runtime/model/UnitLayer.h"

std::string UnitLayerExtensions::GetName(UnitLayer layer) {
    const auto name = EnumInfoOf(layer).NameOf(static_cast<int32_t>(layer));
    return "Layer " + (name.empty() ? std::to_string(static_cast<int32_t>(layer)) : std::string(name));
}
