// The closed-form spring against a fine numerical integration of m x'' + c x' + k (x - 1) = 0 from
// rest at 0, for each damping regime, and the cases without motion.

#include "engine/math/DampedSpring.h"

#include <gtest/gtest.h>

#include <cmath>

using engine::DampedSpring;

namespace {

// Semi-implicit Euler at 1e-6 s: far finer than any tolerance below.
double Integrate(double damping, double mass, double stiffness, double until) {
    double x = 0;
    double v = 0;
    const double dt = 1e-6;
    for (double t = 0; t < until - dt / 2; t += dt) {
        v += (-damping * v - stiffness * (x - 1)) / mass * dt;
        x += v * dt;
    }
    return x;
}

TEST(DampedSpringTest, ClosedFormMatchesIntegrationInEveryRegime) {
    struct Row {
        const char* name;
        float damping, mass, stiffness;
    };
    // The jelly's defaults ring (z ≈ 0.059); 2√(mk) is the critical damping.
    for (const Row& row : {Row{"under", 0.29f, 0.03f, 200}, Row{"critical", 2 * std::sqrt(2.0f), 1, 2},
                           Row{"over", 6, 1, 2}, Row{"undamped", 0, 1, 4}}) {
        SCOPED_TRACE(row.name);
        const DampedSpring spring(row.damping, row.mass, row.stiffness);
        for (const float t : {0.01f, 0.05f, 0.1f, 0.25f, 0.5f, 1.0f}) {
            SCOPED_TRACE(t);
            EXPECT_NEAR(spring.Evaluate(t), Integrate(row.damping, row.mass, row.stiffness, t), 2e-3);
        }
    }
}

TEST(DampedSpringTest, RatioFrequencyRangeAndStillSprings) {
    const DampedSpring jelly(0.29f, 0.03f, 200);
    EXPECT_NEAR(jelly.dampingRatio(), 0.0592f, 1e-4f);
    EXPECT_NEAR(jelly.naturalFrequency(), 81.65f, 0.01f);
    EXPECT_GT(jelly.Evaluate(0.03f), 1.5f) << "the under-damped push overshoots";
    EXPECT_EQ(jelly.Evaluate(0), 0);
    EXPECT_EQ(jelly.Evaluate(-1), 0);

    const DampedSpring ranged(6, 1, 2, 3, 5);
    EXPECT_EQ(ranged.Evaluate(0), 3);
    EXPECT_NEAR(ranged.Evaluate(50), 5, 1e-4f);

    for (const DampedSpring& still : {DampedSpring(1, 0, 1), DampedSpring(1, 1, 0), DampedSpring(-1, 1, 1),
                                      DampedSpring(NAN, 1, 1), DampedSpring(1, INFINITY, 1)})
        EXPECT_EQ(still.Evaluate(0.3f), 1);
}

} // namespace
