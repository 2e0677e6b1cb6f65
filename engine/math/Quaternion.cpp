#include "engine/math/Quaternion.h"

#include <cmath>

namespace engine {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Rotation about a unit axis; the callers guarantee the axis.
Quaternion AboutUnitAxis(float degrees, Vector3 axis) {
    const float half = degrees * Mathf::Deg2Rad * 0.5f;
    const float s = std::sin(half);
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
}

// Columns are the images of +X, +Y and +Z; they must be orthonormal and right-handed in the
// Cross sense (Cross(right, up) == forward). Picks the largest diagonal term to divide by, so
// no branch divides by a value near zero.
Quaternion FromBasis(Vector3 right, Vector3 up, Vector3 forward) {
    const float m00 = right.x, m10 = right.y, m20 = right.z;
    const float m01 = up.x, m11 = up.y, m21 = up.z;
    const float m02 = forward.x, m12 = forward.y, m22 = forward.z;
    const float trace = m00 + m11 + m22;
    Quaternion q;
    if (trace > 0) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

float WrapDegrees(double radians) {
    double degrees = std::fmod(radians * 180.0 / kPi, 360.0);
    if (degrees < 0) {
        degrees += 360.0;
    }
    const auto wrapped = static_cast<float>(degrees);
    // A hair below 360 rounds up to it in float.
    return wrapped >= 360.0f ? 0.0f : wrapped;
}

} // namespace

Quaternion Quaternion::Euler(float x, float y, float z) {
    return AboutUnitAxis(y, Vector3::up()) * AboutUnitAxis(x, Vector3::right()) *
           AboutUnitAxis(z, Vector3::forward());
}

Vector3 Quaternion::eulerAngles() const {
    // Double keeps the matrix terms clear of float cancellation near the poles.
    const double qx = x, qy = y, qz = z, qw = w;
    const double norm = qx * qx + qy * qy + qz * qz + qw * qw;
    if (norm == 0) {
        return Vector3::zero();
    }
    const double s = 2.0 / norm;
    const double r00 = 1 - s * (qy * qy + qz * qz), r01 = s * (qx * qy - qw * qz),
                 r02 = s * (qx * qz + qw * qy);
    const double r10 = s * (qx * qy + qw * qz), r11 = 1 - s * (qx * qx + qz * qz),
                 r12 = s * (qy * qz - qw * qx);
    const double r20 = s * (qx * qz - qw * qy), r21 = s * (qy * qz + qw * qx),
                 r22 = 1 - s * (qx * qx + qy * qy);

    // For R = Ry * Rx * Rz the middle row is (cos x sin z, cos x cos z, -sin x).
    const double cosX = std::hypot(r10, r11);
    // Below this, y and z are indistinguishable within float noise; the rotation error of folding
    // z into y is then at most this many radians.
    constexpr double kPole = 1e-5;
    double ax, ay, az;
    if (cosX < kPole) {
        ax = r12 < 0 ? kPi / 2 : -kPi / 2;
        ay = std::atan2(-r20, r00);
        az = 0;
    } else {
        ay = std::atan2(r02, r22);
        // z and x come from what is left once y is undone, so an imprecise y near a pole is
        // compensated rather than compounded.
        const double cy = std::cos(ay), sy = std::sin(ay);
        az = std::atan2(sy * r21 - cy * r01, cy * r00 - sy * r20);
        ax = std::atan2(-r12, sy * r02 + cy * r22);
    }
    return {WrapDegrees(ax), WrapDegrees(ay), WrapDegrees(az)};
}

Quaternion Quaternion::AngleAxis(float angle, Vector3 axis) {
    const Vector3 unit = axis.normalized();
    if (unit.sqrMagnitude() == 0) {
        return identity();
    }
    return AboutUnitAxis(angle, unit);
}

void Quaternion::ToAngleAxis(float& angle, Vector3& axis) const {
    const Quaternion q = normalized();
    const Vector3 v{q.x, q.y, q.z};
    const float sinHalf = v.magnitude();
    angle = 2.0f * std::atan2(sinHalf, q.w) * Mathf::Rad2Deg;
    axis = sinHalf > 0 ? v / sinHalf : Vector3::right();
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 upwards) {
    const Vector3 f = forward.normalized();
    if (f.sqrMagnitude() == 0) {
        return identity();
    }
    // up is rebuilt from forward so that it is exactly perpendicular to it even when the hint is
    // nearly parallel; right then follows from both.
    const Vector3 roughRight = Vector3::Cross(upwards.normalized(), f);
    const Vector3 up = Vector3::Cross(f, roughRight).normalized();
    if (up.sqrMagnitude() == 0) {
        return FromToRotation(Vector3::forward(), f);
    }
    return FromBasis(Vector3::Cross(up, f), up, f);
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    const Vector3 a = from.normalized();
    const Vector3 b = to.normalized();
    if (a.sqrMagnitude() == 0 || b.sqrMagnitude() == 0) {
        return identity();
    }
    const Vector3 cross = Vector3::Cross(a, b);
    const float dot = Vector3::Dot(a, b);
    const Vector3 axis = cross.normalized();
    if (axis.sqrMagnitude() != 0) {
        return AboutUnitAxis(std::atan2(cross.magnitude(), dot) * Mathf::Rad2Deg, axis);
    }
    if (dot > 0) {
        return identity();
    }
    Vector3 perpendicular = Vector3::Cross(a, Vector3::right()).normalized();
    if (perpendicular.sqrMagnitude() == 0) {
        perpendicular = Vector3::Cross(a, Vector3::up()).normalized();
    }
    return AboutUnitAxis(180.0f, perpendicular);
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    // atan2 of the relative rotation keeps small angles that acos of the dot would round to zero.
    const Quaternion r = Inverse(a.normalized()) * b.normalized();
    const float sinHalf = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z);
    return 2.0f * std::atan2(sinHalf, std::fabs(r.w)) * Mathf::Rad2Deg;
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    a = a.normalized();
    b = b.normalized();
    if (Dot(a, b) < 0) {
        // The same rotation on the near side, so the path is the short way round.
        b = {-b.x, -b.y, -b.z, -b.w};
    }
    const Quaternion difference{b.x - a.x, b.y - a.y, b.z - a.z, b.w - a.w};
    const Quaternion sum{b.x + a.x, b.y + a.y, b.z + a.z, b.w + a.w};
    const float theta = 2.0f * std::atan2(std::sqrt(Dot(difference, difference)), std::sqrt(Dot(sum, sum)));
    const float sinTheta = std::sin(theta);
    float wa = 1.0f - t;
    float wb = t;
    // For nearly equal rotations the weights below are 0/0; a straight blend is exact enough there.
    if (sinTheta > 1e-6f) {
        wa = std::sin((1.0f - t) * theta) / sinTheta;
        wb = std::sin(t * theta) / sinTheta;
    }
    return Quaternion{wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z, wa * a.w + wb * b.w}
        .normalized();
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
    t = Mathf::Clamp01(t);
    const float sign = Dot(a, b) < 0 ? -1.0f : 1.0f;
    const float wa = 1.0f - t;
    const float wb = t * sign;
    return Quaternion{wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z, wa * a.w + wb * b.w}
        .normalized();
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta) {
    const float angle = Angle(from, to);
    // Returning to itself on the last step lets a caller test for arrival exactly.
    if (angle == 0 || maxDegreesDelta >= angle) {
        return to;
    }
    return SlerpUnclamped(from, to, maxDegreesDelta / angle);
}

Quaternion Quaternion::normalized() const {
    const float length = std::sqrt(Dot(*this, *this));
    if (!(length > detail::kNormalizeEpsilon)) {
        return identity();
    }
    return {x / length, y / length, z / length, w / length};
}

glm::quat Quaternion::ToGlm() const {
    // Assigned by name: glm's constructor argument order has changed between releases.
    glm::quat q;
    q.x = x;
    q.y = y;
    q.z = z;
    q.w = w;
    return q;
}

} // namespace engine
