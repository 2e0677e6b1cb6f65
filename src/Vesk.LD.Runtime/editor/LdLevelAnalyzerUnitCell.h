#pragma once
// One cell of the level analyser's panel: the icon of a unit type in the current tile theme, or,
// where the type has none, its name on a square of its colour.

#include "Vesk.LD.Runtime/model/UnitType.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine::ui {
class Image;
class Text;
} // namespace engine::ui

class LdLevelAnalyzerUnitCell : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Image> mainImage;
    // The type's name where it has no icon; may be none.
    engine::Ref<engine::ui::Text> nameLabel;

    void SetUnitType(UnitType type);
    UnitType unitType() const { return type_; }

private:
    UnitType type_ = UnitType::None;
};
