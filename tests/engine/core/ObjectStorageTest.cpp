#include "engine/core/ObjectStorage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

using namespace engine;

namespace {

struct Block {
    char* at;
    size_t bytes;
};

// Every size a block can have, small and large: blocks never overlap, keep what was written into
// them, and come back for reuse once freed.
TEST(ObjectStorage, BlocksOfEverySizeAreDistinctAndReused) {
    std::vector<Block> blocks;
    for (size_t bytes = 1; bytes <= ObjectStorage::kLargestPooled + 64; bytes += 7)
        for (int copy = 0; copy < 3; ++copy) {
            auto* at = static_cast<char*>(ObjectStorage::Allocate(bytes));
            ASSERT_EQ(reinterpret_cast<uintptr_t>(at) % alignof(std::max_align_t), 0u) << bytes;
            std::memset(at, int(blocks.size() & 0x7F), bytes);
            blocks.push_back({at, bytes});
        }
    std::vector<Block> sorted = blocks;
    std::sort(sorted.begin(), sorted.end(), [](const Block& a, const Block& b) { return a.at < b.at; });
    for (size_t i = 1; i < sorted.size(); ++i)
        ASSERT_GE(sorted[i].at, sorted[i - 1].at + sorted[i - 1].bytes) << "blocks overlap";
    for (size_t i = 0; i < blocks.size(); ++i)
        for (size_t k = 0; k < blocks[i].bytes; ++k)
            ASSERT_EQ(blocks[i].at[k], char(i & 0x7F)) << "block " << i << " was written over";
    for (const Block& block : blocks)
        ObjectStorage::Deallocate(block.at, block.bytes);
    if (!ObjectStorage::Pooled())
        GTEST_SKIP() << "plain operator new under the address sanitizer";
    // The last block freed of a size is the first handed out again.
    const Block& last = *std::find_if(blocks.rbegin(), blocks.rend(), [](const Block& block) {
        return block.bytes <= ObjectStorage::kLargestPooled;
    });
    void* again = ObjectStorage::Allocate(last.bytes);
    EXPECT_EQ(again, last.at);
    ObjectStorage::Deallocate(again, last.bytes);
}

TEST(ObjectStorage, ObjectsMadeOneAfterAnotherLieNextToEachOther) {
    if (!ObjectStorage::Pooled())
        GTEST_SKIP() << "plain operator new under the address sanitizer";
    // A size no engine class has, so that few freed blocks of its class wait for reuse.
    constexpr size_t kBytes = 3000, kClassBytes = 3072;
    // Blocks of the class that earlier tests in this process freed are handed out first: take them.
    std::vector<char*> earlier;
    for (int i = 0; i < 256; ++i)
        earlier.push_back(static_cast<char*>(ObjectStorage::Allocate(kBytes)));
    std::vector<char*> made;
    for (int i = 0; i < 64; ++i)
        made.push_back(static_cast<char*>(ObjectStorage::Allocate(kBytes)));
    size_t adjacent = 0;
    for (size_t i = 1; i < made.size(); ++i)
        adjacent += made[i] == made[i - 1] + kClassBytes ? 1 : 0;
    // Slab boundaries fall between a few of them.
    EXPECT_GE(adjacent, made.size() - 8);
    for (char* block : made)
        ObjectStorage::Deallocate(block, kBytes);
    for (char* block : earlier)
        ObjectStorage::Deallocate(block, kBytes);
}

// A block freed on another thread (the last holder of a shared object let go there) goes back to
// the thread whose slab it came from, and is handed out there again.
TEST(ObjectStorage, BlocksFreedOnAnotherThreadReturnToTheirOwner) {
    constexpr size_t kBytes = 424;
    std::vector<void*> made;
    for (int i = 0; i < 400; ++i)
        made.push_back(ObjectStorage::Allocate(kBytes));
    std::thread other([&] {
        // The other thread's own blocks come from its own slabs.
        void* own = ObjectStorage::Allocate(kBytes);
        for (void* block : made)
            ObjectStorage::Deallocate(block, kBytes);
        ObjectStorage::Deallocate(own, kBytes);
    });
    other.join();
    if (!ObjectStorage::Pooled())
        GTEST_SKIP() << "plain operator new under the address sanitizer";
    std::vector<void*> again;
    for (int i = 0; i < 2000; ++i)
        again.push_back(ObjectStorage::Allocate(kBytes));
    size_t reused = 0;
    for (void* block : made)
        reused += std::find(again.begin(), again.end(), block) != again.end() ? 1 : 0;
    EXPECT_EQ(reused, made.size());
    for (void* block : again)
        ObjectStorage::Deallocate(block, kBytes);
}

} // namespace
