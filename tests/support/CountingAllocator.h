/*
 * Keeps two process-wide atomic counters, one of allocations made and one of bytes now held, and
 * feeds them from replacements for the global new and delete operators. The operators come from
 * the macro at the end and pass their work to CountedAllocate, CountedAllocateAligned and
 * CountedFree, which sit on the C heap. Readers take the counters as they stand; a measurement is
 * the difference between two readings, since nothing here resets them.
 */
#pragma once
// Counts global allocations (the nothrow forms too, which the standard library's temporary buffers
// use), for tests and benchmarks that must not allocate, and the heap bytes they hold (as the
// allocator rounds them), for benchmarks that weigh a structure. Put
// `ZURI_COUNTING_ALLOCATOR()` in exactly one source file of the executable that reads the count.

#include "engine/core/ObjectStorageCount.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <malloc.h>
#include <new>

namespace zuri::testing {

// A static inside an inline function is one object for the whole program, whichever source file
// calls it. Setting it up needs no heap memory, which matters because operator new calls this and
// would otherwise call itself.
inline std::atomic<int64_t>& AllocationCounter() {
    static std::atomic<int64_t> counter{0};
    return counter;
}

// Goes up and down with allocation and freeing, unlike the allocation count, which only grows.
inline std::atomic<int64_t>& LiveByteCounter() {
    static std::atomic<int64_t> counter{0};
    return counter;
}

// Heap bytes allocated through operator new and not yet freed.
inline int64_t LiveBytes() {
    // Relaxed order is enough for a plain tally: no update is lost, but the value says nothing
    // about what other threads have done to their data.
    return LiveByteCounter().load(std::memory_order_relaxed);
}

// The total since the program started, over all threads. Freeing doesn't lower it, and it stays at
// 0 in an executable that never expands the macro.
inline int64_t Allocations() {
    return AllocationCounter().load(std::memory_order_relaxed);
}

// Allocations and the object storage's slab blocks together: what a frame that must not allocate
// counts, since a slab block is an allocation too, only a cheaper one.
inline int64_t AllocationsAndSlabBlocks() {
    // Both parts are running totals read one after the other, so take the difference of two calls
    // around the work being measured.
    return Allocations() + engine::ObjectStorageBlocksServed();
}

// Allocations made while it lives.
class AllocationScope {
public:
    // Remembers the total instead of clearing it, so scopes can nest. With a total of 120 at the
    // start and 123 now, count() gives 3, even if those three blocks have been freed since.
    // Allocations by other threads in that time are included.
    AllocationScope() : start_(Allocations()) {}
    int64_t count() const { return Allocations() - start_; }

private:
    int64_t start_;
};

// Serves the plain, array and nothrow forms of new. The request is counted before malloc runs, so
// one that fails counts as well.
inline void* CountedAllocate(std::size_t size) {
    AllocationCounter().fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would be taken for a failure below, while operator new must
    // give a real pointer even for size 0.
    if (size == 0)
        size = 1;
    if (void* memory = std::malloc(size)) {
        // Adds the size the allocator really set aside, which may exceed the request. CountedFree
        // can ask for the same figure from the pointer alone, so the two sides cancel out without
        // a stored size.
        LiveByteCounter().fetch_add(int64_t(malloc_usable_size(memory)), std::memory_order_relaxed);
        return memory;
    }
    // The throwing forms of new may not return null; the nothrow forms in the macro turn this
    // exception into null.
    throw std::bad_alloc();
}

// For types whose alignment exceeds what plain new promises. It counts as CountedAllocate does,
// and the memory is likewise released with std::free.
inline void* CountedAllocateAligned(std::size_t size, std::align_val_t alignment) {
    AllocationCounter().fetch_add(1, std::memory_order_relaxed);
    std::size_t align = static_cast<std::size_t>(alignment);
    // Rounds the size up to a multiple of the alignment, as aligned_alloc may demand. Size 40 with
    // alignment 32 gives (40 + 31) / 32 = 2 in whole numbers, times 32 = 64. Size 0 stays 0, so
    // the next line asks for one full alignment unit instead.
    std::size_t rounded = (size + align - 1) / align * align;
    if (void* memory = std::aligned_alloc(align, rounded == 0 ? align : rounded)) {
        LiveByteCounter().fetch_add(int64_t(malloc_usable_size(memory)), std::memory_order_relaxed);
        return memory;
    }
    throw std::bad_alloc();
}

// Takes memory from either allocate function. It must not be given a block that came from
// elsewhere, as its bytes were never added.
inline void CountedFree(void* memory) {
    // The size has to be read before the free, after which the pointer may no longer be used. Null
    // skips the subtraction, and std::free ignores it.
    if (memory)
        LiveByteCounter().fetch_sub(int64_t(malloc_usable_size(memory)), std::memory_order_relaxed);
    std::free(memory);
}

} // namespace zuri::testing

// Expand it at global scope: replacement operators must be global and not inline, so a second
// expansion in the program would define them twice. The nothrow forms catch the exception
// themselves, because one that left a noexcept function would end the program. The delete forms
// ignore any size or alignment they are given and all reach CountedFree, since each block, aligned
// or not, came from the C heap. A new form added here needs a delete that ends there too.
#define ZURI_COUNTING_ALLOCATOR()                                                                            \
    void* operator new(std::size_t size) {                                                                   \
        return zuri::testing::CountedAllocate(size);                                                         \
    }                                                                                                        \
    void* operator new[](std::size_t size) {                                                                 \
        return zuri::testing::CountedAllocate(size);                                                         \
    }                                                                                                        \
    void* operator new(std::size_t size, std::align_val_t a) {                                               \
        return zuri::testing::CountedAllocateAligned(size, a);                                               \
    }                                                                                                        \
    void* operator new[](std::size_t size, std::align_val_t a) {                                             \
        return zuri::testing::CountedAllocateAligned(size, a);                                               \
    }                                                                                                        \
    void* operator new(std::size_t size, const std::nothrow_t&) noexcept {                                   \
        try {                                                                                                \
            return zuri::testing::CountedAllocate(size);                                                     \
        } catch (...) {                                                                                      \
            return nullptr;                                                                                  \
        }                                                                                                    \
    }                                                                                                        \
    void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {                                 \
        try {                                                                                                \
            return zuri::testing::CountedAllocate(size);                                                     \
        } catch (...) {                                                                                      \
            return nullptr;                                                                                  \
        }                                                                                                    \
    }                                                                                                        \
    void operator delete(void* p, const std::nothrow_t&) noexcept {                                          \
        zuri::testing::CountedFree(p);                                                                       \
    }                                                                                                        \
    void operator delete[](void* p, const std::nothrow_t&) noexcept {                                        \
        zuri::testing::CountedFree(p);                                                                       \
    }                                                                                                        \
    void operator delete(void* p) noexcept {                                                                 \
        zuri::testing::CountedFree(p);                                                                       \
    }                                                                                                        \
    void operator delete[](void* p) noexcept {                                                               \
        zuri::testing::CountedFree(p);                                                                       \
    }                                                                                                        \
    void operator delete(void* p, std::size_t) noexcept {                                                    \
        zuri::testing::CountedFree(p);                                                                       \
    }                                                                                                        \
    void operator delete[](void* p, std::size_t) noexcept {                                                  \
        zuri::testing::CountedFree(p);                                                                       \
    }                                                                                                        \
    void operator delete(void* p, std::align_val_t) noexcept {                                               \
        zuri::testing::CountedFree(p);                                                                       \
    }                                                                                                        \
    void operator delete[](void* p, std::align_val_t) noexcept {                                             \
        zuri::testing::CountedFree(p);                                                                       \
    }                                                                                                        \
    void operator delete(void* p, std::size_t, std::align_val_t) noexcept {                                  \
        zuri::testing::CountedFree(p);                                                                       \
    }                                                                                                        \
    void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {                                \
        zuri::testing::CountedFree(p);                                                                       \
    }
