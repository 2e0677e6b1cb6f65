// The scene fog's blend by view depth: none while off, linear from start to end, all beyond, and a
// fog whose end does not pass its start is all fog from the start on.

#include "engine/render/Fog.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(FogTest, TheBlendRunsLinearlyFromStartToEnd) {
    const struct {
        bool enabled;
        float start, end, depth, amount;
    } cases[] = {
        {false, 0, 100, 50, 0},  {true, 0, 100, 50, 0.5f}, {true, 20, 120, 10, 0},
        {true, 20, 120, 220, 1}, {true, 50, 50, 49, 0},    {true, 50, 50, 50, 1},
    };
    for (const auto& c : cases) {
        Fog fog;
        fog.enabled = c.enabled;
        fog.start = c.start;
        fog.end = c.end;
        EXPECT_FLOAT_EQ(fog.Amount(c.depth), c.amount) << c.start << ".." << c.end << " at " << c.depth;
    }
    Fog fog;
    fog.enabled = true;
    fog.color = Color(0, 0, 1, 1);
    const Color seen = fog.Apply(Color(1, 0, 0, 0.5f), 150);
    EXPECT_FLOAT_EQ(seen.r, 0.5f);
    EXPECT_FLOAT_EQ(seen.b, 0.5f);
    // The shape keeps its own transparency.
    EXPECT_FLOAT_EQ(seen.a, 0.5f);
}

} // namespace
} // namespace engine
