#pragma once
// Memory for game objects, transforms, components and their lists: size-class slabs with free lists,
// so that objects made one after another lie next to each other and freeing one is a push, not a
// trip through the general allocator. A slab belongs to the thread that carved it; a block freed on
// another thread goes back to that slab's owner. Slabs are kept for the run (freed blocks are
// reused), and under AddressSanitizer every block is plain operator new, so that a use after free
// stays visible to it.

#include <cstddef>
#include <new>

namespace engine {

class ObjectStorage {
public:
    // The largest block served from slabs; larger ones go to operator new.
    static constexpr size_t kLargestPooled = 4096;

    // False under AddressSanitizer, where every block is plain operator new.
    static bool Pooled();
    static void* Allocate(size_t bytes);
    static void Deallocate(void* block, size_t bytes) noexcept;
};

// A standard allocator over ObjectStorage, for `std::allocate_shared` and containers.
template <class T>
struct ObjectAllocator {
    using value_type = T;

    ObjectAllocator() noexcept = default;
    template <class U>
    ObjectAllocator(const ObjectAllocator<U>&) noexcept {}

    T* allocate(size_t count) {
        if constexpr (alignof(T) > alignof(std::max_align_t))
            return static_cast<T*>(::operator new(count * sizeof(T), std::align_val_t(alignof(T))));
        else
            return static_cast<T*>(ObjectStorage::Allocate(count * sizeof(T)));
    }
    void deallocate(T* block, size_t count) noexcept {
        if constexpr (alignof(T) > alignof(std::max_align_t))
            ::operator delete(block, count * sizeof(T), std::align_val_t(alignof(T)));
        else
            ObjectStorage::Deallocate(block, count * sizeof(T));
    }

    template <class U>
    friend bool operator==(const ObjectAllocator&, const ObjectAllocator<U>&) noexcept {
        return true;
    }
};

} // namespace engine
