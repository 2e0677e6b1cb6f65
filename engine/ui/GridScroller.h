#pragma once
// A recycling grid over a vertical `ScrollRect`: `Generate(count, init)` lays out `count` cells of
// `cellTemplate`, `cellsPerRow` to a row, but keeps alive only the rows in view plus one. Each live
// cell carries a `GridScrollerCell` whose `onGenerated` is raised with the cell's index whenever the
// cell takes an index, first or after recycling. `JumpTo` scrolls an index into view or to the
// middle, clamped at the ends. The cell objects are made once per `Generate` and reused afterwards.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/input/InputMapping.h"
#include "engine/math/Vector2.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {
struct Template;
}

namespace engine::ui {

class ScrollRect;

class GridScrollerCell final : public Behaviour {
public:
    input::Signal<int> onGenerated;
    // The index the cell shows, -1 while it is parked.
    int index = -1;
};

class GridScroller final : public Behaviour {
public:
    enum class JumpMode { OnScreen, Centred };

    Ref<ScrollRect> scrollRect;
    std::shared_ptr<Template> cellTemplate;
    int cellsPerRow = 3;
    Vector2 cellSize{160, 160};
    Vector2 spacing{10, 10};

    // Destroys every cell; the count goes to 0.
    void Clear();
    // Makes the cells for `count` indices; `init` runs once on each new cell object before its first
    // index.
    void Generate(int count, const std::function<void(GameObject& cell)>& init);
    void JumpTo(int index, JumpMode mode);

    int count() const { return count_; }
    // The cell objects alive, whether they show an index or are parked.
    int liveCells() const { return static_cast<int>(cells_.size()); }
    // The live cell showing `index`, or none when it is out of view.
    GameObject* CellAt(int index) const;
    // Every live cell's component, in no particular order.
    std::vector<GridScrollerCell*> Cells() const;

    // Moves cells to the rows that came into view.
    void LateUpdate() override;

private:
    float Pitch() const { return cellSize.y + spacing.y; }
    int Rows() const;
    int FirstVisibleRow();
    void Refresh(bool force);

    std::vector<Ref<GridScrollerCell>> cells_;
    int count_ = 0;
    int firstRow_ = -1;
};

} // namespace engine::ui
