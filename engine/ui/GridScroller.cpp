/*
 * Shows a long grid through a small set of reused cells. Generate sizes the content for the full
 * count, makes the cells and fills them; after that LateUpdate and JumpTo call Refresh, which
 * turns the scroll position into a first row and reassigns cells only when that row changes.
 * Everything rests on cells_ keeping its size and order between two Generate calls, since an index
 * finds its cell by remainder.
 */
#include "engine/ui/GridScroller.h"

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

int GridScroller::Rows() const {
    const int perRow = std::max(1, cellsPerRow);
    // Rounds up so a part-filled last row counts: 10 cells at 3 per row give 12 / 3 = 4 rows.
    return (count_ + perRow - 1) / perRow;
}

void GridScroller::Clear() {
    for (const Ref<GridScrollerCell>& cell : cells_)
        if (GridScrollerCell* live = cell.Get())
            Destroy(live->gameObject());
    cells_.clear();
    count_ = 0;
    firstRow_ = -1;
    if (ScrollRect* scroll = scrollRect.Get())
        if (RectTransform* content = scroll->content.Get())
            content->sizeDelta.y = 0;
}

void GridScroller::Generate(int count, const std::function<void(GameObject& cell)>& init) {
    Clear();
    ScrollRect* scroll = scrollRect.Get();
    RectTransform* content = scroll ? scroll->content.Get() : nullptr;
    if (!scroll || !content || !cellTemplate || count <= 0)
        return;
    count_ = count;
    const int perRow = std::max(1, cellsPerRow);
    // The last row has no gap below it: 10 rows at a pitch of 170 with spacing 10 make 1690.
    content->sizeDelta.y = static_cast<float>(Rows()) * Pitch() - spacing.y;
    RectTransform* view = scroll->viewport ? scroll->viewport.Get() : scroll->GetComponent<RectTransform>();
    const float viewHeight = view ? view->rect().height : cellSize.y;
    // The rows in view plus one, never more than there are.
    const int rows = std::min(Rows(), static_cast<int>(std::ceil(viewHeight / Pitch())) + 1);
    // With 30 cells at 3 per row, a pitch of 170 and a view 400 high, ceil(2.35) + 1 = 4 rows, so
    // 12 cells are made.
    const int alive = std::min(count_, rows * perRow);
    cells_.reserve(static_cast<size_t>(alive));
    for (int i = 0; i < alive; ++i) {
        GameObject* object = Instantiate(*cellTemplate, content->transform());
        auto* rect = object->GetComponent<RectTransform>();
        if (!rect)
            rect = object->AddComponent<RectTransform>();
        // Pinned to the content's top-left corner, which lets Refresh place a cell by column to
        // the right and by row downwards, as a negative y.
        rect->anchorMin = rect->anchorMax = {0, 1};
        rect->pivot = {0, 1};
        rect->sizeDelta = cellSize;
        auto* cell = object->GetComponent<GridScrollerCell>();
        if (!cell)
            cell = object->AddComponent<GridScrollerCell>();
        // Runs before the forced Refresh below, so a handler that init connects to onGenerated
        // also receives the cell's first index.
        if (init)
            init(*object);
        cells_.emplace_back(cell);
    }
    scroll->SetVerticalNormalizedPosition(1);
    Refresh(true);
}

int GridScroller::FirstVisibleRow() {
    ScrollRect* scroll = scrollRect.Get();
    if (!scroll)
        return 0;
    // The normalized position is 1 at the top and 0 at the bottom, so it is flipped to get the
    // distance scrolled down.
    const float offset = (1 - scroll->verticalNormalizedPosition()) * scroll->ScrollableHeight();
    const int rowsAlive = cellsPerRow > 0 ? static_cast<int>(cells_.size()) / std::max(1, cellsPerRow) : 0;
    const int first = static_cast<int>(std::floor(std::max(0.0f, offset) / Pitch()));
    // Stops early enough for the live rows to end at the last row: 10 rows with 4 alive allow a
    // first row of at most 6.
    return std::clamp(first, 0, std::max(0, Rows() - rowsAlive));
}

void GridScroller::Refresh(bool force) {
    if (cells_.empty())
        return;
    const int first = FirstVisibleRow();
    if (!force && first == firstRow_)
        return;
    firstRow_ = first;
    const int perRow = std::max(1, cellsPerRow);
    const int alive = static_cast<int>(cells_.size());
    const int start = first * perRow;
    // Index i lives in cell i mod alive: a row scrolled out hands its cells to the row scrolled in,
    // and the others keep theirs.
    for (int index = start; index < start + alive; ++index) {
        // With 12 cells at 3 per row, moving from first row 0 to 1 covers indices 3 to 14: 12, 13
        // and 14 take cells 0, 1 and 2, and the rest stay put.
        GridScrollerCell* cell = cells_[static_cast<size_t>(index % alive)].Get();
        if (!cell)
            continue;
        GameObject* object = cell->gameObject();
        if (index >= count_) {
            cell->index = -1;
            object->SetActive(false);
            continue;
        }
        auto* rect = object->GetComponent<RectTransform>();
        const int row = index / perRow;
        const int column = index % perRow;
        rect->anchoredPosition = {static_cast<float>(column) * (cellSize.x + spacing.x),
                                  -static_cast<float>(row) * Pitch()};
        object->SetActive(true);
        // The index is stored before the signal is raised, so a handler that calls CellAt already
        // finds this cell. A forced pass raises it even for an unchanged index.
        if (cell->index != index || force) {
            cell->index = index;
            cell->onGenerated.Raise(index);
        }
    }
}

void GridScroller::LateUpdate() {
    Refresh(false);
}

void GridScroller::JumpTo(int index, JumpMode mode) {
    ScrollRect* scroll = scrollRect.Get();
    if (!scroll || count_ <= 0)
        return;
    index = std::clamp(index, 0, count_ - 1);
    const float scrollable = scroll->ScrollableHeight();
    // Nothing to scroll; leaving here also avoids dividing by zero below.
    if (scrollable <= 0) {
        Refresh(false);
        return;
    }
    RectTransform* view = scroll->viewport ? scroll->viewport.Get() : scroll->GetComponent<RectTransform>();
    const float viewHeight = view ? view->rect().height : 0;
    const float top = static_cast<float>(index / std::max(1, cellsPerRow)) * Pitch();
    const float bottom = top + cellSize.y;
    float offset = (1 - scroll->verticalNormalizedPosition()) * scrollable;
    // OnScreen moves as little as possible: in a view 400 high at offset 0 with pitch 170, index
    // 14 at 3 per row spans 680 to 840, so the offset becomes 440. Centred gives 760 - 200 = 560.
    if (mode == JumpMode::Centred)
        offset = (top + bottom) / 2 - viewHeight / 2;
    else if (top < offset)
        offset = top;
    else if (bottom > offset + viewHeight)
        offset = bottom - viewHeight;
    offset = Mathf::Clamp(offset, 0.0f, scrollable);
    scroll->SetVerticalNormalizedPosition(1 - offset / scrollable);
    Refresh(false);
}

GameObject* GridScroller::CellAt(int index) const {
    // The index >= 0 test keeps a request for -1 from matching a parked cell.
    for (const Ref<GridScrollerCell>& cell : cells_)
        if (GridScrollerCell* live = cell.Get(); live && live->index == index && index >= 0)
            return live->gameObject();
    return nullptr;
}

std::vector<GridScrollerCell*> GridScroller::Cells() const {
    std::vector<GridScrollerCell*> list;
    for (const Ref<GridScrollerCell>& cell : cells_)
        if (GridScrollerCell* live = cell.Get())
            list.push_back(live);
    return list;
}

} // namespace engine::ui
