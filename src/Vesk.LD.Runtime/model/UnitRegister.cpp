/*
 * Looks the sibling Unit's type up in the catalogue asset itself rather than in the tables
 * InitSingleton builds, so it works before those exist.
 */
#include "Vesk.LD.Runtime/model/UnitRegister.h"

#include "Vesk.LD.Runtime/model/Unit.h"
#include "Vesk.LD.Runtime/model/UnitSettings.h"
#include "engine/core/GameObject.h"

void UnitRegister::Read() {
    const Unit* unit = GetComponent<Unit>();
    if (!unit)
        return;
    const auto asset = UnitSettings::ReadFromDisk();
    if (!asset)
        return;
    // The first matching entry wins here and in the tool list.
    for (const auto& entry : asset->prefabList) {
        if (entry.type == unit->type) {
            layer = entry.layer;
            break;
        }
    }
    for (const auto& entry : asset->toolList) {
        if (entry.type == unit->type) {
            toolType = entry.toolType;
            isDraggable = entry.isDraggable;
            break;
        }
    }
    // There is no break, so a kind listed on pages 1 and 3 ends with 3.
    for (std::size_t page = 0; page < asset->toolCatalogueList.size(); ++page)
        for (const auto& entry : asset->toolCatalogueList[page].data)
            if (entry.type == unit->type)
                catalogueIndex = static_cast<int32_t>(page);
}
