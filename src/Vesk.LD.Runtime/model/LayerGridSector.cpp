/*
 * Stores the uids of one sector's cells in a single word array that starts sparse and turns dense
 * as it fills. A cell is found by its index, x * height + y, and its value and tag words mean the
 * same in both forms: no uid, one uid held in place, or the position of a longer list in spilled_.
 * Add first makes room for the cells it touches and then writes, while Remove empties cells but
 * gives no room back. A Cell from At() points into this storage, so a later Add can leave it
 * dangling.
 */
#include "Vesk.LD.Runtime/model/LayerGridSector.h"

#include <algorithm>
#include <utility>

namespace {

// A sparse entry is index, value and tag, sorted by index; a dense cell is value and tag alone,
// its index being its place.
constexpr std::size_t kSparseWords = 3;
constexpr std::size_t kDenseWords = 2;

} // namespace

bool LayerGridSector::Cell::Contains(int32_t uid) const {
    if (many_)
        return many_->Contains(uid);
    return one_ && *one_ == uid;
}

LayerGridSector::LayerGridSector(engine::Vector2Int size)
    : width_(size.x > 0 ? size.x : 0), height_(size.y > 0 ? size.y : 0) {}

// A sparse sector has 3n words for n lists, and turns dense before 3n reaches the dense 2wh.
bool LayerGridSector::dense() const {
    return !words_.empty() && words_.size() == kDenseWords * cellTotal();
}

std::size_t LayerGridSector::listCount() const {
    return dense() ? cellTotal() : words_.size() / kSparseWords;
}

// Returns the value word in both forms, so callers read cell[0] and cell[1] without knowing which
// is in use. The dense branch checks no range: the index must lie within the sector.
const uint32_t* LayerGridSector::Find(uint32_t index) const {
    if (dense())
        return words_.data() + kDenseWords * index;
    // Binary search over the entries' leading index words.
    std::size_t lo = 0, hi = words_.size() / kSparseWords;
    while (lo < hi) {
        const std::size_t mid = (lo + hi) / 2;
        const uint32_t at = words_[kSparseWords * mid];
        if (at == index)
            return words_.data() + kSparseWords * mid + 1;
        if (at < index)
            lo = mid + 1;
        else
            hi = mid;
    }
    return nullptr;
}

LayerGridSector::Cell LayerGridSector::At(int x, int y) const {
    Cell cell;
    if (!Inside(x, y))
        return cell;
    const uint32_t* words = Find(uint32_t(x) * uint32_t(height_) + uint32_t(y));
    if (!words || words[1] == kNone)
        return cell;
    if (words[1] == kOne)
        cell.one_ = reinterpret_cast<const int32_t*>(words);
    else
        cell.many_ = &(*spilled_)[words[1] - kSpilled];
    return cell;
}

bool LayerGridSector::AnyValue(int x0, int y0, int x1, int y1) const {
    x0 = std::max(x0, 0), y0 = std::max(y0, 0);
    x1 = std::min(x1, width_ - 1), y1 = std::min(y1, height_ - 1);
    // Otherwise y1 - y0 below could be negative and wrap to a huge unsigned range; an empty x
    // range simply skips the loop.
    if (y0 > y1)
        return false;
    // A spilled cell keeps its tag after its list runs empty, so the list itself must be asked.
    const auto holds = [&](const uint32_t* cell) {
        return cell[1] == kOne || (cell[1] >= kSpilled && (*spilled_)[cell[1] - kSpilled].hasValue());
    };
    const std::size_t entries = words_.size() / kSparseWords;
    for (int x = x0; x <= x1; ++x) {
        // With height 16, rows 3 to 5 of column 2 are the indices 35 to 37.
        const uint32_t first = uint32_t(x) * uint32_t(height_) + uint32_t(y0);
        const uint32_t last = first + uint32_t(y1 - y0);
        if (dense()) {
            for (uint32_t index = first; index <= last; ++index)
                if (holds(words_.data() + kDenseWords * index))
                    return true;
            continue;
        }
        // One search per column; the column's cells are neighbours in the sorted entries.
        std::size_t lo = 0, hi = entries;
        while (lo < hi) {
            const std::size_t mid = (lo + hi) / 2;
            if (words_[kSparseWords * mid] < first)
                lo = mid + 1;
            else
                hi = mid;
        }
        for (std::size_t i = lo; i < entries && words_[kSparseWords * i] <= last; ++i)
            if (holds(words_.data() + kSparseWords * i + 1))
                return true;
    }
    return false;
}

// The zero fill leaves cells without an entry empty, which relies on kNone being 0. Tags are
// copied unchanged, as the lists in spilled_ stay where they are.
void LayerGridSector::MakeDense() {
    std::vector<uint32_t> dense(kDenseWords * cellTotal(), 0);
    for (std::size_t i = 0; i < words_.size(); i += kSparseWords) {
        dense[kDenseWords * words_[i]] = words_[i + 1];
        dense[kDenseWords * words_[i] + 1] = words_[i + 2];
    }
    words_ = std::move(dense);
}

void LayerGridSector::MakeLists(std::span<const Block> blocks) {
    if (dense())
        return;
    std::vector<uint32_t> missing;
    for (const Block& block : blocks)
        for (int x = block.x0; x <= block.x1; ++x)
            for (int y = block.y0; y <= block.y1; ++y)
                if (const uint32_t index = uint32_t(x) * uint32_t(height_) + uint32_t(y); !Find(index))
                    missing.push_back(index);
    if (missing.empty())
        return;
    // One block walks its cells ascending; several may come in any order and overlap.
    if (blocks.size() > 1) {
        std::sort(missing.begin(), missing.end());
        missing.erase(std::unique(missing.begin(), missing.end()), missing.end());
    }
    const std::size_t lists = words_.size() / kSparseWords + missing.size();
    // For 16 by 16 cells the dense form takes 512 words: 170 lists need 510 and stay sparse, 171
    // need 513 and switch. Equality must switch too, as dense() tells the forms apart by size
    // alone.
    if (kSparseWords * lists >= kDenseWords * cellTotal()) {
        MakeDense();
        return;
    }
    // Grown by an eighth rather than doubled: a sector's room stays close to what it holds.
    const std::size_t needed = kSparseWords * lists;
    if (words_.capacity() < needed)
        words_.reserve(std::min(needed + needed / 8 + kSparseWords, kDenseWords * cellTotal()));
    // Merge from the back, the missing indices ascending.
    std::size_t from = words_.size();
    words_.resize(needed);
    std::size_t to = needed;
    std::size_t next = missing.size();
    // With entries 5 and 9 and 7 missing, 9 moves up one place, 7 fills the gap and 5 is already
    // where it belongs, so the loop can end once nothing is missing.
    while (next > 0) {
        if (from > 0 && words_[from - kSparseWords] > missing[next - 1]) {
            from -= kSparseWords, to -= kSparseWords;
            std::copy_n(words_.begin() + std::ptrdiff_t(from), kSparseWords,
                        words_.begin() + std::ptrdiff_t(to));
        } else {
            to -= kSparseWords;
            words_[to] = missing[--next];
            words_[to + 1] = 0;
            words_[to + 2] = kNone;
        }
    }
}

void LayerGridSector::AddTo(uint32_t* cell, int32_t uid) {
    switch (cell[1]) {
    case kNone:
        cell[0] = static_cast<uint32_t>(uid);
        cell[1] = kOne;
        return;
    case kOne: {
        if (!spilled_)
            spilled_ = std::make_unique<std::vector<UnitUidList>>();
        UnitUidList& list = spilled_->emplace_back();
        list.Add(static_cast<int32_t>(cell[0]));
        list.Add(uid);
        // An index rather than a pointer, because spilled_ may reallocate as it grows; the third
        // list gets kSpilled + 2.
        cell[1] = kSpilled + static_cast<uint32_t>(spilled_->size() - 1);
        return;
    }
    default:
        (*spilled_)[cell[1] - kSpilled].Add(uid);
    }
}

void LayerGridSector::Add(int x0, int y0, int x1, int y1, int32_t uid) {
    const Block block{x0, y0, x1, y1};
    Add(std::span(&block, 1), uid);
}

void LayerGridSector::Add(std::span<const Block> blocks, int32_t uid) {
    // With every list made beforehand, Find cannot return null below and words_ does not move
    // while cells are written.
    MakeLists(blocks);
    for (const Block& block : blocks)
        for (int x = block.x0; x <= block.x1; ++x)
            for (int y = block.y0; y <= block.y1; ++y)
                AddTo(Find(uint32_t(x) * uint32_t(height_) + uint32_t(y)), uid);
}

void LayerGridSector::Remove(int x0, int y0, int x1, int y1, int32_t uid) {
    for (int x = x0; x <= x1; ++x) {
        for (int y = y0; y <= y1; ++y) {
            uint32_t* cell = Find(uint32_t(x) * uint32_t(height_) + uint32_t(y));
            if (!cell)
                continue;
            // The entry stays with an empty tag, so adding to this cell again needs no merge.
            if (cell[1] == kOne && static_cast<int32_t>(cell[0]) == uid)
                cell[1] = kNone;
            else if (cell[1] >= kSpilled)
                (*spilled_)[cell[1] - kSpilled].Remove(uid);
        }
    }
}
