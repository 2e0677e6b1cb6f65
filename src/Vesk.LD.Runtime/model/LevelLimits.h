#pragma once
// The bounds that level data from outside must keep. Within them every cell-rectangle sum, difference
// and centre fits in 32 bits, and no rectangle walk can run away.

#include <cstddef>
#include <cstdint>

struct LevelLimits {
    LevelLimits() = delete;

    static constexpr int32_t kMaxRectSide = 4096;
    static constexpr int32_t kMaxCellCoordinate = 1048576;
    static constexpr int64_t kMaxLevelCells = 4000000;
    static constexpr int32_t kMaxUnitRecords = 20000;
    static constexpr int32_t kMaxPointsPerRecord = 4096;
    // Bytes of a level's or a folder's name: far beyond any typed name, and short enough that every
    // name scan and every list row stays cheap.
    static constexpr size_t kMaxNameBytes = 1024;

    static constexpr bool CoordinateWithin(int32_t value) {
        return value >= -kMaxCellCoordinate && value <= kMaxCellCoordinate;
    }
    // Both corners within the coordinate range and both sides at most kMaxRectSide cells.
    static constexpr bool RectWithin(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
        if (!CoordinateWithin(x0) || !CoordinateWithin(y0) || !CoordinateWithin(x1) || !CoordinateWithin(y1))
            return false;
        const int64_t width = (x0 < x1 ? int64_t(x1) - x0 : int64_t(x0) - x1) + 1;
        const int64_t height = (y0 < y1 ? int64_t(y1) - y0 : int64_t(y0) - y1) + 1;
        return width <= kMaxRectSide && height <= kMaxRectSide;
    }
};
