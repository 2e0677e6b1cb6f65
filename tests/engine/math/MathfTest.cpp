/*
 * Pins down the scalar maths helpers with tables of inputs and expected results, plus simulated
 * frame loops for the damping functions. The tables lean on the edges: exact halves, negative
 * operands, empty ranges, half turns and the ends of the integer ranges. Exact comparison is used
 * where a result must be hit precisely, such as arrival at a target, and a tolerance where
 * rounding is expected. The damping tests carry a velocity from call to call, as a caller would
 * each frame.
 */
#include "MathTestSupport.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>

namespace {

using engine::Mathf;

TEST(MathfConstants, ValuesTheEngineRelies) {
    // This is the smallest denormal, not the gap above 1 that
    // std::numeric_limits<float>::epsilon() gives. With denormals treated as zero, the next check
    // would fail.
    EXPECT_EQ(Mathf::Epsilon, std::numeric_limits<float>::denorm_min());
    EXPECT_GT(Mathf::Epsilon, 0.0f);
    EXPECT_FLOAT_EQ(Mathf::Epsilon, 1.401298e-45f);
    EXPECT_FLOAT_EQ(Mathf::PI, 3.14159265f);
    EXPECT_FLOAT_EQ(180 * Mathf::Deg2Rad, Mathf::PI);
    EXPECT_FLOAT_EQ(Mathf::PI * Mathf::Rad2Deg, 180);
    EXPECT_TRUE(std::isinf(Mathf::Infinity) && Mathf::Infinity > 0);
}

TEST(MathfRounding, HalvesGoToTheEvenNeighbour) {
    struct Case {
        float value;
        int rounded;
    };
    // Neighbours of a half show that only exact ties go to the even side: 2.5 gives 2, but
    // 2.5000002 gives 3. 8388609 is 2^23 + 1, where floats have no fraction left; adding 0.5 there
    // would already round to 8388610.
    const Case cases[] = {
        {0.5f, 0},
        {1.5f, 2},
        {2.5f, 2},
        {3.5f, 4},
        {-0.5f, 0},
        {-1.5f, -2},
        {-2.5f, -2},
        {0.49999997f, 0}, // adding 0.5 and flooring gets this one wrong
        {1.4999999f, 1},
        {2.5000002f, 3},
        {-2.5000002f, -3},
        {8388609.0f, 8388609},
        {0, 0},
        {-0.0f, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Mathf::RoundToInt(c.value), c.rounded) << c.value;
        // A result of -0 for -0.5 equals 0 here, so the sign of a zero is left open.
        EXPECT_EQ(Mathf::Round(c.value), static_cast<float>(c.rounded)) << c.value;
    }
}

TEST(MathfRounding, FloorAndCeilToInt) {
    struct Case {
        float value;
        int floor, ceil;
    };
    // The negative rows tell flooring from truncation: -0.5 floors to -1, while a cast to int
    // would give 0.
    const Case cases[] = {{0.5f, 0, 1}, {-0.5f, -1, 0}, {-1.0f, -1, -1}, {2.999f, 2, 3}, {-2.001f, -3, -2}};
    for (const Case& c : cases) {
        EXPECT_EQ(Mathf::FloorToInt(c.value), c.floor) << c.value;
        EXPECT_EQ(Mathf::CeilToInt(c.value), c.ceil) << c.value;
    }
}

TEST(MathfFloorDivision, RoundsDownForEverySignCombination) {
    struct Case {
        std::int64_t a, b, quotient, remainder;
    };
    // The quotient rounds towards minus infinity and the remainder takes the divisor's sign. C++
    // itself gives -7 / 2 = -3 with remainder -1; the table wants -4 and 1, since -4 * 2 + 1 = -7.
    // The smallest int is written as -2147483647 - 1 because 2147483648 is no int literal.
    const Case cases[] = {
        {7, 2, 3, 1},
        {-7, 2, -4, 1},
        {7, -2, -4, -1},
        {-7, -2, 3, -1},
        {-1, 16, -1, 15},
        {-16, 16, -1, 0},
        {-17, 16, -2, 15},
        {16, 16, 1, 0},
        {15, 16, 0, 15},
        {0, 5, 0, 0},
        {0, -5, 0, 0},
        {6, -3, -2, 0},
        {1, -16, -1, -15},
        {2147483647, 2, 1073741823, 1},
        {-2147483647 - 1, 16, -134217728, 0},
        {-2147483647 - 1, 1, -2147483647 - 1, 0},
        {-2147483647 - 1, 3, -715827883, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + " by " + std::to_string(c.b));
        // The narrowed copies make the calls in 32 bits and the table's own fields make them in
        // 64, so both widths face the same rows.
        const int a = static_cast<int>(c.a), b = static_cast<int>(c.b);
        EXPECT_EQ(Mathf::FloorDiv(a, b), c.quotient);
        EXPECT_EQ(Mathf::FloorMod(a, b), c.remainder);
        EXPECT_EQ(Mathf::FloorDiv(c.a, c.b), c.quotient);
        EXPECT_EQ(Mathf::FloorMod(c.a, c.b), c.remainder);
        EXPECT_EQ(c.quotient * c.b + c.remainder, c.a) << "table entry inconsistent";
    }
    // Beyond the 32-bit range, where cell coordinates of large worlds live.
    const std::int64_t big = -(std::int64_t{1} << 40) - 1;
    // The exact quotient is -2^36 - 1/16, which rounds down to -2^36 - 1 and leaves 15. Truncation
    // would give -2^36 and -1.
    EXPECT_EQ(Mathf::FloorDiv(big, std::int64_t{16}), -(std::int64_t{1} << 36) - 1);
    EXPECT_EQ(Mathf::FloorMod(big, std::int64_t{16}), 15);
}

TEST(MathfFloorDivision, ZeroDivisorAndOverflowThrow) {
    EXPECT_THROW(Mathf::FloorDiv(5, 0), std::domain_error);
    EXPECT_THROW(Mathf::FloorMod(5, 0), std::domain_error);
    EXPECT_THROW(Mathf::FloorDiv(std::int64_t{5}, std::int64_t{0}), std::domain_error);
    EXPECT_THROW(Mathf::FloorMod(std::int64_t{-5}, std::int64_t{0}), std::domain_error);

    const int intMin = std::numeric_limits<int>::min();
    // The quotient 2^31 does not fit an int, so the division throws. The remainder 0 does fit, yet
    // it cannot come from a plain intMin % -1, which C++ leaves undefined.
    EXPECT_THROW(Mathf::FloorDiv(intMin, -1), std::overflow_error);
    EXPECT_EQ(Mathf::FloorMod(intMin, -1), 0);
    const std::int64_t longMin = std::numeric_limits<std::int64_t>::min();
    EXPECT_THROW(Mathf::FloorDiv(longMin, std::int64_t{-1}), std::overflow_error);
    EXPECT_EQ(Mathf::FloorMod(longMin, std::int64_t{-1}), 0);
}

TEST(MathfWrapping, RepeatPingPongAndDeltaAngle) {
    struct RepeatCase {
        float t, length, expected;
    };
    // The result is t less the whole lengths at or below it: -370 holds -2 lengths of 360, and
    // -370 + 720 = 350.
    const RepeatCase repeats[] = {{5, 3, 2},       {-1, 3, 2},       {-3, 3, 0},
                                  {3, 3, 0},       {0, 3, 0},        {-0.5f, 1, 0.5f},
                                  {7.5f, 2.5f, 0}, {-370, 360, 350}, {725, 360, 5}};
    for (const RepeatCase& c : repeats) {
        const float r = Mathf::Repeat(c.t, c.length);
        EXPECT_NEAR(r, c.expected, 1e-4f) << c.t << " repeat " << c.length;
        EXPECT_GE(r, 0.0f);
        EXPECT_LE(r, c.length);
    }
    // Just below a multiple: the raw formula rounds to the length itself, which stays in range.
    EXPECT_LE(Mathf::Repeat(-1e-7f, 360), 360.0f);

    struct PingPongCase {
        float t, expected;
    };
    // With length 2 the wave repeats every 4: 6.5 is 2.5 into its second period and folds back to
    // 4 - 2.5 = 1.5. It mirrors about 0, so -3 gives the same as 3.
    const PingPongCase pingPongs[] = {{0, 0}, {1, 1},  {2, 2},  {3, 1},      {4, 0},
                                      {5, 1}, {-1, 1}, {-3, 1}, {6.5f, 1.5f}};
    for (const PingPongCase& c : pingPongs) {
        EXPECT_NEAR(Mathf::PingPong(c.t, 2), c.expected, 1e-5f) << c.t;
    }

    struct AngleCase {
        float current, target, delta;
    };
    // Deltas lie above -180 and up to 180, so an exact half turn is +180 whichever way it is
    // asked: 90 to -90 gives 180. From 0 to 181 the way down is shorter, 181 - 360 = -179.
    const AngleCase angles[] = {{0, 90, 90},          {0, 270, -90}, {0, 180, 180},  {180, 0, 180},
                                {0, -180, 180},       {10, 370, 0},  {350, 10, 20},  {10, 350, -20},
                                {0, 181, -179},       {0, 540, 180}, {-720, 45, 45}, {90, -90, 180},
                                {0, -179.5f, -179.5f}};
    for (const AngleCase& c : angles) {
        const float d = Mathf::DeltaAngle(c.current, c.target);
        EXPECT_NEAR(d, c.delta, 1e-4f) << c.current << " to " << c.target;
        EXPECT_GT(d, -180.0f);
        EXPECT_LE(d, 180.0f);
    }
}

TEST(MathfInterpolation, LerpsStepsAndInverse) {
    EXPECT_FLOAT_EQ(Mathf::Lerp(2, 6, 0.25f), 3);
    EXPECT_FLOAT_EQ(Mathf::Lerp(2, 6, -1), 2);
    EXPECT_FLOAT_EQ(Mathf::Lerp(2, 6, 3), 6);
    EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(2, 6, 3), 14);
    EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(2, 6, -1), -2);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(2, 6, 3), 0.25f);
    // A descending range works too: (3 - 6) / (2 - 6) = 0.75.
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(6, 2, 3), 0.75f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(2, 6, 10), 1);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(2, 6, -10), 0);
    // An empty range answers 0, inside or outside it, where the plain quotients would be 0/0 and
    // 5/0.
    EXPECT_EQ(Mathf::InverseLerp(4, 4, 4), 0.0f);
    EXPECT_EQ(Mathf::InverseLerp(4, 4, 9), 0.0f);
    // The short way round, and not wrapped back into 0..360.
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(350, 10, 0.5f), 360);
    // The short way from 10 to 350 is -20, so halfway is 10 - 10 = 0.
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(10, 350, 0.5f), 0);
    // t is clamped to 1, so the angle stops at 90 instead of running on to 180.
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(0, 90, 2), 90);

    // The cubic t * t * (3 - 2t) gives 0.0625 * 2.5 = 0.15625 at 0.25, times the range of 10. The
    // descending case below is its mirror, 10 - 1.5625.
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, 0.25f), 1.5625f);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, 0.5f), 5);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, -1), 0);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, 2), 10);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(10, 0, 0.25f), 8.4375f);

    EXPECT_EQ(Mathf::Clamp(5, 0, 3), 3);
    EXPECT_EQ(Mathf::Clamp(-5, 0, 3), 0);
    EXPECT_FLOAT_EQ(Mathf::Clamp(1.5f, 0.0f, 3.0f), 1.5f);
    EXPECT_FLOAT_EQ(Mathf::Clamp01(-0.1f), 0);
    EXPECT_FLOAT_EQ(Mathf::Clamp01(1.1f), 1);
}

TEST(MathfMoveTowards, StepsAndArrivesExactly) {
    struct Case {
        float current, target, maxDelta, expected;
    };
    // A step at least as long as the gap gives the target itself, which is why the comparison can
    // be exact. A negative step moves away from the target.
    const Case cases[] = {{0, 10, 3, 3}, {0, 10, 10, 10}, {0, 10, 20, 10}, {10, 0, 3, 7},
                          {5, 5, 1, 5},  {0, 10, -3, -3}, {0, 10, 0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(Mathf::MoveTowards(c.current, c.target, c.maxDelta), c.expected)
            << c.current << " to " << c.target << " by " << c.maxDelta;
    }
    // Arrival gives the target as written, not an equivalent angle: 350 to 10 by 30 is 10, not
    // 370. From 0 to 720 the wrapped delta is 0, so it has already arrived and gives 720.
    const Case angleCases[] = {
        {350, 10, 5, 355}, {350, 10, 30, 10}, {10, 350, 5, 5}, {0, 180, 90, 90}, {0, 720, 5, 720}};
    for (const Case& c : angleCases) {
        EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(c.current, c.target, c.maxDelta), c.expected)
            << c.current << " to " << c.target << " by " << c.maxDelta;
    }
}

TEST(MathfSmoothDamp, ConvergesWithoutOvershootAndRespectsMaxSpeed) {
    struct Case {
        float start, target, initialVelocity, smoothTime, maxSpeed;
    };
    // The rows cover both directions, a binding speed cap, a start moving away from the target,
    // one rushing at it, and a smoothTime of 0.
    const Case cases[] = {
        {0, 10, 0, 0.3f, Mathf::Infinity},
        {10, 0, 0, 0.3f, Mathf::Infinity},
        {0, 100, 0, 0.5f, 8},
        {0, -100, 0, 0.2f, 3},
        {0, 10, -20, 0.3f, Mathf::Infinity},
        {0, 10, 500, 0.3f, Mathf::Infinity},
        {0, 1, 0, 0, Mathf::Infinity},
    };
    // 1/64 is exact in binary, and the loop's 64 * 60 frames make one minute. The row that covers
    // 100 at no more than 3 per second needs over 33 seconds of it, so a much shorter loop would
    // fail the arrival check.
    const float dt = 1.0f / 64.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + " to " + std::to_string(c.target) + " v0 " +
                     std::to_string(c.initialVelocity));
        const float direction = Mathf::Sign(c.target - c.start);
        float current = c.start;
        // SmoothDamp reads and rewrites this, so it has to live outside the loop; resetting it
        // each frame would lose the motion built up so far.
        float velocity = c.initialVelocity;
        float fastest = 0;
        for (int frame = 0; frame < 64 * 60; ++frame) {
            const float next = Mathf::SmoothDamp(current, c.target, velocity, c.smoothTime, c.maxSpeed, dt);
            ASSERT_TRUE(std::isfinite(next) && std::isfinite(velocity));
            // Multiplying by the direction lets one check serve rising and falling rows. ASSERT
            // leaves the test at the first bad frame, where EXPECT could report thousands.
            ASSERT_GE((c.target - next) * direction, 0.0f) << "passed the target at frame " << frame;
            const float speed = std::fabs(next - current) / dt;
            // An initial velocity away from the target is not the cap's business until it is spent.
            if (c.initialVelocity == 0) {
                ASSERT_LE(speed, c.maxSpeed * 1.001f) << "frame " << frame;
            }
            fastest = Mathf::Max(fastest, speed);
            current = next;
        }
        EXPECT_NEAR(current, c.target, 1e-4f);
        if (c.maxSpeed < Mathf::Infinity) {
            // Coarse steps settle a little under the cap (about 0.92 of it at the shortest smoothTime here).
            EXPECT_GT(fastest, 0.9f * c.maxSpeed) << "the cap should bind, not just bound";
        }
    }

    // The five-argument form leaves the speed unlimited.
    float v1 = 0, v2 = 0;
    // Each call writes its velocity back, so the two need their own variables for the comparison
    // after it.
    EXPECT_EQ(Mathf::SmoothDamp(0, 50, v1, 0.4f, dt),
              Mathf::SmoothDamp(0, 50, v2, 0.4f, Mathf::Infinity, dt));
    EXPECT_EQ(v1, v2);
}

TEST(MathfSmoothDamp, SnapsOnArrivalAndSurvivesAPause) {
    float velocity = 500;
    // At 500 per second, a tenth of a second would carry the value past 1, so the target itself
    // comes back. The velocity must go to 0 with it, or the next frame would push on past the
    // target.
    EXPECT_EQ(Mathf::SmoothDamp(0, 1, velocity, 0.3f, Mathf::Infinity, 0.1f), 1.0f);
    EXPECT_EQ(velocity, 0.0f);

    // Paused (delta time 0) while resting on the target: the velocity must not become 0/0.
    velocity = 0;
    EXPECT_EQ(Mathf::SmoothDamp(4, 4, velocity, 0.3f, Mathf::Infinity, 0.0f), 4.0f);
    EXPECT_EQ(velocity, 0.0f);
    velocity = 2;
    // A pause short of the target keeps value and velocity as they were, so the motion can resume
    // from there.
    EXPECT_EQ(Mathf::SmoothDamp(3, 4, velocity, 0.3f, Mathf::Infinity, 0.0f), 3.0f);
    EXPECT_EQ(velocity, 2.0f);
}

TEST(MathfSmoothDamp, AngleTakesTheShortWay) {
    float velocity = 0;
    float angle = 350;
    for (int frame = 0; frame < 64 * 10; ++frame) {
        // The angle is not wrapped on the way: from 350 it climbs towards 350 + 20 = 370. Hence
        // the bound of 370 below, and the DeltaAngle in the arrival check, which sees 370 and 10
        // as the same angle.
        const float next = Mathf::SmoothDampAngle(angle, 10, velocity, 0.2f, Mathf::Infinity, 1.0f / 64.0f);
        ASSERT_GE(next, angle) << "turned the long way at frame " << frame;
        ASSERT_LE(next, 370.0f);
        angle = next;
    }
    EXPECT_NEAR(Mathf::DeltaAngle(angle, 10), 0.0f, 1e-3f);
    float angleVelocity = 0;
    float plainVelocity = 0;
    EXPECT_EQ(Mathf::SmoothDampAngle(350, 10, angleVelocity, 0.2f, 1.0f / 64.0f),
              Mathf::SmoothDamp(350, 370, plainVelocity, 0.2f, 1.0f / 64.0f));
}

TEST(MathfApproximately, RelativeWithAFloorNearZero) {
    struct Case {
        float a, b;
        bool equal;
    };
    // The allowed gap grows with the values: 0.5 passes at 1e6, while 0.00001 is too much at 1.
    // Beside 0 a tiny fixed floor decides, and 1e-45 passes where 1e-40 does not.
    const Case cases[] = {
        {1, 1, true},
        {1, 1.0000001f, true},
        {1, 1.00001f, false},
        {0, 0, true},
        {0, 1e-45f, true},
        {0, 1e-40f, false},
        {1e6f, 1e6f + 0.5f, true},
        {1e6f, 1e6f + 2, false},
        {-1, 1, false},
        {-1e-7f, -1.0000001e-7f, true},
        {0.1f + 0.2f, 0.3f, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Mathf::Approximately(c.a, c.b), c.equal) << c.a << " vs " << c.b;
        // Swapping the arguments must not change the answer, so the scale cannot come from the
        // first one alone.
        EXPECT_EQ(Mathf::Approximately(c.b, c.a), c.equal) << c.b << " vs " << c.a;
    }
}

TEST(MathfSmallHelpers, SignAbsMinMax) {
    // Zero of either sign counts as positive; a version that read the sign bit would fail on -0.0.
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-3.0f), -1.0f);
    EXPECT_EQ(Mathf::Sign(2.0f), 1.0f);
    EXPECT_EQ(Mathf::Abs(-2), 2);
    EXPECT_EQ(Mathf::Abs(-2.5f), 2.5f);
    EXPECT_EQ(Mathf::Min(-2, 3), -2);
    EXPECT_EQ(Mathf::Max(-2.5f, 3.5f), 3.5f);
}

TEST(MathfPowerOfTwo, Table) {
    struct Case {
        int value;
        bool isPower;
        int next, closest;
    };
    // Values of 0 and below go to 1, and a power is its own next. Ties for the closest go up: 3
    // lies 1 from both 2 and 4 and gives 4, while 5 is nearer to 4 than to 8.
    const Case cases[] = {
        {-5, false, 1, 1},
        {0, false, 1, 1},
        {1, true, 1, 1},
        {2, true, 2, 2},
        {3, false, 4, 4},
        {5, false, 8, 4},
        {6, false, 8, 8},
        {7, false, 8, 8},
        {1024, true, 1024, 1024},
        {1025, false, 2048, 1024},
        {1 << 30, true, 1 << 30, 1 << 30},
        {(1 << 30) + 1, false, -1, 1 << 30}, // -1: the next power does not fit an int
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(Mathf::IsPowerOfTwo(c.value), c.isPower);
        if (c.next > 0) {
            EXPECT_EQ(Mathf::NextPowerOfTwo(c.value), c.next);
        } else {
            EXPECT_THROW(Mathf::NextPowerOfTwo(c.value), std::overflow_error);
        }
        EXPECT_EQ(Mathf::ClosestPowerOfTwo(c.value), c.closest);
    }
    // The smallest int has a single bit set, so a bit test alone would take it for a power of two.
    EXPECT_FALSE(Mathf::IsPowerOfTwo(std::numeric_limits<int>::min()));
    // The nearest power to 2^31 - 1 is 2^31, which no int holds.
    EXPECT_THROW(Mathf::ClosestPowerOfTwo(std::numeric_limits<int>::max()), std::overflow_error);
}

TEST(MathfGamma, SrgbCurvesAreInversesAndContinuous) {
    EXPECT_FLOAT_EQ(Mathf::GammaToLinearSpace(0), 0);
    EXPECT_FLOAT_EQ(Mathf::GammaToLinearSpace(1), 1);
    EXPECT_NEAR(Mathf::GammaToLinearSpace(0.5f), 0.214041f, 1e-5f);
    EXPECT_NEAR(Mathf::LinearToGammaSpace(0.214041f), 0.5f, 1e-5f);
    // Dark values lie on the straight piece of the sRGB curve, a plain division by 12.92.
    EXPECT_NEAR(Mathf::GammaToLinearSpace(0.02f), 0.02f / 12.92f, 1e-7f);
    // 1/64 adds up without rounding error, so the loop reaches exactly 1 and tests that end too.
    for (float v = 0; v <= 1.0f; v += 1.0f / 64) {
        EXPECT_NEAR(Mathf::LinearToGammaSpace(Mathf::GammaToLinearSpace(v)), v, 2e-6f) << v;
    }
    // The two pieces of each curve meet (no visible step at the joint).
    EXPECT_NEAR(Mathf::GammaToLinearSpace(0.04045f), Mathf::GammaToLinearSpace(0.0404501f), 1e-6f);
    EXPECT_NEAR(Mathf::LinearToGammaSpace(0.0031308f), Mathf::LinearToGammaSpace(0.0031309f), 1e-5f);
}

} // namespace
