/*
 * Stores cells as exact integers and moves between them and float positions: the floor, round and
 * ceil functions bring a position onto the grid, and an implicit conversion leads back to floats.
 * Equality is exact, unlike that of the float vectors, which lets it work with the hashes at the
 * end. Those pack the coordinates into 64 bits and scramble them. The std::hash specializations
 * must be visible wherever an unordered container is keyed by these types.
 */
#pragma once

// Integer grid coordinates (tiles, cells) in 2D and 3D, hashable for use as map keys; conversions from
// float vectors round like the rest of the engine (ties to even).

#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace engine {

struct Vector2Int {
    int x = 0;
    int y = 0;

    constexpr Vector2Int() = default;
    constexpr Vector2Int(int x, int y) : x(x), y(y) {}
    // Floats hold integers exactly only up to 16777216, so larger coordinates may shift: 16777217
    // becomes 16777216.
    constexpr operator Vector2() const { return {static_cast<float>(x), static_cast<float>(y)}; }

    // Computed in int, so the sum must fit: both coordinates within -32767 to 32767 are enough.
    constexpr int sqrMagnitude() const { return x * x + y * y; }
    // Squares in double, so coordinates too large for sqrMagnitude still give a length.
    float magnitude() const { return static_cast<float>(std::sqrt(double(x) * x + double(y) * y)); }

    static constexpr Vector2Int zero() { return {0, 0}; }
    static constexpr Vector2Int one() { return {1, 1}; }
    static constexpr Vector2Int up() { return {0, 1}; }
    static constexpr Vector2Int down() { return {0, -1}; }
    static constexpr Vector2Int left() { return {-1, 0}; }
    static constexpr Vector2Int right() { return {1, 0}; }

    friend constexpr Vector2Int operator+(Vector2Int a, Vector2Int b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vector2Int operator-(Vector2Int a, Vector2Int b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Vector2Int operator-(Vector2Int v) { return {-v.x, -v.y}; }
    // The factor is an int, and a float argument loses its fraction: 0.5f becomes 0 and the result
    // is zero. Convert to Vector2 first for fractional scaling.
    friend constexpr Vector2Int operator*(Vector2Int v, int d) { return {v.x * d, v.y * d}; }
    friend constexpr Vector2Int operator*(int d, Vector2Int v) { return {v.x * d, v.y * d}; }
    friend constexpr bool operator==(Vector2Int a, Vector2Int b) { return a.x == b.x && a.y == b.y; }

    // Flooring keeps cells equally wide across zero: -0.5 falls in cell -1 and 0.5 in cell 0,
    // where a plain cast would put both in 0.
    static Vector2Int FloorToInt(Vector2 v) { return {Mathf::FloorToInt(v.x), Mathf::FloorToInt(v.y)}; }
    // Ties go to the even neighbour, so 0.5 gives 0 and 1.5 gives 2.
    static Vector2Int RoundToInt(Vector2 v) { return {Mathf::RoundToInt(v.x), Mathf::RoundToInt(v.y)}; }
    static Vector2Int CeilToInt(Vector2 v) { return {Mathf::CeilToInt(v.x), Mathf::CeilToInt(v.y)}; }
    static constexpr Vector2Int Min(Vector2Int a, Vector2Int b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)};
    }
    static constexpr Vector2Int Max(Vector2Int a, Vector2Int b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)};
    }
};

struct Vector3Int {
    int x = 0;
    int y = 0;
    int z = 0;

    constexpr Vector3Int() = default;
    constexpr Vector3Int(int x, int y, int z) : x(x), y(y), z(z) {}
    constexpr operator Vector3() const {
        return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
    }

    // With three squares to add, the coordinates must stay smaller than in 2D; -26754 to 26754 on
    // every axis fits an int.
    constexpr int sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const {
        return static_cast<float>(std::sqrt(double(x) * x + double(y) * y + double(z) * z));
    }

    static constexpr Vector3Int zero() { return {0, 0, 0}; }
    static constexpr Vector3Int one() { return {1, 1, 1}; }
    static constexpr Vector3Int up() { return {0, 1, 0}; }
    static constexpr Vector3Int down() { return {0, -1, 0}; }
    static constexpr Vector3Int left() { return {-1, 0, 0}; }
    static constexpr Vector3Int right() { return {1, 0, 0}; }
    static constexpr Vector3Int forward() { return {0, 0, 1}; }
    static constexpr Vector3Int back() { return {0, 0, -1}; }

    friend constexpr Vector3Int operator+(Vector3Int a, Vector3Int b) {
        return {a.x + b.x, a.y + b.y, a.z + b.z};
    }
    friend constexpr Vector3Int operator-(Vector3Int a, Vector3Int b) {
        return {a.x - b.x, a.y - b.y, a.z - b.z};
    }
    friend constexpr Vector3Int operator-(Vector3Int v) { return {-v.x, -v.y, -v.z}; }
    friend constexpr Vector3Int operator*(Vector3Int v, int d) { return {v.x * d, v.y * d, v.z * d}; }
    friend constexpr Vector3Int operator*(int d, Vector3Int v) { return {v.x * d, v.y * d, v.z * d}; }
    // Must compare the same three fields that the hash reads, since equal keys have to hash
    // equally.
    friend constexpr bool operator==(Vector3Int a, Vector3Int b) {
        return a.x == b.x && a.y == b.y && a.z == b.z;
    }

    static Vector3Int FloorToInt(Vector3 v) {
        return {Mathf::FloorToInt(v.x), Mathf::FloorToInt(v.y), Mathf::FloorToInt(v.z)};
    }
    static Vector3Int RoundToInt(Vector3 v) {
        return {Mathf::RoundToInt(v.x), Mathf::RoundToInt(v.y), Mathf::RoundToInt(v.z)};
    }
    static Vector3Int CeilToInt(Vector3 v) {
        return {Mathf::CeilToInt(v.x), Mathf::CeilToInt(v.y), Mathf::CeilToInt(v.z)};
    }
    static constexpr Vector3Int Min(Vector3Int a, Vector3Int b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
    }
    static constexpr Vector3Int Max(Vector3Int a, Vector3Int b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
    }
};

namespace detail {

// A full 64-bit mix, so that neighbouring cells land in unrelated buckets.
constexpr std::uint64_t MixBits(std::uint64_t h) {
    // A multiplication carries changes only towards higher bits, so each shift folds high bits
    // back down between them. Every step can be undone, as the multipliers are odd, so different
    // inputs never give the same 64-bit result.
    h ^= h >> 30;
    h *= 0xbf58476d1ce4e5b9ULL;
    h ^= h >> 27;
    h *= 0x94d049bb133111ebULL;
    h ^= h >> 31;
    return h;
}

// Puts a in the high half and b in the low half, so (1, 2) and (2, 1) differ. The casts to 32 bits
// come first because a negative b would otherwise fill the high half with ones: (1, -1) and (2,
// -1) would then pack alike.
constexpr std::uint64_t PackInts(int a, int b) {
    return (std::uint64_t(std::uint32_t(a)) << 32) | std::uint64_t(std::uint32_t(b));
}

} // namespace detail

} // namespace engine

// Distinct cells get distinct 64-bit values, as neither packing nor mixing loses anything; a
// narrower size_t keeps only the low bits.
template <>
struct std::hash<engine::Vector2Int> {
    std::size_t operator()(engine::Vector2Int v) const noexcept {
        return static_cast<std::size_t>(engine::detail::MixBits(engine::detail::PackInts(v.x, v.y)));
    }
};

// Three ints don't fit in 64 bits, so different cells can share a hash, and the container tells
// them apart with ==.
template <>
struct std::hash<engine::Vector3Int> {
    std::size_t operator()(engine::Vector3Int v) const noexcept {
        // x and y are mixed before z joins. Combined directly, (0, 1, 0) and (0, 0, 1) would both
        // give 1 and collide, as would many other nearby cells.
        const std::uint64_t xy = engine::detail::MixBits(engine::detail::PackInts(v.x, v.y));
        return static_cast<std::size_t>(engine::detail::MixBits(xy ^ std::uint64_t(std::uint32_t(v.z))));
    }
};
