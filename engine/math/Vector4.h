/*
 * Treats four floats as one plain vector: lengths, dots, distances and comparisons count w just
 * like x, y and z. Nothing here divides by w or gives it a special role, so callers working with
 * homogeneous points must do that themselves. Vector3 converts in and out implicitly, with w
 * filled by zero on the way in and dropped on the way out. As in the smaller vectors, operations
 * that divide by a computed length test it first.
 */
#pragma once

// A four-component value (homogeneous points, packed parameters) with component-wise helpers;
// == is approximate, ExactlyEquals is not.

#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"

#include <glm/vec4.hpp>
#include <stdexcept>

namespace engine {

struct Vector4 {
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 0;

    constexpr Vector4() = default;
    // w defaults to 0, so a translation in a 4x4 matrix has no effect on the value; a point that
    // should be translated needs w = 1 given explicitly.
    constexpr Vector4(float x, float y, float z, float w = 0) : x(x), y(y), z(z), w(w) {}
    constexpr Vector4(Vector3 v) : x(v.x), y(v.y), z(v.z) {}
    // Only discards w. For a point with w = 2, (4, 6, 8, 2) becomes (4, 6, 8), not (2, 3, 4).
    constexpr operator Vector3() const { return {x, y, z}; }

    constexpr float& operator[](int index) {
        switch (index) {
        case 0:
            return x;
        case 1:
            return y;
        case 2:
            return z;
        case 3:
            return w;
        default:
            throw std::out_of_range("Vector4 index out of range");
        }
    }
    // The cast lets the const overload share the range check above; nothing is written through it.
    constexpr float operator[](int index) const { return const_cast<Vector4&>(*this)[index]; }

    // w counts towards the length: (3, 4, 0, 1) gives 26, not 25.
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    Vector4 normalized() const {
        const float length = magnitude();
        // w is scaled with the rest, so (0, 3, 0, 4) becomes (0, 0.6, 0, 0.8). A length at or
        // below the threshold gives zero.
        return length > detail::kNormalizeEpsilon ? *this / length : zero();
    }
    void Normalize() { *this = normalized(); }

    static constexpr Vector4 zero() { return {0, 0, 0, 0}; }
    static constexpr Vector4 one() { return {1, 1, 1, 1}; }

    friend constexpr Vector4 operator+(Vector4 a, Vector4 b) {
        return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
    }
    friend constexpr Vector4 operator-(Vector4 a, Vector4 b) {
        return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
    }
    friend constexpr Vector4 operator-(Vector4 v) { return {-v.x, -v.y, -v.z, -v.w}; }
    friend constexpr Vector4 operator*(Vector4 v, float d) { return {v.x * d, v.y * d, v.z * d, v.w * d}; }
    friend constexpr Vector4 operator*(float d, Vector4 v) { return {v.x * d, v.y * d, v.z * d, v.w * d}; }
    friend constexpr Vector4 operator/(Vector4 v, float d) { return {v.x / d, v.y / d, v.z / d, v.w / d}; }
    constexpr Vector4& operator+=(Vector4 v) { return *this = *this + v; }
    constexpr Vector4& operator-=(Vector4 v) { return *this = *this - v; }
    constexpr Vector4& operator*=(float d) { return *this = *this * d; }
    constexpr Vector4& operator/=(float d) { return *this = *this / d; }

    // Approximate, so that values reached by different float paths still compare equal.
    friend constexpr bool operator==(Vector4 a, Vector4 b) { return (a - b).sqrMagnitude() < 1e-10f; }
    // For detecting any change at all, where the tolerance of == would hide small differences.
    static constexpr bool ExactlyEquals(Vector4 a, Vector4 b) {
        return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
    }

    static constexpr Vector4 Scale(Vector4 a, Vector4 b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
    }
    static constexpr float Dot(Vector4 a, Vector4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    static float Distance(Vector4 a, Vector4 b) { return (a - b).magnitude(); }
    // t is used as given, so values below 0 or above 1 continue the line past a or b.
    static constexpr Vector4 LerpUnclamped(Vector4 a, Vector4 b, float t) { return a + (b - a) * t; }
    static constexpr Vector4 Lerp(Vector4 a, Vector4 b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static Vector4 MoveTowards(Vector4 current, Vector4 target, float maxDistanceDelta) {
        const Vector4 toTarget = target - current;
        const float sqrDistance = toTarget.sqrMagnitude();
        // Covers both ways of arriving: already there, which would otherwise divide by zero, and
        // within one step. A negative step is excluded because its square would pass as reach.
        if (sqrDistance == 0 ||
            (maxDistanceDelta >= 0 && sqrDistance <= maxDistanceDelta * maxDistanceDelta)) {
            return target;
        }
        // The offset is brought to length 1 before the step is applied, so w uses up part of the
        // step whenever it differs between the two values.
        return current + toTarget / std::sqrt(sqrDistance) * maxDistanceDelta;
    }
    // Picks each component separately, so the result may equal neither input: (1, 5, 0, 0) and (2,
    // 3, 0, 0) give (1, 3, 0, 0).
    static constexpr Vector4 Min(Vector4 a, Vector4 b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z), Mathf::Min(a.w, b.w)};
    }
    static constexpr Vector4 Max(Vector4 a, Vector4 b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z), Mathf::Max(a.w, b.w)};
    }
    static constexpr Vector4 Project(Vector4 v, Vector4 onNormal) {
        const float sqrLength = Dot(onNormal, onNormal);
        if (sqrLength < Mathf::Epsilon) {
            return zero();
        }
        // The divisor is the squared length over all four components, so onNormal may have any
        // length above the cutoff, but a nonzero w in it changes the result.
        return onNormal * (Dot(v, onNormal) / sqrLength);
    }

    glm::vec4 ToGlm() const { return {x, y, z, w}; }
    static Vector4 FromGlm(const glm::vec4& v) { return {v.x, v.y, v.z, v.w}; }
};

} // namespace engine
