#pragma once
// One sector of a layer grid: the uid lists of its cells, stored in proportion to what it holds. A
// sector keeps a sorted array of the cells that have a list and turns into a dense block of every
// cell once that takes no more room. A cell holding one uid stores it in place; longer lists spill
// into UnitUidLists. Cells that once had a list keep their place when emptied, so that a unit moving
// back and forth does not reallocate. Lookups allocate nothing.

#include "Vesk.LD.Runtime/model/UnitUidList.h"
#include "engine/math/VectorInt.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

class LayerGridSector {
public:
    // The uids of one cell, in the order they were added; valid until the sector next changes.
    class Cell {
    public:
        std::size_t count() const { return many_ ? many_->count() : one_ ? 1 : 0; }
        bool hasValue() const { return count() > 0; }
        int32_t operator[](std::size_t index) const { return many_ ? (*many_)[index] : *one_; }
        bool Contains(int32_t uid) const;

    private:
        friend class LayerGridSector;
        const int32_t* one_ = nullptr;
        const UnitUidList* many_ = nullptr;
    };

    explicit LayerGridSector(engine::Vector2Int size);

    int width() const { return width_; }
    int height() const { return height_; }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    bool dense() const;
    // Cells that have a list, emptied ones included; every cell once the sector is dense.
    std::size_t listCount() const;

    // Empty outside the sector or where no list is.
    Cell At(int x, int y) const;
    bool HasValue(int x, int y) const { return At(x, y).hasValue(); }
    // Any cell of the block (clipped to the sector) holds a uid.
    bool AnyValue(int x0, int y0, int x1, int y1) const;
    // A block of cells, corners included.
    struct Block {
        int x0, y0, x1, y1;
    };

    // Appends the uid to every cell of the block, which must lie inside the sector.
    void Add(int x0, int y0, int x1, int y1, int32_t uid);
    // The same as adding the blocks one by one, in their order, but the sector makes room for all of
    // their cells in one pass: a unit made of many small blocks would otherwise shift the entries
    // once per block.
    void Add(std::span<const Block> blocks, int32_t uid);
    // Drops the uid's first occurrence from every cell of the block (inside the sector) that has it.
    void Remove(int x0, int y0, int x1, int y1, int32_t uid);

private:
    // A cell's two words: the uid it holds alone, and a tag (0 no uid, 1 the uid in place, 2 + i the
    // spilled list i). A sparse entry puts the cell's index (x * height + y) before them.
    static constexpr uint32_t kNone = 0;
    static constexpr uint32_t kOne = 1;
    static constexpr uint32_t kSpilled = 2;

    std::size_t cellTotal() const { return std::size_t(width_) * std::size_t(height_); }
    // The cell's words, or null without a list.
    const uint32_t* Find(uint32_t index) const;
    uint32_t* Find(uint32_t index) { return const_cast<uint32_t*>(std::as_const(*this).Find(index)); }
    // Gives every cell of the block a list, keeping the entries sorted; may make the sector dense.
    void MakeLists(std::span<const Block> blocks);
    void MakeDense();
    void AddTo(uint32_t* cell, int32_t uid);

    int width_;
    int height_;
    std::vector<uint32_t> words_;
    std::unique_ptr<std::vector<UnitUidList>> spilled_;
};
