/*
 * Does two-float arithmetic by value: the helpers return new vectors, and only the compound
 * operators, Normalize and the mutable index change an existing one. Lengths build on
 * sqrMagnitude, and the movement and clamping helpers compare squared lengths first, so a root is
 * taken only when a vector must really be scaled. Normalizing, projecting and moving each test for
 * a tiny or zero length before dividing by it. No state is kept between calls except the velocity
 * that a SmoothDamp caller owns and passes back in.
 */
#pragma once

// A 2D position or direction (x right, y up) with the engine's usual vector helpers; == is approximate,
// ExactlyEquals is not.

#include "engine/math/Mathf.h"

#include <glm/vec2.hpp>
#include <stdexcept>

namespace engine {

struct Vector2 {
    float x = 0;
    float y = 0;

    constexpr Vector2() = default;
    constexpr Vector2(float x, float y) : x(x), y(y) {}

    constexpr float& operator[](int index) {
        switch (index) {
        case 0:
            return x;
        case 1:
            return y;
        default:
            throw std::out_of_range("Vector2 index out of range");
        }
    }
    // Reuses the bounds check of the mutable overload; the cast is only used to read, and the
    // result is a copy.
    constexpr float operator[](int index) const { return const_cast<Vector2&>(*this)[index]; }

    constexpr float sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    Vector2 normalized() const {
        const float length = magnitude();
        // A vector too short to have a reliable direction becomes zero, so callers can't assume
        // the result has length 1.
        return length > detail::kNormalizeEpsilon ? *this / length : zero();
    }
    void Normalize() { *this = normalized(); }

    // These are functions because a class can't hold constexpr data members of its own, still
    // incomplete type.
    static constexpr Vector2 zero() { return {0, 0}; }
    static constexpr Vector2 one() { return {1, 1}; }
    static constexpr Vector2 up() { return {0, 1}; }
    static constexpr Vector2 down() { return {0, -1}; }
    static constexpr Vector2 left() { return {-1, 0}; }
    static constexpr Vector2 right() { return {1, 0}; }

    friend constexpr Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Vector2 operator-(Vector2 v) { return {-v.x, -v.y}; }
    friend constexpr Vector2 operator*(Vector2 v, float d) { return {v.x * d, v.y * d}; }
    friend constexpr Vector2 operator*(float d, Vector2 v) { return {v.x * d, v.y * d}; }
    friend constexpr Vector2 operator/(Vector2 v, float d) { return {v.x / d, v.y / d}; }
    constexpr Vector2& operator+=(Vector2 v) { return *this = *this + v; }
    constexpr Vector2& operator-=(Vector2 v) { return *this = *this - v; }
    constexpr Vector2& operator*=(float d) { return *this = *this * d; }
    constexpr Vector2& operator/=(float d) { return *this = *this / d; }

    // Approximate, so that values reached by different float paths still compare equal.
    friend constexpr bool operator==(Vector2 a, Vector2 b) { return (a - b).sqrMagnitude() < 1e-10f; }
    // Plain float comparison: 0 equals -0, and a NaN component makes a vector unequal even to
    // itself.
    static constexpr bool ExactlyEquals(Vector2 a, Vector2 b) { return a.x == b.x && a.y == b.y; }

    static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
    // t outside 0 to 1 extrapolates: from 0 to 10 with t = 1.5 gives 15.
    static constexpr Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
    static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
        const Vector2 toTarget = target - current;
        const float sqrDistance = toTarget.sqrMagnitude();
        // The zero test prevents 0 / 0 below. The sign test is needed because squaring hides a
        // negative step: with distance 3 and step -5, 9 <= 25 would jump to the target instead of
        // moving away from it.
        if (sqrDistance == 0 ||
            (maxDistanceDelta >= 0 && sqrDistance <= maxDistanceDelta * maxDistanceDelta)) {
            return target;
        }
        // From (0, 0) towards (3, 4) with step 2, the direction (0.6, 0.8) gives (1.2, 1.6).
        return current + toTarget / std::sqrt(sqrDistance) * maxDistanceDelta;
    }
    // atan2 rather than acos of the dot: acos loses small angles to rounding.
    static float Angle(Vector2 from, Vector2 to) {
        // Cross and dot both scale with the product of the lengths, so neither input needs
        // normalizing. Dropping the cross's sign keeps the result within 0 to 180.
        return std::atan2(std::fabs(from.x * to.y - from.y * to.x), Dot(from, to)) * Mathf::Rad2Deg;
    }
    // Counter-clockwise positive; opposite vectors give +180.
    static float SignedAngle(Vector2 from, Vector2 to) {
        // From (1, 0) to (0, -1) the cross is -1, which turns 90 into -90.
        return Angle(from, to) * Mathf::Sign(from.x * to.y - from.y * to.x);
    }
    static Vector2 ClampMagnitude(Vector2 v, float maxLength) {
        const float sqrLength = v.sqrMagnitude();
        if (sqrLength > maxLength * maxLength) {
            // (3, 4) limited to 2.5 is scaled by 2.5 / 5 and becomes (1.5, 2). A zero vector never
            // gets here, so the root is not zero.
            return v * (maxLength / std::sqrt(sqrLength));
        }
        return v;
    }
    static constexpr Vector2 Min(Vector2 a, Vector2 b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)};
    }
    static constexpr Vector2 Max(Vector2 a, Vector2 b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)};
    }
    static constexpr Vector2 Project(Vector2 v, Vector2 onNormal) {
        const float sqrLength = Dot(onNormal, onNormal);
        if (sqrLength < Mathf::Epsilon) {
            return zero();
        }
        // Dividing by the squared length lets onNormal have any usable length: (3, 4) onto (2, 0)
        // gives 6 / 4 = 1.5, hence (3, 0).
        return onNormal * (Dot(v, onNormal) / sqrLength);
    }
    // inNormal must be unit length.
    static constexpr Vector2 Reflect(Vector2 inDirection, Vector2 inNormal) {
        return inDirection - 2.0f * Dot(inNormal, inDirection) * inNormal;
    }
    // Turned a quarter counter-clockwise.
    static constexpr Vector2 Perpendicular(Vector2 v) { return {-v.y, v.x}; }
    // One step of a damped spring towards target. The caller must keep velocity between frames and
    // pass the same variable each time, since it carries the motion on.
    static Vector2 SmoothDamp(Vector2 current, Vector2 target, Vector2& velocity, float smoothTime,
                              float maxSpeed, float deltaTime) {
        // The floor keeps the division for omega finite when smoothTime is zero or negative.
        smoothTime = Mathf::Max(0.0001f, smoothTime);
        const float omega = 2.0f / smoothTime;
        const float factor = detail::SmoothDampFactor(omega * deltaTime);
        const Vector2 originalTarget = target;
        // Limiting the gap is what limits the speed: maxSpeed 10 and smoothTime 0.5 let the spring
        // see at most 5 units. The target is then moved to match the shortened gap, so the
        // original is saved first for the overshoot test.
        const Vector2 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
        target = current - change;
        const Vector2 temp = (velocity + omega * change) * deltaTime;
        velocity = (velocity - omega * temp) * factor;
        Vector2 output = target + (change + temp) * factor;
        // A positive dot means the output lies beyond the real target. Going from 0 to 10 and
        // reaching 10.5 gives 10 * 0.5 > 0, so it stops on the target with no leftover velocity.
        if (Dot(originalTarget - current, output - originalTarget) > 0) {
            output = originalTarget;
            velocity = zero();
        }
        return output;
    }

    glm::vec2 ToGlm() const { return {x, y}; }
    static Vector2 FromGlm(const glm::vec2& v) { return {v.x, v.y}; }
};

} // namespace engine
