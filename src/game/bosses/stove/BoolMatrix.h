#pragma once
// A two-dimensional grid of flags stored flat, row after row, so that it serialises as one array:
// the cell mask of a stove fire pattern. Entry [r, c] is flat entry r × columns + c.

#include "engine/save/SaveValue.h"

#include <optional>
#include <string>
#include <vector>

// A [rows, columns] array of flags; either dimension may be 0.
class BoolArray2D {
public:
    BoolArray2D() = default;
    BoolArray2D(int rows, int columns);

    int GetLength(int dimension) const { return dimension == 0 ? rows_ : columns_; }
    bool Get(int r, int c) const;
    void Set(int r, int c, bool value);

private:
    int rows_ = 0;
    int columns_ = 0;
    std::vector<bool> cells_;
};

class BoolMatrix {
public:
    std::vector<bool> flatArray;
    int rows = 0;
    int columns = 0;

    BoolMatrix() = default;
    explicit BoolMatrix(const BoolArray2D& matrix);

    BoolArray2D To2DArray() const;
    // Whether `flatArray` holds exactly rows × columns entries.
    bool IsConsistent() const;

    // The stored form {"flatArray": [...], "rows": R, "columns": C}; none with `error` for another
    // shape, negative dimensions or a flat array of another length.
    static std::optional<BoolMatrix> FromJson(const engine::save::Json& json, std::string& error);
    engine::save::Json ToJson() const;
};
