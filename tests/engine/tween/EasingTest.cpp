/*
 * Checks the ease functions and keyed curves as plain arithmetic, with no engine running. A table
 * pins ease values at the three quarter points, and a loop over the enum pins both ends. The
 * remaining tests cover the overshoot peak, the eases that swing around their target, and how a
 * curve sorts its keys and clamps outside them.
 */
#include "engine/tween/Easing.h"
#include "engine/tween/AnimationCurve.h"

#include <gtest/gtest.h>

#include <string>

using namespace engine;

namespace {

TEST(Easing, SamplePointsAndEnds) {
    struct Case {
        const char* name;
        Easing easing;
        float overshoot;
        float at25, at50, at75;
    };
    const Case cases[] = {
        {"InQuad", Easing::InQuad, 1, 0.0625f, 0.25f, 0.5625f},
        {"OutCubic", Easing::OutCubic, 1, 0.578125f, 0.875f, 0.984375f},
        {"InOutSine", Easing::InOutSine, 1, 0.146447f, 0.5f, 0.853553f},
        {"OutExpo", Easing::OutExpo, 1, 0.823223f, 0.96875f, 0.994476f},
        {"InCirc", Easing::InCirc, 1, 0.031754f, 0.133975f, 0.338562f},
        {"OutBounce", Easing::OutBounce, 1, 0.472656f, 0.765625f, 0.972656f},
        {"InBack", Easing::InBack, 1, -0.064137f, -0.087698f, 0.182590f},
        {"OutBack", Easing::OutBack, 1, 0.817410f, 1.087698f, 1.064137f},
        {"OutBack overshoot 2", Easing::OutBack, 2, 1.056694f, 1.300395f, 1.143898f},
        {"OutElastic", Easing::OutElastic, 1, 0.911612f, 1.015625f, 1.005524f},
        {"InElastic", Easing::InElastic, 1, -0.005524f, -0.015625f, 0.088388f},
    };
    // The trace names the row in a failure, since the expectations themselves show only numbers.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(Ease(c.easing, 0.25f, c.overshoot), c.at25, 1e-5f);
        EXPECT_NEAR(Ease(c.easing, 0.5f, c.overshoot), c.at50, 1e-5f);
        EXPECT_NEAR(Ease(c.easing, 0.75f, c.overshoot), c.at75, 1e-5f);
    }
    // Zero tangents at both keys give 3t² - 2t³: at 0.25 that is 0.1875 - 0.03125 = 0.15625.
    AnimationCurve flat({{0, 0, 0, 0}, {1, 1, 0, 0}});
    EXPECT_NEAR(flat.Evaluate(0.25f), 0.15625f, 1e-5f);
    EXPECT_NEAR(flat.Evaluate(0.5f), 0.5f, 1e-5f);
    EXPECT_NEAR(flat.Evaluate(0.75f), 0.84375f, 1e-5f);

    // The walk relies on Linear being the first enumerator and AnimationCurve the last; an ease
    // placed outside that range would go unchecked. Ends are compared exactly, so a tween can land
    // on its end value without rounding.
    for (int e = int(Easing::Linear); e <= int(Easing::AnimationCurve); ++e) {
        SCOPED_TRACE("ease " + std::to_string(e));
        const auto easing = Easing(e);
        EXPECT_EQ(Ease(easing, 0.0f), 0.0f);
        const bool backToRest = easing == Easing::Punch || easing == Easing::Shake;
        EXPECT_EQ(Ease(easing, 1.0f), backToRest ? 0.0f : 1.0f);
    }
}

TEST(Easing, OutBackPeaksAtOnePointOneNearFiftyEightPercent) {
    float peak = 0, at = 0;
    // The curve is flat near its top, so the position found gets a far wider tolerance than the
    // height.
    for (int i = 0; i <= 10000; ++i) {
        const float t = float(i) / 10000.0f;
        if (float v = Ease(Easing::OutBack, t); v > peak) {
            peak = v;
            at = t;
        }
    }
    EXPECT_NEAR(peak, 1.1f, 5e-5f);
    EXPECT_NEAR(at, 0.58f, 0.005f);
}

TEST(Easing, OursComeBackOrSettle) {
    EXPECT_NEAR(Ease(Easing::Shake, 0.25f), 1.0f, 1e-6f);
    EXPECT_NEAR(Ease(Easing::Shake, 0.75f), -1.0f, 1e-6f);
    EXPECT_NEAR(Ease(Easing::Punch, 0.1f), 0.81f, 1e-5f);
    EXPECT_NEAR(Ease(Easing::Spring, 0.5f), 1.0f, 1e-6f) << "cos(1.5 pi) is 0";
}

TEST(AnimationCurve, EmptyIsZeroKeysAreSortedAndOutsideIsClamped) {
    EXPECT_EQ(AnimationCurve().Evaluate(0.3f), 0.0f);
    // The keys are given last first, so front() having time 0 shows that the constructor sorted
    // them.
    AnimationCurve shuffled({{1, 1, 0, 0}, {0, 0, 0, 0}});
    EXPECT_EQ(shuffled.keys().front().time, 0.0f);
    EXPECT_NEAR(shuffled.Evaluate(0.25f), 0.15625f, 1e-5f);
    EXPECT_EQ(shuffled.Evaluate(-3.0f), 0.0f);
    EXPECT_EQ(shuffled.Evaluate(7.0f), 1.0f);
    AnimationCurve sloped({{0, 0, 1, 1}, {1, 1, 1, 1}});
    EXPECT_NEAR(sloped.Evaluate(0.3f), 0.3f, 1e-6f) << "tangents of 1 give a straight line";
}

} // namespace
