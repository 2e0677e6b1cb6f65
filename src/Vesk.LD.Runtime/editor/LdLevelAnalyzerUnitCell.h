#pragma once
// One cell of the level analyser's panel: the icon of a unit type in the current tile theme.

#include "Vesk.LD.Runtime/model/UnitType.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine::ui {
class Image;
}

class LdLevelAnalyzerUnitCell : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Image> mainImage;

    void SetUnitType(UnitType type);
    UnitType unitType() const { return type_; }

private:
    UnitType type_ = UnitType::None;
};
