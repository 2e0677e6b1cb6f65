#pragma once
// How the editor draws a unit type where it has no icon: the type's name on a square of the type's
// own colour. The hue follows the type's catalogue and the shade its place in the catalogue, so
// kinds of one family look alike and neighbours still differ.

#include "Vesk.LD.Runtime/model/UnitType.h"
#include "engine/math/Color.h"

#include <string>

namespace engine::ui {
class Image;
class Text;
} // namespace engine::ui

namespace LdUnitIcon {

engine::Color ColorOf(UnitType type);
// The member's name with a space before each inner capital ("Gravity Ground Rack"), so that it wraps.
std::string LabelOf(UnitType type);
// The type's icon for the theme when the catalogue has one, else its colour and name. None empties
// both and turns them off.
void Show(engine::ui::Image* image, engine::ui::Text* label, UnitType type, int themeNumber);

} // namespace LdUnitIcon
