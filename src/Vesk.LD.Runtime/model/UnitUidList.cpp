/*
 * Stores the first two uids in the object and the rest in a vector, with count_ telling how many
 * slots are live across both. Indexing hides the split, so searching, shifting and comparing treat
 * the list as one sequence.
 */
#include "Vesk.LD.Runtime/model/UnitUidList.h"

#include "Vesk.LD.Runtime/model/Unit.h"

void UnitUidList::Add(const Unit& unit) {
    Add(unit.uid());
}

void UnitUidList::Remove(const Unit& unit) {
    Remove(unit.uid());
}

void UnitUidList::Add(int32_t uid) {
    if (count_ < kInline)
        inline_[count_] = uid;
    else
        more_.push_back(uid);
    ++count_;
}

bool UnitUidList::Remove(int32_t uid) {
    for (std::size_t i = 0; i < count_; ++i) {
        if ((*this)[i] != uid)
            continue;
        // Closes the gap while keeping the order: removing 5 from {5, 6, 7} moves 6 and then 7
        // down, and 7 crosses from the vector into the inline array.
        for (std::size_t j = i + 1; j < count_; ++j)
            Slot(j - 1) = (*this)[j];
        --count_;
        // count_ is already the new count here, so going from 3 to 2 pops the spilled slot, while
        // 2 to 1 leaves the vector alone.
        if (count_ >= kInline)
            more_.pop_back();
        return true;
    }
    return false;
}

bool UnitUidList::Contains(int32_t uid) const {
    for (std::size_t i = 0; i < count_; ++i)
        if ((*this)[i] == uid)
            return true;
    return false;
}

bool operator==(const UnitUidList& a, const UnitUidList& b) {
    if (a.count_ != b.count_)
        return false;
    for (std::size_t i = 0; i < a.count_; ++i)
        if (a[i] != b[i])
            return false;
    return true;
}
