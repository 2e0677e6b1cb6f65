#pragma once
// The editor never makes a level its own reader refuses: a rectangle a tool would put on the grid
// past the level file's bounds is refused like an occupied one, with one notice naming the bound.

#include "Vesk.LD.Runtime/model/GridRect.h"

#include <optional>
#include <string>

class LayerGridManager;

namespace ld_edit_limits {

// The notice for a rectangle past the bounds, or none when it fits; `newRecords` more unit records
// are counted against the level's record bound.
std::optional<std::string> Refusal(const GridRect& rect, const LayerGridManager* layers, int newRecords);
// Shows the refusal's notice and answers whether there was one.
bool Refuse(const GridRect& rect, const LayerGridManager* layers, int newRecords);

} // namespace ld_edit_limits
