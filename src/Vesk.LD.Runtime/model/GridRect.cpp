/*
 * Implements the editing, measuring and turning of cell rectangles. Corners are inclusive, so a
 * size counts both end cells. Edits through ResizeByEdge go to the Move methods, which refuse a
 * step past the other corner instead of clamping it; flips and turns pivot on CenterCell and
 * return new rectangles.
 */
#include "Vesk.LD.Runtime/model/GridRect.h"

#include "Vesk.LD.Runtime/model/WorldGrid.h"
#include "engine/math/Mathf.h"

#include <fmt/format.h>

using engine::Mathf;
using engine::Vector2Int;

engine::Vector2 GridRect::worldSize() const {
    return WorldGrid::GetWorldVector(size());
}

void GridRect::SetStartX(int x) {
    if (x <= end.x)
        start.x = x;
}
void GridRect::SetStartY(int y) {
    if (y <= end.y)
        start.y = y;
}
void GridRect::SetEndX(int x) {
    if (x >= start.x)
        end.x = x;
}
void GridRect::SetEndY(int y) {
    if (y >= start.y)
        end.y = y;
}
// A one-cell rectangle at x 4 can move its start to 3, but a move to 5 is refused and leaves it at
// 4.
void GridRect::MoveStartX(int d) {
    const int n = minX() + d;
    if (n <= end.x)
        start.x = n;
}
void GridRect::MoveStartY(int d) {
    const int n = minY() + d;
    if (n <= end.y)
        start.y = n;
}
void GridRect::MoveEndX(int d) {
    const int n = maxX() + d;
    if (n >= start.x)
        end.x = n;
}
void GridRect::MoveEndY(int d) {
    const int n = maxY() + d;
    if (n >= start.y)
        end.y = n;
}

// With reversed corners this could shrink the rectangle: start 5, end 2 and cell 3 would give 3 to
// 3.
void GridRect::Encapsulate(Vector2Int cell) {
    if (cell.x < start.x)
        start.x = cell.x;
    if (cell.y < start.y)
        start.y = cell.y;
    if (cell.x > end.x)
        end.x = cell.x;
    if (cell.y > end.y)
        end.y = cell.y;
}

void GridRect::ResizeByEdge(GridRectEdge edge, Vector2Int d) {
    switch (edge) {
    case GridRectEdge::TOP:
        MoveEndY(d.y);
        break;
    case GridRectEdge::BOTTOM:
        MoveStartY(d.y);
        break;
    case GridRectEdge::LEFT:
        MoveStartX(d.x);
        break;
    case GridRectEdge::RIGHT:
        MoveEndX(d.x);
        break;
    case GridRectEdge::TOP_BOTTOM:
        // The end goes first to make room for an upward move: a single row at y 2 moved by 1
        // becomes 3 to 3, while start first would be refused.
        MoveEndY(d.y);
        MoveStartY(d.y);
        break;
    case GridRectEdge::TOP_LEFT:
        MoveEndY(d.y);
        MoveStartX(d.x);
        break;
    case GridRectEdge::TOP_RIGHT:
        MoveEndY(d.y);
        MoveEndX(d.x);
        break;
    case GridRectEdge::BOTTOM_LEFT:
        MoveStartY(d.y);
        MoveStartX(d.x);
        break;
    case GridRectEdge::BOTTOM_RIGHT:
        MoveStartY(d.y);
        MoveEndX(d.x);
        break;
    case GridRectEdge::NONE:
        break;
    }
}

engine::Vector3 GridRect::GetWorldPos() const {
    const engine::Vector3 a = WorldGrid::GetWorldPosByGridPos(start);
    if (start == end)
        return a;
    const engine::Vector3 b = WorldGrid::GetWorldPosByGridPos(end);
    return (a + b) * 0.5f;
}

GridRect GridRect::GetNewSizeRect(engine::Vector2 newSize) const {
    const float cx = float(end.x - start.x) * 0.5f + float(start.x);
    const float cy = float(end.y - start.y) * 0.5f + float(start.y);
    const float sx = cx - newSize.x * 0.5f;
    const float sy = cy - newSize.y * 0.5f;
    const Vector2Int s(Mathf::RoundToInt(sx), Mathf::RoundToInt(sy));
    // The end is derived from the rounded start, which keeps a whole size exact: columns 2 to 5
    // resized to 2 start at 2.5, rounded to 2, and end at 3.
    const Vector2Int e(Mathf::RoundToInt(float(s.x) + newSize.x - 1.0f),
                       Mathf::RoundToInt(float(s.y) + newSize.y - 1.0f));
    return {s, e};
}

Vector2Int GridRect::CenterCell() const {
    // Floor division keeps the rounding direction below zero: -3 and 0 give -2, where plain
    // division would give -1.
    return {Mathf::FloorDiv(start.x + end.x, 2), Mathf::FloorDiv(start.y + end.y, 2)};
}

// Swaps the x and y distances from the centre: (0, 0) to (4, 2) has centre (2, 1) and becomes (1,
// -1) to (3, 3).
GridRect GridRect::GetFlipHV() const {
    const Vector2Int c = CenterCell();
    return {{c.x - (c.y - start.y), c.y - (c.x - start.x)}, {c.x + (end.y - c.y), c.y + (end.x - c.x)}};
}

// As GetFlipHV but with the x offsets negated, so the same rectangle gives start (3, -1) and end
// (1, 3), with start.x above end.x.
GridRect GridRect::GetRotateClockwise90() const {
    const Vector2Int c = CenterCell();
    return {{c.x + (c.y - start.y), c.y - (c.x - start.x)}, {c.x - (end.y - c.y), c.y + (end.x - c.x)}};
}

std::string GridRect::ToString() const {
    // In 64 bits: a refused file's rectangle may span more than an int holds, and its message names it.
    const int64_t wide = int64_t(maxX()) - minX() + 1;
    const int64_t high = int64_t(maxY()) - minY() + 1;
    return fmt::format("GridRect ({}, {}) to ({}, {}), width {}, height {}", start.x, start.y, end.x, end.y,
                       wide, high);
}

void GridRectBounds::Add(const GridRect& rect) {
    const engine::Vector3 lo(float(rect.minX()), float(rect.minY()), 0.0f);
    const engine::Vector3 hi(float(rect.maxX()), float(rect.maxY()), 0.0f);
    // The first rectangle replaces the default box, which would otherwise pull the origin into the
    // result. The box spans cell indices, so columns 2 to 5 measure 3, not 4.
    if (empty) {
        box.SetMinMax(lo, hi);
        empty = false;
    } else {
        box.Encapsulate(lo);
        box.Encapsulate(hi);
    }
}
