#include "engine/core/ObjectStorage.h"
#include "engine/core/ObjectStorageCount.h"

#include <atomic>
#include <bit>
#include <cstdint>

#if defined(__SANITIZE_ADDRESS__)
#define ZURI_STORAGE_PLAIN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZURI_STORAGE_PLAIN 1
#endif
#endif

namespace engine {

namespace {
thread_local int64_t tBlocksServed = 0;
} // namespace

int64_t ObjectStorageBlocksServed() {
    return tBlocksServed;
}

#if defined(ZURI_STORAGE_PLAIN)

bool ObjectStorage::Pooled() {
    return false;
}

void* ObjectStorage::Allocate(size_t bytes) {
    return ::operator new(bytes);
}

void ObjectStorage::Deallocate(void* block, size_t /*bytes*/) noexcept {
    ::operator delete(block);
}

#else

namespace {

// Slabs are aligned to their size, so a block finds its slab's header by masking its address.
constexpr size_t kSlabBytes = size_t(64) * 1024;
constexpr size_t kHeaderBytes = 64;
// Slabs are carved from chunks of this many, to keep the general allocator's part small.
constexpr size_t kSlabsPerChunk = 16;
constexpr size_t kChunkBytes = kSlabBytes * kSlabsPerChunk;
// 16-byte steps up to 256, then four classes per doubling up to the largest pooled block.
constexpr size_t kSmallClasses = 16;
constexpr size_t kClasses = kSmallClasses + 4 * 4;

constexpr size_t ClassOf(size_t bytes) {
    if (bytes <= 256)
        return bytes == 0 ? 0 : (bytes - 1) / 16;
    const size_t b = bytes - 1;
    const size_t log = size_t(std::bit_width(b)) - 1;
    return kSmallClasses + (log - 8) * 4 + ((b >> (log - 2)) & 3);
}

constexpr size_t ClassSize(size_t index) {
    if (index < kSmallClasses)
        return (index + 1) * 16;
    const size_t log = 8 + (index - kSmallClasses) / 4;
    const size_t step = size_t(1) << (log - 2);
    return (size_t(1) << log) + ((index - kSmallClasses) % 4 + 1) * step;
}

static_assert(ClassOf(ObjectStorage::kLargestPooled) == kClasses - 1);
static_assert(ClassSize(kClasses - 1) == ObjectStorage::kLargestPooled);
static_assert(ClassSize(ClassOf(257)) == 320 && ClassSize(ClassOf(320)) == 320 &&
              ClassSize(ClassOf(321)) == 384);
static_assert(ClassSize(ClassOf(16)) == 16 && ClassSize(ClassOf(17)) == 32 && ClassSize(ClassOf(256)) == 256);

struct FreeBlock {
    FreeBlock* next;
};

struct Pool;

struct SlabHeader {
    Pool* owner;
};
static_assert(sizeof(SlabHeader) <= kHeaderBytes);

struct SizeClass {
    FreeBlock* free = nullptr;
    char* bump = nullptr;
    char* end = nullptr;
    // Blocks freed by other threads, taken back whole by the owner when its own run out.
    std::atomic<FreeBlock*> returned{nullptr};
};

struct Pool {
    SizeClass classes[kClasses];
    char* spare = nullptr;
    size_t spareSlabs = 0;

    char* NewSlab() {
        if (spareSlabs == 0) {
            // Through operator new, so that what counts the heap (tests, benchmarks) sees the slabs.
            spare = static_cast<char*>(::operator new(kChunkBytes, std::align_val_t(kSlabBytes)));
            spareSlabs = kSlabsPerChunk;
        }
        char* slab = spare;
        spare += kSlabBytes;
        --spareSlabs;
        reinterpret_cast<SlabHeader*>(slab)->owner = this;
        return slab;
    }

    void* Refill(SizeClass& sizeClass, size_t size) {
        if (FreeBlock* returned = sizeClass.returned.exchange(nullptr, std::memory_order_acquire)) {
            sizeClass.free = returned->next;
            return returned;
        }
        char* slab = NewSlab();
        sizeClass.bump = slab + kHeaderBytes;
        sizeClass.end = sizeClass.bump + (kSlabBytes - kHeaderBytes) / size * size;
        void* block = sizeClass.bump;
        sizeClass.bump += size;
        return block;
    }
};

// Never destroyed: blocks may be freed by destructors that run after every other static is gone.
thread_local Pool* tPool = nullptr;

Pool& ThisThreadPool() {
    if (!tPool) [[unlikely]]
        tPool = new Pool();
    return *tPool;
}

} // namespace

bool ObjectStorage::Pooled() {
    return true;
}

void* ObjectStorage::Allocate(size_t bytes) {
    if (bytes > kLargestPooled)
        return ::operator new(bytes);
    ++tBlocksServed;
    Pool& pool = ThisThreadPool();
    const size_t index = ClassOf(bytes);
    SizeClass& sizeClass = pool.classes[index];
    if (FreeBlock* block = sizeClass.free) {
        sizeClass.free = block->next;
        return block;
    }
    const size_t size = ClassSize(index);
    if (sizeClass.bump != sizeClass.end) {
        void* block = sizeClass.bump;
        sizeClass.bump += size;
        return block;
    }
    return pool.Refill(sizeClass, size);
}

void ObjectStorage::Deallocate(void* block, size_t bytes) noexcept {
    if (!block)
        return;
    if (bytes > kLargestPooled) {
        ::operator delete(block);
        return;
    }
    auto* header = reinterpret_cast<SlabHeader*>(reinterpret_cast<uintptr_t>(block) & ~(kSlabBytes - 1));
    SizeClass& sizeClass = header->owner->classes[ClassOf(bytes)];
    auto* freed = static_cast<FreeBlock*>(block);
    if (header->owner == tPool) [[likely]] {
        freed->next = sizeClass.free;
        sizeClass.free = freed;
        return;
    }
    FreeBlock* head = sizeClass.returned.load(std::memory_order_relaxed);
    do
        freed->next = head;
    while (!sizeClass.returned.compare_exchange_weak(head, freed, std::memory_order_release,
                                                     std::memory_order_relaxed));
}

#endif

} // namespace engine
