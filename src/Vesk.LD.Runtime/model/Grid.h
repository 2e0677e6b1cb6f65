/*
 * Keeps the cells in one flat vector, which the public calls reach through Index. Reads outside
 * the grid give T{} and writes there are dropped, while At skips that check. T must be default
 * constructible, as T{} doubles as the empty cell.
 */
#pragma once
// A fixed-size 2D array of cells indexed [x, y]; cells outside it do not exist and read as empty.

#include "engine/math/VectorInt.h"

#include <cstddef>
#include <vector>

template <class T>
class Grid {
public:
    explicit Grid(engine::Vector2Int size) : Grid(size.x, size.y) {}
    // A negative size becomes 0, giving a grid with no cells. The members are read through this
    // because the parameters of the same name hold the unclamped values.
    Grid(int width, int height)
        : width(width > 0 ? width : 0), height(height > 0 ? height : 0),
          gridArray(static_cast<std::size_t>(this->width) * static_cast<std::size_t>(this->height)) {}

    int width;
    int height;

    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }

    bool HasValue(int x, int y) const {
        if (!Inside(x, y))
            return false;
        const T& value = gridArray[Index(x, y)];
        // A type with its own hasValue() decides for itself; for others T{} counts as empty, so a
        // 0 in a Grid<int> reads as no value.
        if constexpr (requires { value.hasValue(); })
            return value.hasValue();
        else
            return !(value == T{});
    }
    bool HasValue(engine::Vector2Int cell) const { return HasValue(cell.x, cell.y); }

    void SetValue(int x, int y, T value) {
        if (Inside(x, y))
            gridArray[Index(x, y)] = std::move(value);
    }
    void SetValue(engine::Vector2Int cell, T value) { SetValue(cell.x, cell.y, std::move(value)); }

    T GetValue(int x, int y) const { return Inside(x, y) ? gridArray[Index(x, y)] : T{}; }
    T GetValue(engine::Vector2Int cell) const { return GetValue(cell.x, cell.y); }

    // The cell in place, for callers that have checked `Inside`; no copy.
    T& At(int x, int y) { return gridArray[Index(x, y)]; }
    const T& At(int x, int y) const { return gridArray[Index(x, y)]; }

    void Clear() {
        for (T& value : gridArray)
            value = T{};
    }

private:
    std::size_t Index(int x, int y) const {
        // Cells of one column are adjacent: with height 3, cell (2, 1) is at 2 * 3 + 1 = 7.
        // Changing height after construction would break this mapping.
        return static_cast<std::size_t>(x) * static_cast<std::size_t>(height) + static_cast<std::size_t>(y);
    }
    std::vector<T> gridArray;
};
