/*
 * Gives the maths tests printers for the engine's value types and comparisons that return an
 * AssertionResult, so a failed EXPECT_TRUE shows the values involved. The printers stand in
 * namespace engine beside the types, because Google Test finds PrintTo by argument-dependent
 * lookup. The comparisons build on the Vector3 form of Near, and their messages go through
 * PrintToString, which leads back to the printers.
 */
#pragma once

// Readable failure output and tolerance checks for the maths tests.

#include "engine/math/Math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

namespace engine {

inline void PrintTo(Vector2 v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ")";
}
inline void PrintTo(Vector3 v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
inline void PrintTo(Vector4 v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ", " << v.z << ", " << v.w << ")";
}
inline void PrintTo(Vector2Int v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ")";
}
inline void PrintTo(Vector3Int v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
inline void PrintTo(Quaternion q, std::ostream* os) {
    *os << "(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
}
inline void PrintTo(Color c, std::ostream* os) {
    *os << "RGBA(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}
inline void PrintTo(const Rect& r, std::ostream* os) {
    *os << "Rect(" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << ")";
}

} // namespace engine

namespace mathtest {

inline ::testing::AssertionResult Near(engine::Vector3 actual, engine::Vector3 expected,
                                       float tolerance = 1e-5f) {
    // Each component is held to the tolerance separately, so a point off by that much on all three
    // axes still passes. A NaN makes its comparison false and so ends in the failure below.
    if (std::fabs(actual.x - expected.x) <= tolerance && std::fabs(actual.y - expected.y) <= tolerance &&
        std::fabs(actual.z - expected.z) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << ::testing::PrintToString(actual) << " is not within " << tolerance
                                         << " of " << ::testing::PrintToString(expected);
}

inline ::testing::AssertionResult Near(engine::Vector2 actual, engine::Vector2 expected,
                                       float tolerance = 1e-5f) {
    // Lifting both sides to Vector3 reuses the check above, so a failure prints three components.
    return Near(engine::Vector3(actual), engine::Vector3(expected), tolerance);
}

// Same rotation (q and -q agree), judged by where the three axes go so that it does not lean on
// the quaternion functions under test.
inline ::testing::AssertionResult SameRotation(engine::Quaternion actual, engine::Quaternion expected,
                                               float tolerance = 1e-5f) {
    using engine::Vector3;
    // One axis alone would miss a turn about itself; where all three land settles the rotation.
    for (const Vector3 axis : {Vector3::right(), Vector3::up(), Vector3::forward()}) {
        const Vector3 a = actual * axis;
        const Vector3 e = expected * axis;
        if (!Near(a, e, tolerance)) {
            return ::testing::AssertionFailure()
                   << ::testing::PrintToString(actual) << " sends " << ::testing::PrintToString(axis)
                   << " to " << ::testing::PrintToString(a) << ", expected "
                   << ::testing::PrintToString(expected) << " sends it to " << ::testing::PrintToString(e);
        }
    }
    return ::testing::AssertionSuccess();
}

} // namespace mathtest
