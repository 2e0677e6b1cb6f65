/*
 * Converts a flag grid between its two-dimensional form, its flat form and JSON. BoolArray2D
 * checks every access, while BoolMatrix has public fields that can disagree, so FromJson ends with
 * IsConsistent and To2DArray copes with a flat array of the wrong length.
 */
#include "game/bosses/stove/BoolMatrix.h"

#include <fmt/format.h>

#include <stdexcept>

// Negative sizes become 0 before the cell count is computed; cast to size_t they would ask for a
// huge array.
BoolArray2D::BoolArray2D(int rows, int columns)
    : rows_(rows < 0 ? 0 : rows), columns_(columns < 0 ? 0 : columns),
      cells_(static_cast<size_t>(rows_) * static_cast<size_t>(columns_), false) {}

// Each index is tested on its own, because a flat test would let wrong cells through: in a 2 × 3
// grid [0, 3] would read entry 3, which is [1, 0].
bool BoolArray2D::Get(int r, int c) const {
    if (r < 0 || r >= rows_ || c < 0 || c >= columns_)
        throw std::out_of_range(fmt::format("BoolArray2D: [{}, {}] outside [{}, {}]", r, c, rows_, columns_));
    return cells_[static_cast<size_t>(r) * static_cast<size_t>(columns_) + static_cast<size_t>(c)];
}

void BoolArray2D::Set(int r, int c, bool value) {
    if (r < 0 || r >= rows_ || c < 0 || c >= columns_)
        throw std::out_of_range(fmt::format("BoolArray2D: [{}, {}] outside [{}, {}]", r, c, rows_, columns_));
    cells_[static_cast<size_t>(r) * static_cast<size_t>(columns_) + static_cast<size_t>(c)] = value;
}

BoolMatrix::BoolMatrix(const BoolArray2D& matrix) : rows(matrix.GetLength(0)), columns(matrix.GetLength(1)) {
    flatArray.reserve(static_cast<size_t>(rows) * static_cast<size_t>(columns));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            flatArray.push_back(matrix.Get(r, c));
}

BoolArray2D BoolMatrix::To2DArray() const {
    BoolArray2D matrix(rows, columns);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const size_t k = static_cast<size_t>(r) * static_cast<size_t>(columns) + static_cast<size_t>(c);
            // Entries missing from a short flat array read as false, and surplus ones are ignored.
            matrix.Set(r, c, k < flatArray.size() && flatArray[k]);
        }
    return matrix;
}

bool BoolMatrix::IsConsistent() const {
    return rows >= 0 && columns >= 0 &&
           flatArray.size() == static_cast<size_t>(rows) * static_cast<size_t>(columns);
}

// Types are checked before any value is read, and `error` is written on failure alone.
std::optional<BoolMatrix> BoolMatrix::FromJson(const engine::save::Json& json, std::string& error) {
    if (!json.is_object() || !json.contains("flatArray") || !json["flatArray"].is_array() ||
        !json.contains("rows") || !json["rows"].is_number_integer() || !json.contains("columns") ||
        !json["columns"].is_number_integer()) {
        error = "a mask needs \"flatArray\" (flags), \"rows\" and \"columns\" (whole numbers)";
        return std::nullopt;
    }
    BoolMatrix matrix;
    // Read as 64 bits so that the range test sees the number before it is narrowed to int.
    const auto rows = json["rows"].get<int64_t>();
    const auto columns = json["columns"].get<int64_t>();
    // The upper limit keeps rows × columns at 16,777,216 or less.
    if (rows < 0 || columns < 0 || rows > 4096 || columns > 4096) {
        error = fmt::format("a mask of {} × {} cells", rows, columns);
        return std::nullopt;
    }
    matrix.rows = static_cast<int>(rows);
    matrix.columns = static_cast<int>(columns);
    for (const auto& cell : json["flatArray"]) {
        if (!cell.is_boolean()) {
            error = "a mask's \"flatArray\" holds only true and false";
            return std::nullopt;
        }
        matrix.flatArray.push_back(cell.get<bool>());
    }
    // Catches a flag count that does not fit, such as 5 flags for 2 × 3.
    if (!matrix.IsConsistent()) {
        error = fmt::format("a mask of {} × {} cells holds {} flags", rows, columns, matrix.flatArray.size());
        return std::nullopt;
    }
    return matrix;
}

engine::save::Json BoolMatrix::ToJson() const {
    engine::save::Json json = engine::save::Json::object();
    json["flatArray"] = engine::save::Json::array();
    for (bool cell : flatArray)
        json["flatArray"].push_back(cell);
    json["rows"] = rows;
    json["columns"] = columns;
    return json;
}
