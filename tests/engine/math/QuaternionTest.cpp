/*
 * Holds the quaternion type to its conventions: left-handed turns in degrees, Euler angles applied
 * about z, then x, then y, and q and -q as one rotation. The first tests fix what AngleAxis, Euler
 * and the product do to vectors, and the later ones use those as their yardstick. Most results are
 * compared by SameRotation, which ignores the sign; ExactlyEquals is kept for cases where the
 * numbers count, such as the identity returned for degenerate input. Inputs near a singular case
 * are also checked for being finite.
 */
#include "MathTestSupport.h"

#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace {

using engine::Mathf;
using engine::Quaternion;
using engine::Vector3;
using mathtest::Near;
using mathtest::SameRotation;

// Tests assert this before turning vectors with a result, so a division by zero shows up as such
// and not as a puzzling direction.
bool IsFinite(Quaternion q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

float Norm(Quaternion q) {
    return std::sqrt(Quaternion::Dot(q, q));
}

TEST(QuaternionAxes, LeftHandedTurnsOfTheBasis) {
    struct Case {
        Quaternion q;
        Vector3 v, expected;
    };
    // With x right, y up and z forward, a positive turn looks clockwise from the tip of its axis.
    // Seen from above, 90 about up takes forward to right; 90 about right tips forward down.
    const Case cases[] = {
        {Quaternion::Euler(0, 90, 0), Vector3::forward(), Vector3::right()},
        {Quaternion::Euler(90, 0, 0), Vector3::forward(), Vector3::down()},
        {Quaternion::Euler(0, 0, 90), Vector3::right(), Vector3::up()},
        {Quaternion::Euler(0, -90, 0), Vector3::forward(), Vector3::left()},
        {Quaternion::Euler(0, 180, 0), Vector3::right(), Vector3::left()},
        {Quaternion::AngleAxis(90, Vector3::up()), Vector3::forward(), Vector3::right()},
        {Quaternion::AngleAxis(90, Vector3::right()), Vector3::up(), Vector3::forward()},
        {Quaternion::AngleAxis(90, Vector3::forward()), Vector3::up(), Vector3::left()},
        {Quaternion::identity(), Vector3{1, 2, 3}, Vector3{1, 2, 3}},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(Near(c.q * c.v, c.expected)) << ::testing::PrintToString(c.q);
    }
}

TEST(QuaternionEuler, TurnsAboutZThenXThenY) {
    const Vector3 angles[] = {{30, 45, 60}, {-10, 200, 5}, {89, -45, 170}, {0, 0, 0}, {400, -30, 720}};
    const Vector3 probe{0.3f, -1.2f, 2.0f};
    for (const Vector3 e : angles) {
        SCOPED_TRACE(::testing::PrintToString(e));
        const Quaternion qx = Quaternion::AngleAxis(e.x, Vector3::right());
        const Quaternion qy = Quaternion::AngleAxis(e.y, Vector3::up());
        const Quaternion qz = Quaternion::AngleAxis(e.z, Vector3::forward());
        const Quaternion q = Quaternion::Euler(e);
        // The right-hand factor acts first, so the product reads y, x, z although the turns happen
        // as z, x, y. The nested form on the next line spells that out on a single vector.
        EXPECT_TRUE(SameRotation(q, qy * qx * qz));
        EXPECT_TRUE(Near(q * probe, qy * (qx * (qz * probe)), 1e-5f));
        EXPECT_NEAR(Norm(q), 1.0f, 1e-6f);
    }
    // Order matters: any other order of the same three turns is a different rotation.
    const Quaternion q = Quaternion::Euler(30, 45, 60);
    const Quaternion qx = Quaternion::AngleAxis(30, Vector3::right());
    const Quaternion qy = Quaternion::AngleAxis(45, Vector3::up());
    const Quaternion qz = Quaternion::AngleAxis(60, Vector3::forward());
    // These are the other five of the six possible orders. The == ignores an overall sign, so a
    // mere negation could not make them look different.
    for (const Quaternion other : {qz * qx * qy, qx * qy * qz, qy * qz * qx, qz * qy * qx, qx * qz * qy}) {
        EXPECT_FALSE(q == other) << ::testing::PrintToString(other);
    }
}

TEST(QuaternionEuler, ReadBackInZeroTo360) {
    struct Case {
        Vector3 in, out;
    };
    // At pitch 90, z works against y, so y 30 and z 20 come back as 30 - 20 = 10. At 270, which is
    // -90, they add: 10 + 10 = 20. A pitch of 100 reads as 180 - 100 = 80, with y and z each half
    // a turn further.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{-30, 0, 0}, {330, 0, 0}},
        {{0, -90, 0}, {0, 270, 0}},
        {{0, 0, -45}, {0, 0, 315}},
        {{10, 20, 30}, {10, 20, 30}},
        {{-10, -20, -30}, {350, 340, 330}},
        {{45, 370, 725}, {45, 10, 5}},
        {{0, 180, 0}, {0, 180, 0}},
        // Pitching past straight up is read as the equivalent turn with x within [-90, 90].
        {{100, 0, 0}, {80, 180, 180}},
        {{180, 0, 0}, {0, 180, 180}},
        // Poles: y and z turn about the same axis there, and all of it is reported as y.
        {{90, 45, 0}, {90, 45, 0}},
        {{90, 30, 20}, {90, 10, 0}},
        {{-90, 0, 45}, {270, 45, 0}},
        {{270, 10, 10}, {270, 20, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.in));
        const Vector3 e = Quaternion::Euler(c.in).eulerAngles();
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(e[i], 0.0f);
            EXPECT_LT(e[i], 360.0f);
            // The comparison goes round the circle, because a component meant to be 0 may come
            // back as 359.999.
            EXPECT_NEAR(Mathf::DeltaAngle(e[i], c.out[i]), 0.0f, 2e-3f)
                << "component " << i << " is " << e[i];
        }
    }
}

TEST(QuaternionEuler, ReadBackRebuildsTheSameRotationEverywhere) {
    // A grid that includes the poles and angles a hair away from them, where naive read-backs fail.
    const float pitches[] = {-90, -89.99f, -89.9f, -60, -1, 0, 0.5f, 45, 89.9f, 89.99f, 90, 135, 270};
    // The pitches of 135 and 270 lie outside [-90, 90], so their read-back has to take another
    // form than the input.
    for (const float x : pitches) {
        for (float y = -180; y <= 180; y += 37.5f) {
            for (float z = -170; z <= 190; z += 45) {
                const Quaternion q = Quaternion::Euler(x, y, z);
                const Vector3 e = q.eulerAngles();
                // The angles read back may differ from those put in, so the check is on the
                // rotation they rebuild. ASSERT stops at the first failure among the 13 * 10 * 9 =
                // 1170 combinations.
                ASSERT_TRUE(SameRotation(Quaternion::Euler(e), q, 2e-5f))
                    << "Euler(" << x << ", " << y << ", " << z << ") read back as "
                    << ::testing::PrintToString(e);
            }
        }
    }
}

TEST(QuaternionLookRotation, MapsForwardOntoTheDirection) {
    // Length must not matter, so {0, 0, 1e-3} is a valid direction. {1e-7, 1, 0} and {0, -1, 1e-6}
    // are a hair off vertical, where the cross product with world up all but vanishes.
    const Vector3 directions[] = {
        Vector3::forward(), Vector3::back(), Vector3::right(), Vector3::left(),
        Vector3::up(),      Vector3::down(), {1, 1, 1},        {0.3f, -0.9f, 0.1f},
        {0, 0, 1e-3f},      {1e-7f, 1, 0},   {0, -1, 1e-6f},   {-5, 0.01f, -2},
    };
    for (const Vector3 d : directions) {
        SCOPED_TRACE(::testing::PrintToString(d));
        const Quaternion q = Quaternion::LookRotation(d);
        ASSERT_TRUE(IsFinite(q));
        EXPECT_NEAR(Norm(q), 1.0f, 1e-5f);
        EXPECT_TRUE(Near(q * Vector3::forward(), d.normalized(), 1e-5f));
        // The turned frame stays a rotation: right and up are unit and perpendicular to forward.
        const Vector3 right = q * Vector3::right();
        const Vector3 up = q * Vector3::up();
        EXPECT_NEAR(right.magnitude(), 1.0f, 1e-5f);
        EXPECT_NEAR(Vector3::Dot(right, d.normalized()), 0.0f, 1e-5f);
        EXPECT_NEAR(Vector3::Dot(up, d.normalized()), 0.0f, 1e-5f);
        // Right stays horizontal (local up leans toward world up) whenever the direction allows it,
        // and looking straight up or down keeps world right.
        const Vector3 horizontal{d.x, 0, d.z};
        // The bound is relative to the length, so {0, 0, 1e-3} counts as having a horizontal part
        // while {1e-7, 1, 0} counts as vertical.
        if (horizontal.magnitude() > 1e-3f * d.magnitude()) {
            EXPECT_NEAR(right.y, 0.0f, 1e-5f);
            EXPECT_GT(up.y, 0.0f);
        } else {
            EXPECT_TRUE(Near(right, Vector3::right(), 1e-4f));
        }
    }
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::back()), Quaternion::Euler(0, 180, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::right()), Quaternion::Euler(0, 90, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::down()), Quaternion::Euler(90, 0, 0)));
}

TEST(QuaternionLookRotation, HonoursTheUpHintAndDegenerateInputs) {
    // Still facing +Z but with local up along +X: rolled -90 degrees about z.
    const Quaternion rolled = Quaternion::LookRotation(Vector3::forward(), Vector3::right());
    EXPECT_TRUE(Near(rolled * Vector3::up(), Vector3::right()));
    EXPECT_TRUE(SameRotation(rolled, Quaternion::Euler(0, 0, -90)));
    // A hint that is not perpendicular to forward only picks the side.
    const Quaternion tilted = Quaternion::LookRotation(Vector3::right(), {5, 1, 0});
    // Taking the part along forward out of {5, 1, 0} leaves {0, 1, 0}, so local up is world up.
    EXPECT_TRUE(Near(tilted * Vector3::up(), Vector3::up()));

    EXPECT_TRUE(Quaternion::ExactlyEquals(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity()));
    // A direction of length 1e-7 is treated like zero, while the 1e-3 one in the test above still
    // counts.
    EXPECT_TRUE(Quaternion::ExactlyEquals(Quaternion::LookRotation({1e-7f, 0, 0}), Quaternion::identity()));
    // A zero hint, or one along forward or against it, cannot fix the roll. The result must still
    // be finite and face forward; which roll it takes is left open.
    for (const Vector3 up : {Vector3::zero(), Vector3{0, 0, 3}, Vector3{0, 0, -1}}) {
        const Quaternion q = Quaternion::LookRotation(Vector3::forward(), up);
        ASSERT_TRUE(IsFinite(q)) << ::testing::PrintToString(up);
        EXPECT_TRUE(Near(q * Vector3::forward(), Vector3::forward())) << ::testing::PrintToString(up);
    }
}

TEST(QuaternionFromToRotation, TakesFromOntoTo) {
    // Opposite vectors leave the axis open, since a half turn about any perpendicular one will do,
    // so the checks ask where the first vector lands and how far it turned. {2, 4, 6} is {1, 2, 3}
    // at twice the length, which calls for no turn.
    const Vector3 pairs[][2] = {
        {Vector3::forward(), Vector3::right()},
        {Vector3::forward(), Vector3::back()},
        {Vector3::right(), Vector3::left()},
        {Vector3::up(), Vector3::down()},
        {{1, 2, 3}, {2, 4, 6}},
        {{1, 2, 3}, {-1, -2, -3}},
        {{1, 2, 3}, {-3, 0.5f, 2}},
        {{0, 0, 1}, {1e-4f, 0, 1}},
    };
    for (const auto& p : pairs) {
        SCOPED_TRACE(::testing::PrintToString(p[0]) + " to " + ::testing::PrintToString(p[1]));
        const Quaternion q = Quaternion::FromToRotation(p[0], p[1]);
        ASSERT_TRUE(IsFinite(q));
        EXPECT_NEAR(Norm(q), 1.0f, 1e-5f);
        EXPECT_TRUE(Near(q * p[0].normalized(), p[1].normalized(), 1e-5f));
        // Landing on the target is not enough: an extra spin about the target direction would land
        // there too, but with a larger angle than the one between the two vectors.
        EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), q), Vector3::Angle(p[0], p[1]), 1e-3f)
            << "must be the shortest turn";
    }
    EXPECT_TRUE(Quaternion::ExactlyEquals(Quaternion::FromToRotation(Vector3::zero(), Vector3::up()),
                                          Quaternion::identity()));
}

TEST(QuaternionAngleAxis, NormalisesTheAxisAndTreatsZeroAsIdentity) {
    EXPECT_TRUE(
        Quaternion::ExactlyEquals(Quaternion::AngleAxis(90, Vector3::zero()), Quaternion::identity()));
    EXPECT_TRUE(Quaternion::ExactlyEquals(Quaternion::AngleAxis(90, {1e-7f, 0, 0}), Quaternion::identity()));
    EXPECT_TRUE(SameRotation(Quaternion::AngleAxis(90, {0, 7, 0}), Quaternion::AngleAxis(90, Vector3::up())));
    EXPECT_NEAR(Norm(Quaternion::AngleAxis(33, {3, -4, 12})), 1.0f, 1e-6f);
    EXPECT_TRUE(
        SameRotation(Quaternion::AngleAxis(-90, Vector3::up()), Quaternion::AngleAxis(90, Vector3::down())));
    // The half angle is 180 degrees with cosine -1, which makes this the negated identity, the
    // same rotation with other numbers.
    EXPECT_TRUE(SameRotation(Quaternion::AngleAxis(360, {1, 2, 3}), Quaternion::identity()));

    struct Case {
        float angle;
        Vector3 axis;
    };
    const Case cases[] = {
        {0, Vector3::right()}, {30, Vector3::up()}, {179, {1, 1, 0}}, {200, {0, 0, 1}}, {359, {-1, 2, 3}}};
    for (const Case& c : cases) {
        float angle = -1;
        Vector3 axis;
        Quaternion::AngleAxis(c.angle, c.axis).ToAngleAxis(angle, axis);
        EXPECT_NEAR(angle, c.angle, 1e-3f);
        EXPECT_TRUE(Near(axis, c.axis.normalized(), 1e-4f)) << c.angle;
    }
}

TEST(QuaternionEquality, SameRotationNotSameNumbers) {
    const Quaternion q = Quaternion::Euler(10, 20, 30);
    const Quaternion negated{-q.x, -q.y, -q.z, -q.w};
    EXPECT_TRUE(q == negated);
    EXPECT_FALSE(q != negated);
    EXPECT_FALSE(Quaternion::ExactlyEquals(q, negated));
    EXPECT_TRUE(Near(q * Vector3{1, 2, 3}, negated * Vector3{1, 2, 3}));

    struct Case {
        float degrees;
        bool equal;
    };
    // |dot| > 0.999999 allows about 0.16 degrees.
    const Case cases[] = {{0, true}, {0.05f, true}, {0.12f, true}, {0.2f, false}, {1, false}, {180, false}};
    for (const Case& c : cases) {
        // The dot product is the cosine of half the added angle: 0.12 degrees gives about
        // 0.99999945 and passes, 0.2 gives about 0.9999985 and does not.
        const Quaternion turned = q * Quaternion::AngleAxis(c.degrees, {1, 1, 0});
        EXPECT_EQ(q == turned, c.equal) << c.degrees;
    }
}

TEST(QuaternionAngle, DegreesBetweenRotations) {
    struct Case {
        float degrees;
        Vector3 axis;
    };
    // For 0.01 degrees the half-angle cosine differs from 1 by about 4e-9, which a float rounds
    // away. An acos of a float dot product would answer 0 there and miss by ten times the
    // tolerance.
    const Case cases[] = {{0, Vector3::up()},
                          {0.01f, Vector3::right()},
                          {45, {1, 2, 3}},
                          {180, Vector3::forward()},
                          {270, Vector3::up()}};
    const Quaternion base = Quaternion::Euler(20, -40, 60);
    for (const Case& c : cases) {
        // The angle is that of the shorter way, so a turn of 270 counts as 90.
        const float expected = c.degrees > 180 ? 360 - c.degrees : c.degrees;
        const Quaternion turned = base * Quaternion::AngleAxis(c.degrees, c.axis);
        EXPECT_NEAR(Quaternion::Angle(base, turned), expected, 1e-3f) << c.degrees;
        EXPECT_NEAR(Quaternion::Angle(turned, base), expected, 1e-3f) << c.degrees;
    }
}

TEST(QuaternionInverse, UndoesTheRotation) {
    const Quaternion q = Quaternion::Euler(33, -71, 140);
    EXPECT_TRUE(SameRotation(q * Quaternion::Inverse(q), Quaternion::identity()));
    EXPECT_TRUE(SameRotation(Quaternion::Inverse(q) * q, Quaternion::identity()));
    const Vector3 v{4, -1, 2};
    EXPECT_TRUE(Near(Quaternion::Inverse(q) * (q * v), v, 1e-5f));
    // Composition applies the right-hand factor first.
    const Quaternion a = Quaternion::AngleAxis(90, Vector3::up());
    const Quaternion b = Quaternion::AngleAxis(90, Vector3::right());
    EXPECT_TRUE(Near((a * b) * Vector3::up(), a * (b * Vector3::up())));
    // b tips up to forward, then a swings forward to right. In the other order a would leave up
    // alone and b would end at forward.
    EXPECT_TRUE(Near((a * b) * Vector3::up(), Vector3::right()));
}

TEST(QuaternionInterpolation, SlerpClampsAndTakesTheShortWay) {
    const Quaternion a = Quaternion::Euler(0, 10, 0);
    const Quaternion b = Quaternion::Euler(0, 100, 0);
    struct Case {
        float t;
        float slerpYaw;     // clamped
        float unclampedYaw; // extrapolated along the same great circle
    };
    // The yaw is 10 + 90t: unclamped, t = -1 gives -80 and t = 2 gives 190, while the clamped form
    // stays at 10 and 100.
    const Case cases[] = {{-1, 10, -80},  {0, 10, 10},   {0.25f, 32.5f, 32.5f},
                          {0.5f, 55, 55}, {1, 100, 100}, {2, 100, 190}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, c.t), Quaternion::Euler(0, c.slerpYaw, 0)));
        EXPECT_TRUE(
            SameRotation(Quaternion::SlerpUnclamped(a, b, c.t), Quaternion::Euler(0, c.unclampedYaw, 0)));
        const Quaternion lerped = Quaternion::Lerp(a, b, c.t);
        EXPECT_NEAR(Norm(lerped), 1.0f, 1e-6f);
        // A normalised straight blend does not turn at an even rate: at 0.25 its yaw is about
        // 31.6, not 32.5. Between the ends only its length is checked here; the midpoint agrees
        // with Slerp by symmetry, which the Lerp check further down uses.
        if (c.t <= 0 || c.t >= 1) {
            EXPECT_TRUE(SameRotation(lerped, Quaternion::Euler(0, c.slerpYaw, 0)));
        }
    }
    // b written as its negation is the same rotation; the path must still be the 90-degree one.
    const Quaternion negatedB{-b.x, -b.y, -b.z, -b.w};
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, negatedB, 0.5f), Quaternion::Euler(0, 55, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, negatedB, 0.5f), Quaternion::Euler(0, 55, 0)));
    // Across the 180 seam the short way is through 180, not back through 0.
    EXPECT_TRUE(
        SameRotation(Quaternion::Slerp(Quaternion::Euler(0, 170, 0), Quaternion::Euler(0, -170, 0), 0.5f),
                     Quaternion::Euler(0, 180, 0)));
    // Equal and nearly equal ends must not divide by a vanishing sine.
    const Quaternion same = Quaternion::Slerp(a, a, 0.3f);
    ASSERT_TRUE(IsFinite(same));
    EXPECT_TRUE(SameRotation(same, a));
    const Quaternion close = Quaternion::Slerp(a, a * Quaternion::AngleAxis(1e-4f, Vector3::up()), 0.5f);
    ASSERT_TRUE(IsFinite(close));
    // The true midpoint is 0.00005 degrees from a, under 1e-6 radians and well within the
    // tolerance of 1e-5.
    EXPECT_TRUE(SameRotation(close, a));
}

TEST(QuaternionRotateTowards, StepsByTheLimitAndStopsAtTheTarget) {
    const Quaternion from = Quaternion::identity();
    const Quaternion to = Quaternion::Euler(0, 90, 0);
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(from, to, 30), Quaternion::Euler(0, 30, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(from, to, 90), to));
    // A limit beyond the remaining 90 degrees must stop at the target, not turn past it.
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(from, to, 500), to));
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(from, to, 0), from));
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(to, to, 10), to));

    Quaternion current = Quaternion::Euler(10, 170, -20);
    const Quaternion target = Quaternion::Euler(-40, 10, 60);
    const float start = Quaternion::Angle(current, target);
    float previous = start;
    int steps = 0;
    // The loop waits for exact equality because == already accepts rotations about 0.16 degrees
    // apart. The cap of 100 ends it if the target is never hit exactly.
    while (!Quaternion::ExactlyEquals(current, target) && steps < 100) {
        current = Quaternion::RotateTowards(current, target, 5);
        const float remaining = Quaternion::Angle(current, target);
        // Each step closes 5 degrees, except the last, which closes whatever is left.
        EXPECT_NEAR(previous - remaining, Mathf::Min(5.0f, previous), 1e-2f);
        previous = remaining;
        ++steps;
    }
    // The last step lands exactly, so a caller polling for arrival stops.
    EXPECT_EQ(steps, static_cast<int>(std::ceil(start / 5)));
}

TEST(QuaternionNormalized, UnitLengthOrIdentity) {
    const Quaternion q = Quaternion{1, 2, 3, 4}.normalized();
    EXPECT_NEAR(Norm(q), 1.0f, 1e-6f);
    // Scaling keeps the ratios between components, so y / x is still 2 / 1.
    EXPECT_FLOAT_EQ(q.y / q.x, 2.0f);
    // A zero quaternion has no direction to keep, and dividing by its length would give NaN.
    EXPECT_TRUE(Quaternion::ExactlyEquals(Quaternion{0, 0, 0, 0}.normalized(), Quaternion::identity()));
}

TEST(QuaternionGlm, ConversionsKeepTheRotation) {
    const Quaternion q = Quaternion::Euler(25, -130, 75);
    const glm::quat g = q.ToGlm();
    const Vector3 v{1, -2, 0.5f};
    // Both sides turn vectors by the same formula; left-handedness lies in how the axes are read,
    // so no component changes sign in the conversion.
    EXPECT_TRUE(Near(Vector3::FromGlm(g * v.ToGlm()), q * v, 1e-5f));
    EXPECT_TRUE(Quaternion::ExactlyEquals(Quaternion::FromGlm(g), q));
    // The round trip alone would also pass if both conversions mixed up the same components, so w
    // is checked by name.
    EXPECT_FLOAT_EQ(g.w, q.w);
}

} // namespace
