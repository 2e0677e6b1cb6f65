/*
 * Sizes and places equal cells in a row-by-row grid. In flexible mode the horizontal pass asks for
 * widths without reading the rect, while the vertical pass and SetLayout go through Columns, which
 * does read its width. That width must therefore be settled before heights are calculated or
 * children placed.
 */
#include "engine/ui/GridLayoutGroup.h"

#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

int GridLayoutGroup::Columns(int count) {
    switch (constraint) {
    case Constraint::FixedColumnCount:
        return std::max(1, constraintCount);
    case Constraint::FixedRowCount: {
        int rows = std::max(1, constraintCount);
        return std::max(1, (count + rows - 1) / rows);
    }
    case Constraint::Flexible:
        break;
    }
    float width = Own()->rect().width;
    // n cells have n - 1 gaps, so one extra spacing evens out the division: width 430, cells of
    // 100 and spacing 10 give 440 / 110 = 4. The 0.001 keeps float rounding from losing a column
    // that just fits.
    int fit = int(std::floor((width - padding.horizontal() + spacing.x + 0.001f) / (cellSize.x + spacing.x)));
    return std::max(1, fit);
}

bool GridLayoutGroup::AddToStamp(LayoutStamp& stamp) const {
    stamp.Add(padding.left), stamp.Add(padding.right), stamp.Add(padding.top), stamp.Add(padding.bottom);
    stamp.Add(int(childAlignment));
    stamp.Add(cellSize.x), stamp.Add(cellSize.y), stamp.Add(spacing.x), stamp.Add(spacing.y);
    stamp.Add(int(constraint)), stamp.Add(constraintCount);
    return true;
}

void GridLayoutGroup::CalculateLayoutInput(int axis) {
    int count = int(RectChildren().size());
    if (axis == 0) {
        // Flexible mode aims for a near-square here: 10 children give ceil(3.16) = 4 columns as
        // the wider size and one column as the smaller.
        int columns = constraint == Constraint::Flexible
                          ? std::max(1, int(std::ceil(std::sqrt(float(count)))))
                          : Columns(count);
        int minColumns = constraint == Constraint::Flexible ? 1 : columns;
        float pad = padding.horizontal();
        sizes_[0] = {pad + (cellSize.x + spacing.x) * float(minColumns) - spacing.x,
                     pad + (cellSize.x + spacing.x) * float(columns) - spacing.x, 0};
        return;
    }
    int columns = Columns(count);
    int rows = (count + columns - 1) / columns;
    float height = padding.vertical() + (cellSize.y + spacing.y) * float(rows) - spacing.y;
    sizes_[1] = {height, height, 0};
}

void GridLayoutGroup::SetLayout(int axis) {
    const auto& children = RectChildren();
    int count = int(children.size());
    if (count == 0)
        return;
    // Capped at the count so the start offset is worked out for the columns really filled: 2
    // children with room for 5 are aligned as a block of 2.
    int columns = std::min(Columns(count), count);
    int rows = (count + columns - 1) / columns;
    float required = axis == 0 ? float(columns) * cellSize.x + float(columns - 1) * spacing.x
                               : float(rows) * cellSize.y + float(rows - 1) * spacing.y;
    float start = GetStartOffset(axis, required);
    for (int i = 0; i < count; ++i) {
        int cell = axis == 0 ? i % columns : i / columns;
        float step = axis == 0 ? cellSize.x + spacing.x : cellSize.y + spacing.y;
        SetChildAlongAxis(*children[size_t(i)], axis, start + step * float(cell),
                          axis == 0 ? cellSize.x : cellSize.y);
    }
}

} // namespace engine::ui
