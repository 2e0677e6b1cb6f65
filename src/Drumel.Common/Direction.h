#pragma once
// The six-way direction, its bit set and the conversions between directions, vectors and masks.
// No X11 header may be seen where these are: X11 defines a macro `None`.

#include "engine/events/EventEnum.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/VectorInt.h"

#include <cstdint>

// `ZERO` and `None` are two names of one value.
#define DIRECTION_VALUES(X)                                                                                  \
    X(ZERO, 0) X(None, 0) X(LEFT, 1) X(RIGHT, 2) X(UP, 3) X(DOWN, 4) X(FORWARD, 5) X(BACK, 6)
ENGINE_ENUM(Direction, DIRECTION_VALUES)

// Flags: the bit of a direction is 1 shifted left by its value, so bit 0 is never used.
#define DIRECTION_MASK_VALUES(X)                                                                             \
    X(ZERO, 0) X(None, 0) X(LEFT, 2) X(RIGHT, 4) X(UP, 8) X(DOWN, 16) X(FORWARD, 32) X(BACK, 64)
ENGINE_ENUM(DirectionMask, DIRECTION_MASK_VALUES)

constexpr DirectionMask operator|(DirectionMask a, DirectionMask b) {
    return static_cast<DirectionMask>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr DirectionMask operator&(DirectionMask a, DirectionMask b) {
    return static_cast<DirectionMask>(static_cast<uint32_t>(a) & static_cast<uint32_t>(b));
}
constexpr DirectionMask operator^(DirectionMask a, DirectionMask b) {
    return static_cast<DirectionMask>(static_cast<uint32_t>(a) ^ static_cast<uint32_t>(b));
}
constexpr DirectionMask operator~(DirectionMask a) {
    return static_cast<DirectionMask>(~static_cast<uint32_t>(a));
}
constexpr DirectionMask& operator|=(DirectionMask& a, DirectionMask b) {
    return a = a | b;
}
constexpr DirectionMask& operator&=(DirectionMask& a, DirectionMask b) {
    return a = a & b;
}
constexpr DirectionMask& operator^=(DirectionMask& a, DirectionMask b) {
    return a = a ^ b;
}

class DirectionExtention {
public:
    // LEFT (-1, 0), RIGHT (1, 0), UP (0, 1), DOWN (0, -1); (0, 0) for every other value.
    static engine::Vector2Int GetVector2(Direction direction);
    // The six unit vectors; zero for None and values outside 1..6.
    static engine::Vector3 GetVector3(Direction direction);
    // None for None and values outside 1..6.
    static Direction GetOpposite(Direction direction);
    static bool IsOppositeTo(Direction a, Direction b);
    // The raw vector (not normalised): the first of left, right, up, down, forward, back whose dot
    // product exceeds 0.98; None when none does.
    static Direction GetDirection(engine::Vector3 vector);
    // Normalised (length 1e-5 or less is zero), compared strictly: ties go vertical, zero is DOWN.
    static Direction GetDirection(engine::Vector2 vector);
    static Direction GetDirection(engine::Vector2Int vector);
    // The bit (1 shifted by the value taken modulo 32) is set.
    static bool Contain(DirectionMask mask, Direction direction);
    static DirectionMask Add(DirectionMask mask, Direction direction);
    static DirectionMask Remove(DirectionMask mask, Direction direction);
    static DirectionMask Bit(Direction direction);
};
