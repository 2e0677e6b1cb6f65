/*
 * Converts between directions, vectors and mask bits with stateless functions. Directions become
 * vectors by switch and opposites come from a table, while vectors become directions by comparing
 * dot products with the axes. The 3D conversion uses a fixed threshold and may answer None; the 2D
 * one picks the strongest axis and always answers one of four directions.
 */
#include "Drumel.Common/Direction.h"

#include <algorithm>

using engine::Vector2;
using engine::Vector2Int;
using engine::Vector3;

Vector2Int DirectionExtention::GetVector2(Direction direction) {
    switch (direction) {
    case Direction::LEFT:
        return {-1, 0};
    case Direction::RIGHT:
        return {1, 0};
    case Direction::UP:
        return {0, 1};
    case Direction::DOWN:
        return {0, -1};
    // FORWARD and BACK also end here, since they have no part in the plane.
    default:
        return {0, 0};
    }
}

Vector3 DirectionExtention::GetVector3(Direction direction) {
    switch (direction) {
    case Direction::LEFT:
        return {-1, 0, 0};
    case Direction::RIGHT:
        return {1, 0, 0};
    case Direction::UP:
        return {0, 1, 0};
    case Direction::DOWN:
        return {0, -1, 0};
    case Direction::FORWARD:
        return {0, 0, 1};
    case Direction::BACK:
        return {0, 0, -1};
    default:
        return {0, 0, 0};
    }
}

Direction DirectionExtention::GetOpposite(Direction direction) {
    static constexpr Direction kOpposite[6] = {Direction::RIGHT, Direction::LEFT, Direction::DOWN,
                                               Direction::UP,    Direction::BACK, Direction::FORWARD};
    // The table starts at LEFT, so the index is the value less one: FORWARD is 5 and reads entry
    // 4, BACK. The range check keeps None and stray values from indexing outside it.
    auto value = static_cast<int32_t>(direction);
    if (value < 1 || value > 6)
        return Direction::None;
    return kOpposite[value - 1];
}

bool DirectionExtention::IsOppositeTo(Direction a, Direction b) {
    auto value = static_cast<int32_t>(a);
    // The range check matters for None: GetOpposite answers None for it, so without the check None
    // would count as its own opposite.
    return value >= 1 && value <= 6 && GetOpposite(a) == b;
}

Direction DirectionExtention::GetDirection(Vector3 vector) {
    static constexpr Direction kOrder[6] = {Direction::LEFT, Direction::RIGHT,   Direction::UP,
                                            Direction::DOWN, Direction::FORWARD, Direction::BACK};
    // Length counts as well as angle: (0.5, 0, 0) gives None, while (3, 2, 0) gives RIGHT because
    // RIGHT is tested before UP. For a unit vector the threshold allows about 11 degrees off the
    // axis.
    for (Direction direction : kOrder)
        if (Vector3::Dot(vector, GetVector3(direction)) > 0.98f)
            return direction;
    return Direction::None;
}

Direction DirectionExtention::GetDirection(Vector2 vector) {
    Vector2 unit = vector.normalized();
    float right = Vector2::Dot(unit, Vector2(1, 0));
    float left = Vector2::Dot(unit, Vector2(-1, 0));
    float up = Vector2::Dot(unit, Vector2(0, 1));
    float down = Vector2::Dot(unit, Vector2(0, -1));
    // For (1, 1) right only equals up, so this test fails, left fails too, and UP is answered. For
    // a zero vector all four products are equal and the code falls through to DOWN.
    if (right > std::max({left, up, down}))
        return Direction::RIGHT;
    if (left > up && left > down)
        return Direction::LEFT;
    if (up > down)
        return Direction::UP;
    return Direction::DOWN;
}

Direction DirectionExtention::GetDirection(Vector2Int vector) {
    return GetDirection(Vector2(static_cast<float>(vector.x), static_cast<float>(vector.y)));
}

DirectionMask DirectionExtention::Bit(Direction direction) {
    // Masking with 31 keeps the shift within the 32 bits, where it is defined. LEFT gives 2 and
    // BACK gives 64.
    return static_cast<DirectionMask>(1u << (static_cast<uint32_t>(direction) & 31u));
}

bool DirectionExtention::Contain(DirectionMask mask, Direction direction) {
    return (mask & Bit(direction)) != DirectionMask::None;
}

DirectionMask DirectionExtention::Add(DirectionMask mask, Direction direction) {
    return mask | Bit(direction);
}

DirectionMask DirectionExtention::Remove(DirectionMask mask, Direction direction) {
    // Removing LEFT (2) from a mask of 6 leaves 4, RIGHT. Removing a bit that is not set changes
    // nothing.
    return mask & ~Bit(direction);
}
