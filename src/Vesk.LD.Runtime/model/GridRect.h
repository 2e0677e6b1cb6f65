#pragma once
// A rectangle of whole grid cells with two inclusive corners in either order: a unit's extent, the
// grid's occupancy and the level bounds, with the editor's move, resize, flip and turn operations.

#include "Vesk.LD.Runtime/model/GridRectEdge.h"
#include "engine/math/Bounds.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/VectorInt.h"

#include <string>

// An integer box: position and size.
struct BoundsInt {
    engine::Vector3Int position;
    engine::Vector3Int size;
    friend bool operator==(const BoundsInt&, const BoundsInt&) = default;
};

struct GridRect {
    engine::Vector2Int start;
    engine::Vector2Int end;

    GridRect() = default;
    GridRect(engine::Vector2Int start, engine::Vector2Int end) : start(start), end(end) {}
    GridRect(int startX, int startY) : start(startX, startY), end(startX, startY) {}
    explicit GridRect(engine::Vector2Int start) : start(start), end(start) {}

    static GridRect Zero() { return GridRect(); }

    int minX() const { return start.x < end.x ? start.x : end.x; }
    int maxX() const { return start.x > end.x ? start.x : end.x; }
    int minY() const { return start.y < end.y ? start.y : end.y; }
    int maxY() const { return start.y > end.y ? start.y : end.y; }
    int width() const { return maxX() - minX() + 1; }
    int height() const { return maxY() - minY() + 1; }
    engine::Vector2Int size() const { return {width(), height()}; }
    engine::Vector2Int sizeRot90() const { return {height(), width()}; }
    // The size in world units at the world grid's cell size.
    engine::Vector2 worldSize() const;

    void Set(engine::Vector2Int newStart, engine::Vector2Int newEnd) {
        start = newStart;
        end = newEnd;
    }
    void SetStartAndSize(engine::Vector2Int newStart, engine::Vector2Int newSize) {
        start = newStart;
        end = newStart + newSize - engine::Vector2Int(1, 1);
    }
    // The setters and moves below change nothing when the new value would pass the other corner.
    void SetStartX(int x);
    void SetStartY(int y);
    void SetEndX(int x);
    void SetEndY(int y);
    void MoveStartX(int d);
    void MoveStartY(int d);
    void MoveEndX(int d);
    void MoveEndY(int d);

    GridRect MoveByOffset(engine::Vector2Int d) {
        start = start + d;
        end = end + d;
        return *this;
    }
    GridRect Calibrate() {
        const engine::Vector2Int lo(minX(), minY()), hi(maxX(), maxY());
        start = lo;
        end = hi;
        return *this;
    }
    void Encapsulate(const GridRect& rect) {
        Encapsulate(rect.start);
        Encapsulate(rect.end);
    }
    // Assumes a calibrated rectangle.
    void Encapsulate(engine::Vector2Int cell);
    void ResizeByEdge(GridRectEdge edge, engine::Vector2Int d);

    friend GridRect operator+(const GridRect& rect, engine::Vector2Int d) {
        return {rect.start + d, rect.end + d};
    }

    // Same cells, whatever the corner order.
    bool Equals(const GridRect& other) const {
        return minX() == other.minX() && maxX() == other.maxX() && minY() == other.minY() &&
               maxY() == other.maxY();
    }
    bool Contain(engine::Vector2Int cell) const {
        return minX() <= cell.x && cell.x <= maxX() && minY() <= cell.y && cell.y <= maxY();
    }
    // The world centre of the rectangle.
    engine::Vector3 GetWorldPos() const;
    BoundsInt GetBoundsInt() const { return {{minX(), minY(), 0}, {width(), height(), 1}}; }
    // A rectangle of the new size centred on this one; halves round to the even cell.
    GridRect GetNewSizeRect(engine::Vector2 newSize) const;
    // Transposed about the centre cell; not calibrated.
    GridRect GetFlipHV() const;
    // A clockwise quarter turn about the centre cell; not calibrated.
    GridRect GetRotateClockwise90() const;
    // The centre cell, rounded down also below zero.
    engine::Vector2Int CenterCell() const;

    std::string ToString() const;
};

// The box around rectangles in cell units (z = 0), grown one rectangle at a time.
struct GridRectBounds {
    engine::Bounds box;
    bool empty = true;
    void Add(const GridRect& rect);
};
