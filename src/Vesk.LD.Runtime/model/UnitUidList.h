#pragma once
// The uids of the units covering one cell, in the order they were added (a uid may repeat). Two fit
// in place; more spill into a buffer that is kept when the list empties, so cells reuse it.

#include <cstddef>
#include <cstdint>
#include <vector>

class Unit;

class UnitUidList {
public:
    std::size_t count() const { return count_; }
    bool hasValue() const { return count_ > 0; }
    int32_t first() const { return (*this)[0]; }
    int32_t operator[](std::size_t index) const {
        return index < kInline ? inline_[index] : more_[index - kInline];
    }

    void Add(const Unit& unit);
    // Drops the first occurrence of the unit's uid, when there is one.
    void Remove(const Unit& unit);
    void Add(int32_t uid);
    bool Remove(int32_t uid);
    bool Contains(int32_t uid) const;

    friend bool operator==(const UnitUidList& a, const UnitUidList& b);

private:
    static constexpr std::size_t kInline = 2;
    int32_t& Slot(std::size_t index) { return index < kInline ? inline_[index] : more_[index - kInline]; }

    int32_t inline_[kInline] = {0, 0};
    std::size_t count_ = 0;
    std::vector<int32_t> more_;
};
