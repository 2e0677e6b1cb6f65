#pragma once
// Authoring aid beside a template unit: shows the catalogue's layer, tool and page of the unit's kind.

#include "Vesk.LD.Runtime/model/LdEnums.h"
#include "Vesk.LD.Runtime/model/UnitLayer.h"
#include "engine/core/Component.h"

#include <cstdint>

class UnitRegister : public engine::Behaviour {
public:
    UnitLayer layer = UnitLayer::None;
    ToolType toolType = ToolType::None;
    bool isDraggable = false;
    int32_t catalogueIndex = 0;

    // Fills the fields from the catalogue asset; unchanged where it says nothing of the kind.
    void Read();
};
