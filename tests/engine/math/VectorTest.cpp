/*
 * Checks the float vectors in two, three and four dimensions and their integer counterparts:
 * length, equality, interpolation, angles, damping, conversion, indexing and hashing. Several
 * tests state their cases in 3D and reuse them for Vector2 and Vector4, relying on conversions
 * that drop z or fill w with 0. Near is used where rounding is expected, and ExactlyEquals where a
 * result must be a given value with no error. Vector4 results are often compared with ==, whose
 * own tolerance is pinned by the equality test, so a change to that operator loosens or tightens
 * other checks here too. SmoothDamp is the one operation that carries state between calls, through
 * the velocity passed to it.
 */
#include "MathTestSupport.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <unordered_map>

namespace {

using engine::Mathf;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector2Int;
using engine::Vector3;
using engine::Vector3Int;
using engine::Vector4;
using mathtest::Near;

TEST(VectorNormalized, ShorterThanThresholdReadsAsZero) {
    struct Case {
        float length;
        bool unit;
    };
    // The cut-off lies between 0.9e-5 and 1.1e-5. The cases keep clear of 1e-5 itself because
    // scaling a unit vector rounds, and a length meant to sit on the limit could fall on either
    // side.
    const Case cases[] = {{0.0f, false}, {1e-7f, false}, {0.9e-5f, false}, {1.1e-5f, true},
                          {1e-3f, true}, {1.0f, true},   {1e6f, true}};
    const Vector3 directions[] = {{1, 0, 0}, {0, -1, 0}, {0.6f, 0, 0.8f}, {1, 1, 1}};
    for (const Case& c : cases) {
        for (Vector3 direction : directions) {
            // Normalising before scaling makes the length of v match the case for each direction;
            // (1, 1, 1) would otherwise be about 1.73 times too long.
            const Vector3 v = direction.normalized() * c.length;
            // The same assertions run for every pair of length and direction, so the trace is what
            // identifies the failing one.
            SCOPED_TRACE(::testing::PrintToString(v));
            const Vector3 n = v.normalized();
            if (c.unit) {
                EXPECT_NEAR(n.magnitude(), 1.0f, 1e-6f);
                EXPECT_TRUE(Near(n, direction.normalized(), 1e-6f));
            } else {
                EXPECT_TRUE(Vector3::ExactlyEquals(n, Vector3::zero()));
            }
            // The in-place form must agree with the returning form to the last bit, including the
            // zero result for short input.
            Vector3 inPlace = v;
            inPlace.Normalize();
            EXPECT_TRUE(Vector3::ExactlyEquals(inPlace, n));

            // Adding z into y keeps a usable 2D direction each time: (1, 0), (0, -1), (0.6, 0.8)
            // and (1, 2). The squared length of the result is then above 0 only when the vector
            // was long enough to normalise.
            const Vector2 v2 = Vector2(direction.x, direction.y + direction.z).normalized() * c.length;
            EXPECT_EQ(v2.normalized().sqrMagnitude() > 0, c.unit);
            const Vector4 v4 = Vector4(direction).normalized() * c.length;
            EXPECT_EQ(v4.normalized().sqrMagnitude() > 0, c.unit);
        }
    }
}

TEST(VectorEquality, ApproximateOnSquaredDistanceExactOnRequest) {
    struct Case {
        Vector3 offset;
        bool equal;   // in 3D and 4D
        bool equal2D; // once z is dropped
    };
    // The diagonal cases tell a squared-distance rule from a per-component one.
    const Case cases[] = {
        {{0, 0, 0}, true, true},         {{1e-6f, 0, 0}, true, true},          {{0, 0, 9e-6f}, true, true},
        {{7e-6f, 7e-6f, 0}, true, true}, {{6e-6f, 6e-6f, 6e-6f}, false, true}, {{0, 0, 2e-5f}, false, true},
        {{0, 1.1e-5f, 0}, false, false}, {{1e-3f, 0, 0}, false, false},
    };
    // The components are below 1 so that the tiny offsets survive the addition. Near 0.5 floats
    // are about 6e-8 apart, which leaves an offset of 1e-6 roughly 17 steps wide; around 1000 it
    // would vanish.
    const Vector3 base{0.5f, -0.25f, 0.125f};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.offset));
        const Vector3 other = base + c.offset;
        // The squared limit lies near 1e-10. Two components of 7e-6 give 9.8e-11 and count as
        // equal, while three of 6e-6 give 1.08e-10 and do not. Without z the latter drops to
        // 7.2e-11, hence the separate 2D column. Equality of this kind is not transitive, so it
        // does not suit keys or sorting.
        EXPECT_EQ(base == other, c.equal);
        EXPECT_EQ(base != other, !c.equal);
        EXPECT_EQ(Vector3::ExactlyEquals(base, other), c.offset.sqrMagnitude() == 0);
        EXPECT_EQ(Vector2(base) == Vector2(other), c.equal2D);
        EXPECT_EQ(Vector4(base) == Vector4(other), c.equal);
    }
    // The cases above leave w at 0 on both sides, so this is the check that w takes part in the
    // comparison.
    EXPECT_FALSE(Vector4(0, 0, 0, 0) == Vector4(0, 0, 0, 1e-4f));
}

TEST(VectorLerp, ClampsTUnlessUnclamped) {
    const Vector3 a{1, 2, 3};
    const Vector3 b{5, -2, 3};
    struct Case {
        float t;
        Vector3 clamped;
        Vector3 unclamped;
    };
    // The difference b - a is (4, -4, 0), so t = 0.25 adds (1, -1, 0) and t = 2 goes one full
    // length beyond b to (9, -6, 3). The clamped form stops at a or b instead.
    const Case cases[] = {
        {-1.0f, a, {-3, 6, 3}}, {0.0f, a, a},          {0.25f, {2, 1, 3}, {2, 1, 3}},
        {1.0f, b, b},           {2.0f, b, {9, -6, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        EXPECT_TRUE(Near(Vector3::Lerp(a, b, c.t), c.clamped));
        EXPECT_TRUE(Near(Vector3::LerpUnclamped(a, b, c.t), c.unclamped));
        // The Vector3 arguments convert to Vector2 on the way in, so the expected values need only
        // lose their z.
        EXPECT_TRUE(Near(Vector2::Lerp(a, b, c.t), Vector2(c.clamped)));
        EXPECT_TRUE(Near(Vector2::LerpUnclamped(a, b, c.t), Vector2(c.unclamped)));
        EXPECT_TRUE(Vector4::Lerp(Vector4(a), Vector4(b), c.t) == Vector4(c.clamped));
    }
}

TEST(VectorMoveTowards, StepsByAtMostTheDeltaAndLandsExactly) {
    const Vector3 target{3, 4, 0};
    struct Case {
        Vector3 current;
        float maxDelta;
        Vector3 expected;
    };
    // The target is 5 away from the origin, so 2.5 covers half the path. Starting on the target
    // leaves a distance of 0 and no direction to move in, so that case has to be settled without
    // dividing by the distance.
    const Case cases[] = {
        {{0, 0, 0}, 2.5f, {1.5f, 2, 0}}, // part way along the diagonal
        {{0, 0, 0}, 5.0f, target},       // exactly the distance
        {{0, 0, 0}, 100.0f, target},     // more than the distance
        {target, 1.0f, target},          // already there
        {target, -1.0f, target},         // already there, even when asked to back off
        {{0, 0, 0}, -5.0f, {-3, -4, 0}}, // a negative delta moves away
        {{0, 0, 0}, 0.0f, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.current) + " by " + std::to_string(c.maxDelta));
        const Vector3 moved = Vector3::MoveTowards(c.current, target, c.maxDelta);
        EXPECT_TRUE(Near(moved, c.expected));
        // Start plus step may miss the target by a rounding error, and a caller waiting for
        // arrival could then wait forever. Near would hide that, so the landing cases are compared
        // exactly.
        if (Vector3::ExactlyEquals(c.expected, target)) {
            EXPECT_TRUE(Vector3::ExactlyEquals(moved, target)) << "must land exactly on the target";
        }
        EXPECT_TRUE(Near(Vector2::MoveTowards(c.current, target, c.maxDelta), Vector2(c.expected)));
        EXPECT_TRUE(Vector4::MoveTowards(Vector4(c.current), Vector4(target), c.maxDelta) ==
                    Vector4(c.expected));
    }
}

TEST(VectorCross, FollowsTheEngineAxes) {
    struct Case {
        Vector3 a, b, expected;
    };
    // The products follow the cycle right, up, forward, and swapping the operands flips the sign,
    // as up x right = back shows. Parallel vectors span no area and give zero.
    const Case cases[] = {
        {Vector3::right(), Vector3::up(), Vector3::forward()},
        {Vector3::up(), Vector3::forward(), Vector3::right()},
        {Vector3::forward(), Vector3::right(), Vector3::up()},
        {Vector3::up(), Vector3::right(), Vector3::back()},
        {{2, 0, 0}, {4, 0, 0}, Vector3::zero()},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(Vector3::ExactlyEquals(Vector3::Cross(c.a, c.b), c.expected))
            << ::testing::PrintToString(c.a) << " x " << ::testing::PrintToString(c.b);
    }
}

TEST(VectorAngle, UnsignedAndSignedAngles) {
    struct Case {
        Vector3 from, to;
        float angle;
    };
    // Length must not affect the angle. The 1e-8 vectors are far below the length at which
    // normalized() returns zero, so an angle built on normalized() would lose the 90 degrees. A
    // true zero vector has no direction and reads 0. The last case uses the square root of 3 over
    // -1, which is 120 degrees.
    const Case cases[] = {
        {Vector3::forward(), Vector3::right(), 90},
        {Vector3::forward(), Vector3::back(), 180},
        {Vector3::forward(), {0, 0, 7}, 0},
        {Vector3::zero(), Vector3::right(), 0},
        {{1, 0, 0}, {1, 1, 0}, 45},
        {{1e-8f, 0, 0}, {0, 1e-8f, 0}, 90},
        {{1, 0, 0}, {-1, 1.7320508f, 0}, 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.from) + " to " + ::testing::PrintToString(c.to));
        EXPECT_NEAR(Vector3::Angle(c.from, c.to), c.angle, 1e-4f);
        EXPECT_NEAR(Vector3::Angle(c.to, c.from), c.angle, 1e-4f);
    }

    // One thousandth of a degree is lost entirely when the angle comes from acos of a float dot.
    const float tiny = 1e-3f;
    // With a base of 1, the tangent is the height that gives the wanted angle. Its cosine is about
    // 1 - 1.5e-10, while floats just below 1 are 6e-8 apart, so a float dot product rounds to 1
    // and acos returns 0.
    const Vector3 tilted{1, std::tan(tiny * Mathf::Deg2Rad), 0};
    EXPECT_NEAR(Vector3::Angle(Vector3::right(), tilted), tiny, 1e-6f);
    EXPECT_NEAR(Vector2::Angle(Vector2::right(), tilted), tiny, 1e-6f);

    // Counterclockwise is positive, with x to the right and y up. A half turn has no preferred
    // side and must read +180 in both directions, never -180.
    EXPECT_FLOAT_EQ(Vector2::SignedAngle(Vector2::right(), Vector2::up()), 90);
    EXPECT_FLOAT_EQ(Vector2::SignedAngle(Vector2::up(), Vector2::right()), -90);
    EXPECT_FLOAT_EQ(Vector2::SignedAngle(Vector2::right(), Vector2::left()), 180);
    EXPECT_FLOAT_EQ(Vector2::SignedAngle(Vector2::left(), Vector2::right()), 180);
}

TEST(VectorAngle, SignedAngleAgreesWithAngleAxis) {
    // Turning from about axis by the signed angle must land on to, for directions across the axis.
    const Vector3 skew = Vector3{0.3f, -1, 0.4f}.normalized();
    // Each row is from, to and axis. The last two rows project arbitrary vectors onto the plane
    // across skew, since the rotation can reach the target only when both lie in that plane. They
    // differ only in the sign of the axis, which must flip the sign of the angle.
    const Vector3 cases[][3] = {
        {Vector3::forward(), Vector3::right(), Vector3::up()},
        {Vector3::right(), Vector3::forward(), Vector3::up()},
        {Vector3::forward(), Vector3::down(), Vector3::right()},
        {Vector3::forward(), Vector3::up(), Vector3::right()},
        {Vector3::ProjectOnPlane({1, 2, 3}, skew), Vector3::ProjectOnPlane({-2, 0.5f, 1}, skew), skew},
        {Vector3::ProjectOnPlane({1, 2, 3}, skew), Vector3::ProjectOnPlane({-2, 0.5f, 1}, skew), -skew},
    };
    for (const auto& c : cases) {
        const Vector3 from = c[0], to = c[1], axis = c[2];
        SCOPED_TRACE(::testing::PrintToString(from) + " to " + ::testing::PrintToString(to));
        const float signedAngle = Vector3::SignedAngle(from, to, axis);
        EXPECT_NEAR(std::fabs(signedAngle), Vector3::Angle(from, to), 1e-5f);
        // Rotation keeps length, so both sides are normalised and only the directions are
        // compared. A wrong sign would turn the vector away from its target, which the fabs check
        // above cannot notice.
        const Vector3 turned = Quaternion::AngleAxis(signedAngle, axis) * from.normalized();
        EXPECT_TRUE(Near(turned, to.normalized(), 1e-5f));
    }
}

TEST(VectorHelpers, ProjectReflectClampAndFriends) {
    // Length 5 exceeds the cap of 2.5, so the vector is halved. Below the cap it must come back
    // unchanged, with no rescaling error.
    EXPECT_TRUE(Near(Vector3::ClampMagnitude({3, 4, 0}, 2.5f), {1.5f, 2, 0}));
    EXPECT_TRUE(Vector3::ExactlyEquals(Vector3::ClampMagnitude({3, 4, 0}, 10), {3, 4, 0}));
    EXPECT_TRUE(Near(Vector2::ClampMagnitude({0, -8}, 2), {0, -2}));

    EXPECT_TRUE(Near(Vector3::Project({2, 3, 4}, {0, 5, 0}), {0, 3, 0}));
    // The vector projected onto need not have unit length: the dot product 5 is divided by the
    // squared length 2, giving 2.5 * (1, 1, 0).
    EXPECT_TRUE(Near(Vector3::Project({2, 3, 4}, {1, 1, 0}), {2.5f, 2.5f, 0}));
    // Projecting onto a zero vector would divide 0 by 0, so the result is defined as zero.
    EXPECT_TRUE(Vector3::ExactlyEquals(Vector3::Project({2, 3, 4}, Vector3::zero()), Vector3::zero()));
    EXPECT_TRUE(Near(Vector2::Project({2, 3}, {4, 0}), {2, 0}));
    EXPECT_TRUE(Vector4::Project({1, 2, 3, 4}, {0, 0, 0, 2}) == Vector4(0, 0, 0, 4));
    EXPECT_TRUE(Near(Vector3::ProjectOnPlane({2, 3, 4}, {0, 5, 0}), {2, 0, 4}));
    // A zero normal has no component to remove, which leaves the input as it was.
    EXPECT_TRUE(Vector3::ExactlyEquals(Vector3::ProjectOnPlane({2, 3, 4}, Vector3::zero()), {2, 3, 4}));

    // Reflection is v - 2 * dot(v, n) * n. Here the dot is -1, so 2 is added to y; x, which runs
    // along the surface, is kept.
    EXPECT_TRUE(Near(Vector3::Reflect({1, -1, 0}, Vector3::up()), {1, 1, 0}));
    EXPECT_TRUE(Near(Vector2::Reflect({1, -2}, Vector2::up()), {1, 2}));
    EXPECT_TRUE(Near(Vector2::Reflect({3, 1}, Vector2::left()), {-3, 1}));

    // The quarter turn is counterclockwise, (x, y) to (-y, x), so the order of the two components
    // matters for winding.
    EXPECT_TRUE(Vector2::ExactlyEquals(Vector2::Perpendicular(Vector2::right()), Vector2::up()));
    EXPECT_TRUE(Vector2::ExactlyEquals(Vector2::Perpendicular({2, 3}), {-3, 2}));

    EXPECT_TRUE(Vector3::ExactlyEquals(Vector3::Scale({1, 2, 3}, {4, -5, 0.5f}), {4, -10, 1.5f}));
    EXPECT_TRUE(Vector3::ExactlyEquals(Vector3::Min({1, 5, -3}, {2, -5, -3}), {1, -5, -3}));
    EXPECT_TRUE(Vector3::ExactlyEquals(Vector3::Max({1, 5, -3}, {2, -5, -3}), {2, 5, -3}));
    EXPECT_FLOAT_EQ(Vector3::Distance({1, 1, 1}, {3, 4, 7}), 7);
    EXPECT_FLOAT_EQ(Vector4::Distance({1, 1, 1, 1}, {2, 2, 2, 2}), 2);
}

TEST(VectorSmoothDamp, ConvergesWithoutOvershootWithinMaxSpeed) {
    struct Case {
        Vector3 start, target;
        float smoothTime, maxSpeed;
    };
    // The longest capped trips are 50 units at speed 4, about 12.5 seconds, and 11.2 units at
    // speed 2, about 5.6 seconds. Both fit well within the 60 simulated seconds below, so a
    // failure to converge is not just a lack of time.
    const Case cases[] = {
        {{0, 0, 0}, {10, 0, 0}, 0.3f, Mathf::Infinity},
        {{0, 0, 0}, {30, -40, 0}, 0.5f, 4.0f},
        {{5, 5, 5}, {-5, 5, 0}, 0.1f, 2.0f},
        {{1, 2, 3}, {1, 2, 3.5f}, 0.0f, Mathf::Infinity}, // smoothTime floored, not divided by
    };
    // A 64th of a second is exact in binary, so dividing by dt adds no error to the measured
    // speed. The loops run 64 * 60 = 3840 frames.
    const float dt = 1.0f / 64.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.start) + " to " + ::testing::PrintToString(c.target));
        const Vector3 direction = (c.target - c.start).normalized();
        Vector3 current = c.start;
        Vector3 velocity;
        float fastest = 0;
        for (int frame = 0; frame < 64 * 60; ++frame) {
            const Vector3 next =
                Vector3::SmoothDamp(current, c.target, velocity, c.smoothTime, c.maxSpeed, dt);
            // Speed is measured from the distance actually moved, not from the velocity argument,
            // so the cap is checked on what a caller would see.
            const float speed = Vector3::Distance(next, current) / dt;
            fastest = Mathf::Max(fastest, speed);
            ASSERT_LE(speed, c.maxSpeed * 1.001f) << "frame " << frame;
            // The remaining path is compared with the initial direction. It turns negative as soon
            // as a step goes past the target, even if a later frame comes back.
            ASSERT_GE(Vector3::Dot(c.target - next, direction), 0.0f)
                << "passed the target at frame " << frame;
            current = next;
        }
        EXPECT_TRUE(Near(current, c.target, 1e-4f));
        if (c.maxSpeed < Mathf::Infinity) {
            // Coarse steps settle a little under the cap (about 0.92 of it at the shortest smoothTime here).
            EXPECT_GT(fastest, 0.9f * c.maxSpeed) << "the cap should bind, not just bound";
        }

        // The 2D run repeats the cases without z. The last case then starts on its target, so a
        // distance of zero must not produce NaN, which would fail the comparison below.
        Vector2 current2 = c.start;
        Vector2 velocity2;
        for (int frame = 0; frame < 64 * 60; ++frame) {
            const Vector2 next =
                Vector2::SmoothDamp(current2, c.target, velocity2, c.smoothTime, c.maxSpeed, dt);
            ASSERT_LE(Vector2::Distance(next, current2) / dt, c.maxSpeed * 1.001f);
            current2 = next;
        }
        EXPECT_TRUE(Near(current2, Vector2(c.target), 1e-4f));
    }
}

TEST(VectorSmoothDamp, SnapsInsteadOfPassingAndSurvivesAPause) {
    // A velocity of 1000 over 0.1 seconds is worth up to 100 units against a gap of 1. The result
    // must be the target itself and the velocity must be cleared, or the next call would carry on
    // past it.
    Vector3 velocity{1000, 0, 0};
    const Vector3 out = Vector3::SmoothDamp({0, 0, 0}, {1, 0, 0}, velocity, 0.3f, Mathf::Infinity, 0.1f);
    EXPECT_TRUE(Vector3::ExactlyEquals(out, {1, 0, 0}));
    EXPECT_TRUE(Vector3::ExactlyEquals(velocity, Vector3::zero()));

    // With a time step of 0 neither the position nor the velocity may change. Deriving a velocity
    // by dividing by that step would yield NaN or infinity, and the stored value would spoil later
    // frames.
    Vector3 paused{0.5f, 0, 0};
    const Vector3 still = Vector3::SmoothDamp({2, 0, 0}, {1, 0, 0}, paused, 0.3f, Mathf::Infinity, 0.0f);
    EXPECT_TRUE(Vector3::ExactlyEquals(still, {2, 0, 0}));
    EXPECT_TRUE(Vector3::ExactlyEquals(paused, {0.5f, 0, 0}));
}

TEST(VectorConversions, DropOrZeroTheExtraComponent) {
    // Copy initialisation compiles only while these conversions are implicit, so making one
    // explicit breaks the build here.
    const Vector3 fromTwo = Vector2{1, 2};
    EXPECT_TRUE(Vector3::ExactlyEquals(fromTwo, {1, 2, 0}));
    const Vector2 fromThree = Vector3{1, 2, 3};
    EXPECT_TRUE(Vector2::ExactlyEquals(fromThree, {1, 2}));
    // The added w is 0, not 1, so a 4x4 matrix would treat the result as a direction and leave out
    // its translation.
    const Vector4 fromThree4 = Vector3{1, 2, 3};
    EXPECT_TRUE(Vector4::ExactlyEquals(fromThree4, {1, 2, 3, 0}));
    const Vector3 fromFour = Vector4{1, 2, 3, 4};
    EXPECT_TRUE(Vector3::ExactlyEquals(fromFour, {1, 2, 3}));

    // The 1e-30 component shows that tiny values cross to glm and back untouched rather than being
    // flushed to zero.
    const Vector3 v{1.5f, -2.25f, 1e-30f};
    const glm::vec3 g = v.ToGlm();
    EXPECT_EQ(g.x, v.x);
    EXPECT_EQ(g.y, v.y);
    EXPECT_EQ(g.z, v.z);
    EXPECT_TRUE(Vector3::ExactlyEquals(Vector3::FromGlm(g), v));
    EXPECT_FLOAT_EQ(glm::length(g), v.magnitude());
    EXPECT_TRUE(Vector2::ExactlyEquals(Vector2::FromGlm(Vector2{3, 4}.ToGlm()), {3, 4}));
    EXPECT_TRUE(Vector4::ExactlyEquals(Vector4::FromGlm(Vector4{3, 4, 5, 6}.ToGlm()), {3, 4, 5, 6}));
}

TEST(VectorIndex, ReadsWritesAndRejectsOutOfRange) {
    Vector3 v{1, 2, 3};
    // The non-const operator returns a reference, so the write has to reach z itself.
    v[2] = 9;
    EXPECT_EQ(v[0], 1);
    EXPECT_EQ(v.z, 9);
    // The index is checked at both ends and throws instead of touching neighbouring memory.
    EXPECT_THROW(v[3], std::out_of_range);
    EXPECT_THROW(v[-1], std::out_of_range);
    const Vector4 w{1, 2, 3, 4};
    EXPECT_EQ(w[3], 4);
    EXPECT_THROW(w[4], std::out_of_range);
    Vector2 u{1, 2};
    u[1] += 1;
    EXPECT_EQ(u.y, 3);
    EXPECT_THROW(u[2], std::out_of_range);
}

TEST(VectorInt, RoundingFromFloatVectors) {
    struct Case {
        Vector2 v;
        Vector2Int floor, round, ceil;
    };
    // Halves round to the even neighbour: 0.5 gives 0, 1.5 and 2.5 both give 2, and -2.5 gives -2.
    // Floor goes towards negative infinity, so -0.25 becomes -1, where a plain cast to int would
    // give 0.
    const Case cases[] = {
        {{0.5f, 1.5f}, {0, 1}, {0, 2}, {1, 2}},         {{2.5f, -0.5f}, {2, -1}, {2, 0}, {3, 0}},
        {{-1.5f, -2.5f}, {-2, -3}, {-2, -2}, {-1, -2}}, {{-0.25f, 3.75f}, {-1, 3}, {0, 4}, {0, 4}},
        {{7, -7}, {7, -7}, {7, -7}, {7, -7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.v));
        EXPECT_EQ(Vector2Int::FloorToInt(c.v), c.floor);
        EXPECT_EQ(Vector2Int::RoundToInt(c.v), c.round);
        EXPECT_EQ(Vector2Int::CeilToInt(c.v), c.ceil);
        // Repeating x as z lets the same table check the third component.
        const Vector3 v3{c.v.x, c.v.y, c.v.x};
        EXPECT_EQ(Vector3Int::FloorToInt(v3), Vector3Int(c.floor.x, c.floor.y, c.floor.x));
        EXPECT_EQ(Vector3Int::RoundToInt(v3), Vector3Int(c.round.x, c.round.y, c.round.x));
        EXPECT_EQ(Vector3Int::CeilToInt(v3), Vector3Int(c.ceil.x, c.ceil.y, c.ceil.x));
    }
}

TEST(VectorInt, ArithmeticMagnitudeAndConversion) {
    EXPECT_EQ(Vector2Int(1, 2) + Vector2Int(3, -5), Vector2Int(4, -3));
    EXPECT_EQ(Vector2Int(1, 2) - Vector2Int(3, -5), Vector2Int(-2, 7));
    EXPECT_EQ(Vector2Int(1, -2) * 3, Vector2Int(3, -6));
    EXPECT_EQ(-2 * Vector3Int(1, -2, 3), Vector3Int(-2, 4, -6));
    EXPECT_EQ(-Vector3Int(1, -2, 3), Vector3Int(-1, 2, -3));
    EXPECT_NE(Vector2Int::up(), Vector2Int::down());
    EXPECT_EQ(Vector3Int::forward() + Vector3Int::back(), Vector3Int::zero());
    EXPECT_EQ(Vector2Int::Min({1, 5}, {2, -5}), Vector2Int(1, -5));
    EXPECT_EQ(Vector3Int::Max({1, 5, 0}, {2, -5, 0}), Vector3Int(2, 5, 0));
    EXPECT_EQ(Vector2Int(3, -4).sqrMagnitude(), 25);
    // The squared length is an int, but the length needs a wider sum: 60000 and 80000 squared add
    // up to 10000000000, beyond the int limit of 2147483647.
    EXPECT_FLOAT_EQ(Vector2Int(3, -4).magnitude(), 5);
    // The float magnitude must not overflow through the int square.
    EXPECT_FLOAT_EQ(Vector3Int(60000, 80000, 0).magnitude(), 100000);

    const Vector2 asFloat = Vector2Int(3, -4);
    EXPECT_TRUE(Vector2::ExactlyEquals(asFloat, {3, -4}));
    const Vector3 asFloat3 = Vector3Int(3, -4, 5);
    EXPECT_TRUE(Vector3::ExactlyEquals(asFloat3, {3, -4, 5}));
}

TEST(VectorInt, HashSpreadsNeighbouringCells) {
    // Keyed by hash value, each map ends up with one entry per distinct hash, so its size falls
    // short of the number of cells as soon as two cells collide.
    std::unordered_map<std::size_t, int> seen2;
    std::unordered_map<std::size_t, int> seen3;
    for (int x = -40; x <= 40; ++x) {
        for (int y = -40; y <= 40; ++y) {
            ++seen2[std::hash<Vector2Int>{}({x, y})];
            for (int z = -3; z <= 3; ++z) {
                ++seen3[std::hash<Vector3Int>{}({x, y, z})];
            }
        }
    }
    // The bar is no collisions at all over 6561 flat cells and 45927 cells in 3D, negative
    // coordinates included.
    EXPECT_EQ(seen2.size(), 81u * 81u);
    EXPECT_EQ(seen3.size(), 81u * 81u * 7u);
    // A symmetric mix such as x ^ y would give both cells the same hash.
    EXPECT_NE(std::hash<Vector2Int>{}({1, 2}), std::hash<Vector2Int>{}({2, 1}));

    // Used as a key, the type needs its hash and its equality to agree. The mirrored cell must
    // stay absent, even if it shared a bucket.
    std::unordered_map<Vector2Int, int> cells;
    cells[{-1, 15}] = 7;
    EXPECT_EQ(cells.at(Vector2Int(-1, 15)), 7);
    EXPECT_EQ(cells.count(Vector2Int(15, -1)), 0u);
}

} // namespace
