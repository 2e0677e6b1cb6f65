#pragma once
// A list that hands out its items in random order without repeating one within a round. Drawing
// reorders the list; the cursor is the last position still to be drawn in the round.

#include "engine/math/Random.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <utility>
#include <vector>

template <class T>
class ShuffleBag {
public:
    ShuffleBag() = default;
    ShuffleBag(std::initializer_list<T> items) {
        for (const T& item : items)
            Add(item);
    }
    explicit ShuffleBag(const std::vector<T>& items) {
        for (const T& item : items)
            Add(item);
    }
    virtual ~ShuffleBag() = default;

    // n - 1 random draws, then the item left at position 0 in the call that starts the next round.
    T Next() {
        if (cursor_ < 1) {
            cursor_ = Count() - 1;
            return data_.empty() ? T{} : data_[0];
        }
        const int32_t drawn = engine::Random::Range(0, cursor_ + 1);
        std::swap(data_[static_cast<size_t>(drawn)], data_[static_cast<size_t>(cursor_)]);
        --cursor_;
        return data_[static_cast<size_t>(cursor_ + 1)];
    }
    void reShuffle() { cursor_ = Count() - 1; }
    int32_t Cursor() const { return cursor_; }

    virtual int32_t Count() const { return static_cast<int32_t>(data_.size()); }
    virtual bool IsReadOnly() const { return false; }
    virtual void Add(const T& item) {
        data_.push_back(item);
        cursor_ = Count() - 1;
    }
    virtual void Clear() {
        data_.clear();
        cursor_ = -1;
    }
    virtual bool Contains(const T& item) const { return IndexOf(item) >= 0; }
    // Throws std::out_of_range when the items do not fit from the index on.
    virtual void CopyTo(std::vector<T>& array, int32_t arrayIndex) const {
        if (arrayIndex < 0 || static_cast<size_t>(arrayIndex) + data_.size() > array.size())
            throw std::out_of_range("ShuffleBag::CopyTo: the items do not fit");
        std::copy(data_.begin(), data_.end(), array.begin() + arrayIndex);
    }
    // The cursor is set to the old count - 2 whether or not an item goes, so a miss leaves it one
    // below the last position.
    virtual bool Remove(const T& item) {
        cursor_ = Count() - 2;
        auto it = std::find(data_.begin(), data_.end(), item);
        if (it == data_.end())
            return false;
        data_.erase(it);
        return true;
    }
    // Indexes out of range throw std::out_of_range.
    virtual const T& Get(int32_t index) const { return data_.at(Checked(index)); }
    virtual void Set(int32_t index, const T& item) { data_.at(Checked(index)) = item; }
    const T& operator[](int32_t index) const { return Get(index); }
    virtual int32_t IndexOf(const T& item) const {
        auto it = std::find(data_.begin(), data_.end(), item);
        return it == data_.end() ? -1 : static_cast<int32_t>(it - data_.begin());
    }
    virtual void Insert(int32_t index, const T& item) {
        if (index < 0 || index > Count())
            throw std::out_of_range("ShuffleBag::Insert: index out of range");
        data_.insert(data_.begin() + index, item);
        cursor_ = Count() - 1;
    }
    virtual void RemoveAt(int32_t index) {
        data_.erase(data_.begin() + static_cast<std::ptrdiff_t>(Checked(index)));
        cursor_ = Count() - 1;
    }

    auto begin() const { return data_.begin(); }
    auto end() const { return data_.end(); }

private:
    size_t Checked(int32_t index) const {
        if (index < 0 || index >= Count())
            throw std::out_of_range("ShuffleBag: index out of range");
        return static_cast<size_t>(index);
    }

    std::vector<T> data_;
    int32_t cursor_ = -1;
};
