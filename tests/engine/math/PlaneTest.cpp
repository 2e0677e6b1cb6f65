#include "engine/math/Plane.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(PlaneRaycast, TheCutAheadBehindAndAlong) {
    const Plane map(Vector3::forward(), Vector3::zero());
    struct Case {
        Ray ray;
        bool hits;
        float enter;
    };
    const Case cases[] = {
        {Ray({3, 4, -10}, {0, 0, 1}), true, 10},
        {Ray({0, 0, -10}, {0, 1, 1}), true, 14.142136f},
        // Behind the origin: false, with the negative distance.
        {Ray({0, 0, -10}, {0, 0, -1}), false, -10},
        // Parallel: false and 0.
        {Ray({0, 0, -10}, {1, 0, 0}), false, 0},
        // On the plane's far side, looking back at it.
        {Ray({0, 0, 5}, {0, 0, -1}), true, 5},
    };
    for (const Case& c : cases) {
        float enter = -99;
        EXPECT_EQ(map.Raycast(c.ray, enter), c.hits);
        EXPECT_NEAR(enter, c.enter, 1e-4f);
    }
    const Plane shifted(Vector3{0, 0, 2}, Vector3{0, 0, 3});
    EXPECT_NEAR(shifted.GetDistanceToPoint({0, 0, 0}), -3, 1e-6f);
    float enter = 0;
    EXPECT_TRUE(shifted.Raycast(Ray({1, 1, 0}, {0, 0, 1}), enter));
    EXPECT_NEAR(enter, 3, 1e-6f);
}

} // namespace
} // namespace engine
