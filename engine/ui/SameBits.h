#pragma once
// Whether two records of whole 32-bit words hold the same bits: the UI's per-frame caches compare
// what they were made from this way (a NaN matches itself, −0 differs from +0), inline and without
// copies, for records that have no padding. Word by word as the records are written (floats), so
// that a record filled just before is read back from the store buffer without a stall.

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace engine::ui {

inline bool SameBits(const void* a, const void* b, size_t bytes) {
    const auto* x = static_cast<const unsigned char*>(a);
    const auto* y = static_cast<const unsigned char*>(b);
    uint32_t differ = 0;
    for (size_t i = 0; i + sizeof(uint32_t) <= bytes; i += sizeof(uint32_t)) {
        uint32_t u, v;
        std::memcpy(&u, x + i, sizeof(u));
        std::memcpy(&v, y + i, sizeof(v));
        differ |= u ^ v;
    }
    return differ == 0;
}

} // namespace engine::ui
