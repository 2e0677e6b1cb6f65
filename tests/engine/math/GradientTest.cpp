/*
 * Checks a gradient without keys, with keys handed over out of order, and at times between and
 * beyond its keys.
 */
#include "engine/math/Gradient.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Gradient, EvaluatesBetweenAndBeyondItsKeys) {
    Gradient gradient;
    EXPECT_EQ(gradient.Evaluate(0.3f), Color::white());
    gradient.SetKeys({{Color::blue(), 1.0f}, {Color::red(), 0.0f}}, {{0.0f, 0.0f}, {1.0f, 0.5f}});
    EXPECT_EQ(gradient.colorKeys().front().time, 0.0f) << "kept sorted";
    EXPECT_EQ(gradient.Evaluate(0), (Color{1, 0, 0, 0}));
    EXPECT_EQ(gradient.Evaluate(1), (Color{0, 0, 1, 1}));
    EXPECT_EQ(gradient.Evaluate(0.5f), (Color{0.5f, 0, 0.5f, 1}));
    // Alpha climbs from 0 to 1 by time 0.5, so 0.25 is half of that ramp; colour still runs on to
    // 1.
    EXPECT_EQ(gradient.Evaluate(0.25f).a, 0.5f);
    EXPECT_EQ(gradient.Evaluate(-3), gradient.Evaluate(0));
    EXPECT_EQ(gradient.Evaluate(7), gradient.Evaluate(1));
}

} // namespace
} // namespace engine
