#pragma once
// The components of a game object in the order they were added. The first two (the transform and
// one more, which is what most objects have) live inside the object itself, so that removing and
// freeing an object visits no block of its own for its list; more move to object storage.

#include "engine/core/ObjectStorage.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>

namespace engine {

class Component;

class ComponentList {
public:
    using value_type = std::shared_ptr<Component>;
    using iterator = value_type*;
    using const_iterator = const value_type*;
    using size_type = size_t;
    static constexpr size_t kInline = 2;

    ComponentList() = default;
    ComponentList(const ComponentList& other) {
        Reserve(other.size_);
        for (const value_type& entry : other)
            push_back(entry);
    }
    ComponentList& operator=(const ComponentList&) = delete;
    ~ComponentList() {
        clear();
        if (data_ != Inline())
            ObjectStorage::Deallocate(data_, capacity_ * sizeof(value_type));
    }

    iterator begin() { return data_; }
    iterator end() { return data_ + size_; }
    const_iterator begin() const { return data_; }
    const_iterator end() const { return data_ + size_; }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    value_type& operator[](size_t index) { return data_[index]; }
    const value_type& operator[](size_t index) const { return data_[index]; }
    value_type& front() { return data_[0]; }
    const value_type& front() const { return data_[0]; }
    value_type& back() { return data_[size_ - 1]; }
    const value_type& back() const { return data_[size_ - 1]; }

    void push_back(value_type entry) {
        if (size_ == capacity_)
            Reserve(capacity_ * 2);
        ::new (static_cast<void*>(data_ + size_)) value_type(std::move(entry));
        ++size_;
    }
    // Keeps the order of the others.
    iterator erase(iterator at) {
        for (iterator next = at + 1; next != end(); ++next)
            *(next - 1) = std::move(*next);
        data_[--size_].~value_type();
        return at;
    }
    void clear() {
        for (size_t i = 0; i < size_; ++i)
            data_[i].~value_type();
        size_ = 0;
    }

private:
    value_type* Inline() { return reinterpret_cast<value_type*>(inline_); }
    void Reserve(size_t wanted) {
        if (wanted <= capacity_)
            return;
        auto* grown = static_cast<value_type*>(ObjectStorage::Allocate(wanted * sizeof(value_type)));
        for (size_t i = 0; i < size_; ++i) {
            ::new (static_cast<void*>(grown + i)) value_type(std::move(data_[i]));
            data_[i].~value_type();
        }
        if (data_ != Inline())
            ObjectStorage::Deallocate(data_, capacity_ * sizeof(value_type));
        data_ = grown;
        capacity_ = wanted;
    }

    value_type* data_ = Inline();
    uint32_t size_ = 0;
    uint32_t capacity_ = kInline;
    alignas(value_type) unsigned char inline_[kInline * sizeof(value_type)];
};

} // namespace engine
