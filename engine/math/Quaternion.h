#pragma once

// A rotation in the engine's left-handed frame: a positive turn about +Y takes +Z towards +X.
// Euler angles are degrees applied about z, then x, then y; == means "same rotation" (q and -q agree).

#include "engine/math/Vector3.h"

#include <glm/ext/quaternion_float.hpp>

namespace engine {

struct Quaternion {
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 1;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}

    static constexpr Quaternion identity() { return {0, 0, 0, 1}; }

    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(Vector3 euler) { return Euler(euler.x, euler.y, euler.z); }
    // Each angle in [0, 360); x is kept within [-90, 90] (as 270..360 and 0..90). At the poles, where
    // y and z turn about the same axis, all of that turn is reported in y and z reads 0.
    Vector3 eulerAngles() const;

    // A zero axis gives the identity.
    static Quaternion AngleAxis(float angle, Vector3 axis);
    // angle in [0, 360]; the identity reports the x axis.
    void ToAngleAxis(float& angle, Vector3& axis) const;
    // Turns +Z onto forward with +Y as close to upwards as possible. A zero forward gives the identity;
    // a forward parallel to upwards falls back to the shortest turn from +Z, which keeps +X in place
    // when looking straight up or down.
    static Quaternion LookRotation(Vector3 forward, Vector3 upwards = Vector3::up());
    // The shortest turn taking the direction of from onto that of to; opposite directions turn half
    // a circle about an axis perpendicular to from.
    static Quaternion FromToRotation(Vector3 from, Vector3 to);

    // For unit quaternions, which every rotation here is.
    static constexpr Quaternion Inverse(Quaternion q) { return {-q.x, -q.y, -q.z, q.w}; }
    static constexpr float Dot(Quaternion a, Quaternion b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // Degrees in [0, 180].
    static float Angle(Quaternion a, Quaternion b);
    static Quaternion Slerp(Quaternion a, Quaternion b, float t) {
        return SlerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
    static Quaternion Lerp(Quaternion a, Quaternion b, float t);
    static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta);

    // A near-zero quaternion has no meaningful rotation and normalises to the identity.
    Quaternion normalized() const;

    // a * b applies b first, then a.
    friend constexpr Quaternion operator*(Quaternion a, Quaternion b) {
        return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
                a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
    }
    friend constexpr Vector3 operator*(Quaternion q, Vector3 v) {
        const Vector3 u{q.x, q.y, q.z};
        const Vector3 t = 2.0f * Vector3::Cross(u, v);
        return v + q.w * t + Vector3::Cross(u, t);
    }
    friend bool operator==(Quaternion a, Quaternion b) { return std::fabs(Dot(a, b)) > 0.999999f; }
    static constexpr bool ExactlyEquals(Quaternion a, Quaternion b) {
        return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
    }

    glm::quat ToGlm() const;
    static Quaternion FromGlm(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
};

} // namespace engine
