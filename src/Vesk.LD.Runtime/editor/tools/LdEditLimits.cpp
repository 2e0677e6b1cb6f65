/*
 * Checks a rectangle, and optionally the unit records about to be added, against the bounds in
 * LevelLimits and words the first bound it breaks. Refusal only returns the text, so a caller that
 * wants no notice uses it alone, while Refuse also shows it and turns it into a yes or no.
 */
#include "Vesk.LD.Runtime/editor/tools/LdEditLimits.h"

#include "Vesk.LD.Runtime/model/LayerGrid.h"
#include "Vesk.LD.Runtime/model/LayerGridManager.h"
#include "Vesk.LD.Runtime/model/LevelLimits.h"
#include "Vesk.LD.Runtime/model/TextNotification.h"

#include <fmt/format.h>

namespace ld_edit_limits {

std::optional<std::string> Refusal(const GridRect& rect, const LayerGridManager* layers, int newRecords) {
    const int32_t x0 = rect.start.x, y0 = rect.start.y, x1 = rect.end.x, y1 = rect.end.y;
    if (!LevelLimits::CoordinateWithin(x0) || !LevelLimits::CoordinateWithin(y0) ||
        !LevelLimits::CoordinateWithin(x1) || !LevelLimits::CoordinateWithin(y1))
        return fmt::format("Out of level bounds: ±{}", LevelLimits::kMaxCellCoordinate);
    if (!LevelLimits::RectWithin(x0, y0, x1, y1))
        return fmt::format("Max side: {}", LevelLimits::kMaxRectSide);
    // A null grid manager or zero new records skips the count, which suits a move because it adds
    // no record.
    if (layers && newRecords > 0) {
        int64_t records = 0;
        for (const auto& layer : layers->layerList())
            if (const LayerGrid* grid = layer.Get())
                records += grid->unitCount();
        // Landing exactly on the maximum is still accepted.
        if (records + newRecords > LevelLimits::kMaxUnitRecords)
            return fmt::format("Max units: {}", LevelLimits::kMaxUnitRecords);
    }
    return std::nullopt;
}

bool Refuse(const GridRect& rect, const LayerGridManager* layers, int newRecords) {
    const std::optional<std::string> notice = Refusal(rect, layers, newRecords);
    if (notice)
        TextNotification::Show(*notice);
    return notice.has_value();
}

} // namespace ld_edit_limits
