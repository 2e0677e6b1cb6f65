#pragma once
// How many blocks the object storage's slabs have handed out on the calling thread (larger blocks
// are plain operator new), for benchmarks that prove a steady frame allocates nothing: a slab block
// is an allocation too, only a cheaper one. Kept out of ObjectStorage.h, which most of the tree
// includes.

#include <cstdint>

namespace engine {

int64_t ObjectStorageBlocksServed();

} // namespace engine
