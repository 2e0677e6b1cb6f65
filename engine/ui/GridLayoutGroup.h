#pragma once
// Places its children in cells of one size, row by row from the top-left, with spacing; the
// constraint fixes the number of columns or rows (else as many columns as fit).

#include "engine/math/Vector2.h"
#include "engine/ui/LayoutGroup.h"

namespace engine::ui {

class GridLayoutGroup final : public LayoutGroup {
public:
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vector2 cellSize{100, 100};
    Vector2 spacing{0, 0};
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    void CalculateLayoutInput(int axis) override;
    void SetLayout(int axis) override;
    bool AddToStamp(LayoutStamp& stamp) const override;

private:
    int Columns(int count);
};

} // namespace engine::ui
