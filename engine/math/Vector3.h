/*
 * Does three-float arithmetic by value, and converts implicitly to and from Vector2 so that 2D and
 * 3D code can exchange positions. Cross is the base of the angle functions: its length gives the
 * size of a turn and its direction gives the sign. Project and ProjectOnPlane split a vector into
 * the parts along and across a normal, while MoveTowards and SmoothDamp advance a position by one
 * step. Only SmoothDamp needs something remembered between calls, the velocity held by its caller.
 */
#pragma once

// A 3D position or direction in the engine's left-handed frame (x right, y up, z forward) with the
// usual vector helpers; == is approximate, ExactlyEquals is not.

#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"

#include <glm/vec3.hpp>
#include <stdexcept>

namespace engine {

struct Vector3 {
    float x = 0;
    float y = 0;
    float z = 0;

    constexpr Vector3() = default;
    // The default z lets a two-number initializer make a point in the z = 0 plane.
    constexpr Vector3(float x, float y, float z = 0) : x(x), y(y), z(z) {}
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y) {}
    // Drops z without notice, so a Vector3 handed to a Vector2 parameter compiles and loses its
    // depth. As conversion works both ways, an operator given one of each type is ambiguous;
    // convert one side explicitly.
    constexpr operator Vector2() const { return {x, y}; }

    constexpr float& operator[](int index) {
        switch (index) {
        case 0:
            return x;
        case 1:
            return y;
        case 2:
            return z;
        default:
            throw std::out_of_range("Vector3 index out of range");
        }
    }
    // Goes through the mutable overload only to read, so both share one range check and one
    // exception.
    constexpr float operator[](int index) const { return const_cast<Vector3&>(*this)[index]; }

    constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    Vector3 normalized() const {
        const float length = magnitude();
        // Lengths at or below the threshold give zero rather than a direction made of rounding
        // noise. Code that needs a unit vector must handle that case.
        return length > detail::kNormalizeEpsilon ? *this / length : zero();
    }
    void Normalize() { *this = normalized(); }

    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    static constexpr Vector3 up() { return {0, 1, 0}; }
    static constexpr Vector3 down() { return {0, -1, 0}; }
    static constexpr Vector3 left() { return {-1, 0, 0}; }
    static constexpr Vector3 right() { return {1, 0, 0}; }
    static constexpr Vector3 forward() { return {0, 0, 1}; }
    static constexpr Vector3 back() { return {0, 0, -1}; }

    friend constexpr Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend constexpr Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend constexpr Vector3 operator-(Vector3 v) { return {-v.x, -v.y, -v.z}; }
    friend constexpr Vector3 operator*(Vector3 v, float d) { return {v.x * d, v.y * d, v.z * d}; }
    friend constexpr Vector3 operator*(float d, Vector3 v) { return {v.x * d, v.y * d, v.z * d}; }
    friend constexpr Vector3 operator/(Vector3 v, float d) { return {v.x / d, v.y / d, v.z / d}; }
    constexpr Vector3& operator+=(Vector3 v) { return *this = *this + v; }
    constexpr Vector3& operator-=(Vector3 v) { return *this = *this - v; }
    constexpr Vector3& operator*=(float d) { return *this = *this * d; }
    constexpr Vector3& operator/=(float d) { return *this = *this / d; }

    // Approximate, so that values reached by different float paths still compare equal.
    friend constexpr bool operator==(Vector3 a, Vector3 b) { return (a - b).sqrMagnitude() < 1e-10f; }
    // Use this where a tiny change matters, since the approximate == treats points less than about
    // 0.00001 apart as equal.
    static constexpr bool ExactlyEquals(Vector3 a, Vector3 b) {
        return a.x == b.x && a.y == b.y && a.z == b.z;
    }

    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Cross(right, up) == forward.
    static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        // Swapping a and b flips the sign, so argument order decides which way the result points.
        // Parallel inputs, or a zero one, give zero.
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
    // t = 1 may miss b by rounding when the magnitudes differ greatly: from 100000000 to 1, b - a
    // rounds to -100000000 and the sum is 0.
    static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
    static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
        const Vector3 toTarget = target - current;
        const float sqrDistance = toTarget.sqrMagnitude();
        // Arriving returns target itself, so repeated calls end exactly on it instead of hovering
        // nearby. A negative step must skip the squared comparison, where it would look like a
        // positive one.
        if (sqrDistance == 0 ||
            (maxDistanceDelta >= 0 && sqrDistance <= maxDistanceDelta * maxDistanceDelta)) {
            return target;
        }
        // From the origin towards (2, 3, 6), 7 away, a step of 3.5 gives (1, 1.5, 3).
        return current + toTarget / std::sqrt(sqrDistance) * maxDistanceDelta;
    }
    // atan2 rather than acos of the dot: acos loses small angles to rounding.
    static float Angle(Vector3 from, Vector3 to) {
        // The cross's length is never negative, so the result lies between 0 and 180 whatever the
        // turning direction. The inputs need not be unit length.
        return std::atan2(Cross(from, to).magnitude(), Dot(from, to)) * Mathf::Rad2Deg;
    }
    // Positive when turning from -> to is a positive rotation about axis (as Quaternion::AngleAxis).
    static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
        // The axis supplies only the sign: the size is the full angle between the vectors, not the
        // angle seen along the axis. From forward to right the cross is (0, 1, 0), so axis up
        // gives +90 and axis down -90.
        return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
    }
    static Vector3 ClampMagnitude(Vector3 v, float maxLength) {
        const float sqrLength = v.sqrMagnitude();
        if (sqrLength > maxLength * maxLength) {
            // Scaling all components by one factor shortens the vector without turning it.
            return v * (maxLength / std::sqrt(sqrLength));
        }
        return v;
    }
    static constexpr Vector3 Min(Vector3 a, Vector3 b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
    }
    static constexpr Vector3 Max(Vector3 a, Vector3 b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
    }
    static constexpr Vector3 Project(Vector3 v, Vector3 onNormal) {
        const float sqrLength = Dot(onNormal, onNormal);
        if (sqrLength < Mathf::Epsilon) {
            return zero();
        }
        return onNormal * (Dot(v, onNormal) / sqrLength);
    }
    static constexpr Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal) {
        // The normal need not be unit length. For (3, 4, 5) and normal (0, 2, 0), 8 / 4 = 2
        // removes (0, 4, 0) and leaves (3, 0, 5).
        const float sqrLength = Dot(planeNormal, planeNormal);
        if (sqrLength < Mathf::Epsilon) {
            // Without a usable normal nothing is removed. Project returns zero for the same input,
            // so the two results still add up to v.
            return v;
        }
        return v - planeNormal * (Dot(v, planeNormal) / sqrLength);
    }
    // inNormal must be unit length.
    static constexpr Vector3 Reflect(Vector3 inDirection, Vector3 inNormal) {
        // The part along the normal is subtracted twice, once to cancel it and once to reverse it:
        // (1, -1, 0) off (0, 1, 0) becomes (1, 1, 0).
        return inDirection - 2.0f * Dot(inNormal, inDirection) * inNormal;
    }
    // Moves current part of the way to target and updates velocity for the next frame. Each moving
    // object needs its own velocity variable, or their motions would mix.
    static Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime,
                              float maxSpeed, float deltaTime) {
        smoothTime = Mathf::Max(0.0001f, smoothTime);
        const float omega = 2.0f / smoothTime;
        const float factor = detail::SmoothDampFactor(omega * deltaTime);
        const Vector3 originalTarget = target;
        // The gap is clamped as a whole vector, not per axis, so the speed limit doesn't bend the
        // path.
        const Vector3 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
        target = current - change;
        const Vector3 temp = (velocity + omega * change) * deltaTime;
        // velocity must be updated after temp, which needs its old value, and before the overshoot
        // test, which may clear it.
        velocity = (velocity - omega * temp) * factor;
        Vector3 output = target + (change + temp) * factor;
        // Compares the direction to the real target with the remaining offset; a positive dot
        // means the step went past it, and all axes then stop together.
        if (Dot(originalTarget - current, output - originalTarget) > 0) {
            output = originalTarget;
            velocity = zero();
        }
        return output;
    }

    glm::vec3 ToGlm() const { return {x, y, z}; }
    static Vector3 FromGlm(const glm::vec3& v) { return {v.x, v.y, v.z}; }
};

} // namespace engine
