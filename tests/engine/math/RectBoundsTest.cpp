/*
 * Pins down the edge rules and arithmetic of Rect, a 2D rectangle given by a corner and a signed
 * size, and Bounds, a 3D box given by a centre and a full size. The two treat edges differently: a
 * Rect owns its minimum edges but not its maximum ones, while a Bounds owns its whole surface.
 * Touching follows the same split, so rectangles that share an edge do not overlap, yet boxes that
 * share a face do intersect. Each test builds its own values, so the order they run in does not
 * matter.
 */
#include "MathTestSupport.h"

namespace {

using engine::Bounds;
using engine::Rect;
using engine::Vector2;
using engine::Vector3;
using mathtest::Near;

TEST(RectContains, MinimumEdgesInMaximumEdgesOut) {
    struct Case {
        Vector2 point;
        bool inside;
    };
    // The rectangle spans x 1..4 and y 2..7.
    const Case cases[] = {
        {{1, 2}, true},  {{2, 5}, true},       {{1, 5}, true},           {{2, 2}, true},
        {{4, 5}, false}, {{2, 7}, false},      {{4, 7}, false},          {{1, 7}, false},
        {{4, 2}, false}, {{0.999f, 5}, false}, {{3.999f, 6.999f}, true}, {{2, 1.999f}, false},
    };
    // Every spelling must give the same answers, so Contains has to sort the edges before
    // comparing. In {1, 7, 3, -5} only the height is negative: y runs from 7 down to 2, and a
    // plain y >= 7 && y < 2 would reject every point.
    const Rect rects[] = {
        {1, 2, 3, 5},
        Rect::MinMaxRect(1, 2, 4, 7),
        {4, 7, -3, -5}, // the same area given from the opposite corner
        {1, 7, 3, -5},
    };
    for (const Rect& rect : rects) {
        for (const Case& c : cases) {
            EXPECT_EQ(rect.Contains(c.point), c.inside)
                << ::testing::PrintToString(rect) << " " << ::testing::PrintToString(c.point);
        }
    }
    // With zero width a point would need x >= 1 and x < 1 at once. One empty axis is enough, so
    // the next check fails on x although y = 2 lies well within 1..6.
    EXPECT_FALSE(Rect(1, 1, 0, 0).Contains({1, 1})) << "an empty rectangle holds nothing";
    EXPECT_FALSE(Rect(1, 1, 0, 5).Contains({1, 2}));
}

TEST(RectContains, TilesClaimEachPointOnce) {
    // A step of 0.25 is exact in binary, so the samples land on the tile borders without drift. At
    // x = 1 the tile 0..1 refuses the point and the tile 1..2 takes it. If both edges counted, a
    // grid corner such as (0, 0) would have four owners; if neither did, it would have none.
    for (float x = -1.0f; x < 3.0f; x += 0.25f) {
        for (float y = -1.0f; y < 3.0f; y += 0.25f) {
            int owners = 0;
            for (int i = -1; i < 3; ++i) {
                for (int j = -1; j < 3; ++j) {
                    owners += Rect(float(i), float(j), 1, 1).Contains({x, y}) ? 1 : 0;
                }
            }
            EXPECT_EQ(owners, 1) << x << ", " << y;
        }
    }
}

TEST(RectOverlaps, TouchingEdgesDoNotOverlap) {
    const Rect base{0, 0, 2, 2};
    struct Case {
        Rect other;
        bool overlaps;
    };
    // The comparisons are strict on both sides. Against base, which spans 0..2, {2, 0, 1, 2} fails
    // because 2 < 2 is false. The empty rectangle at (1, 1) passes because 1 < 2 and 1 > 0, even
    // though Contains reports no points in such a rectangle.
    const Case cases[] = {
        {{1, 1, 2, 2}, true},    {{2, 0, 1, 2}, false},      {{0, 2, 2, 1}, false},
        {{-1, -1, 1, 1}, false}, {{0.5f, 0.5f, 1, 1}, true}, {{-1, -1, 4, 4}, true},
        {{3, 3, 1, 1}, false},   {{3, 3, -2, -2}, true}, // inverted, covering 1..3
        {{1, 1, 0, 0}, true},                            // a degenerate rectangle inside still overlaps
        {{0, 0, 0, 0}, false},                           // but not on the edge
    };
    for (const Case& c : cases) {
        EXPECT_EQ(base.Overlaps(c.other), c.overlaps) << ::testing::PrintToString(c.other);
        // Overlap must be symmetric, which also puts the inverted and empty rectangles on the
        // calling side.
        EXPECT_EQ(c.other.Overlaps(base), c.overlaps) << ::testing::PrintToString(c.other);
    }
}

TEST(RectReaders, EdgesCentreAndNormalisedCoordinates) {
    const Rect r{1, 2, 3, 5};
    EXPECT_EQ(r.xMin(), 1);
    EXPECT_EQ(r.yMin(), 2);
    EXPECT_EQ(r.xMax(), 4);
    EXPECT_EQ(r.yMax(), 7);
    EXPECT_TRUE(Vector2::ExactlyEquals(r.center(), {2.5f, 4.5f}));
    EXPECT_TRUE(Vector2::ExactlyEquals(r.size(), {3, 5}));
    EXPECT_TRUE(Vector2::ExactlyEquals(r.position(), {1, 2}));
    EXPECT_TRUE(Vector2::ExactlyEquals(r.min(), {1, 2}));
    EXPECT_TRUE(Vector2::ExactlyEquals(r.max(), {4, 7}));

    Rect set;
    // Corners are turned into a position and a size, here 4 - 1 = 3 wide and 7 - 2 = 5 high.
    set.SetMinMax({1, 2}, {4, 7});
    EXPECT_EQ(set, r);
    EXPECT_EQ(Rect::MinMaxRect(1, 2, 4, 7), r);
    EXPECT_FALSE(Rect(1, 2, 3, 5) == Rect(1, 2, 3, 5.0001f));

    // Each axis is min + t * size: 1 + 0.5 * 3 = 2.5 and 2 + 0.2 * 5 = 3.
    EXPECT_TRUE(Near(Rect::NormalizedToPoint(r, {0.5f, 0.2f}), {2.5f, 3}));
    EXPECT_TRUE(Near(Rect::NormalizedToPoint(r, {-1, 2}), {1, 7})) << "clamped to the rectangle";
    EXPECT_TRUE(Near(Rect::PointToNormalized(r, {2.5f, 3}), {0.5f, 0.2f}));
    // The inverse clamps as well, so points outside the rectangle do not survive a round trip.
    EXPECT_TRUE(Near(Rect::PointToNormalized(r, {-10, 10}), {0, 1}));
    EXPECT_TRUE(Near(Rect::PointToNormalized(Rect(1, 1, 0, 0), {5, 5}), {0, 0})) << "empty span reads 0";
}

TEST(BoundsContains, EveryFaceBelongsToTheBox) {
    const Bounds box{{1, 2, 3}, {2, 4, 6}}; // spans x 0..2, y 0..4, z 0..6
    struct Case {
        Vector3 point;
        bool inside;
    };
    // The points 0.001 beyond a face show that the closed comparison has no slack of that size.
    const Case cases[] = {
        {{1, 2, 3}, true},        {{0, 2, 3}, true},        {{2, 2, 3}, true},       {{1, 0, 3}, true},
        {{1, 4, 3}, true},        {{1, 2, 0}, true},        {{1, 2, 6}, true},       {{0, 0, 0}, true},
        {{2, 4, 6}, true},        {{-0.001f, 2, 3}, false}, {{2.001f, 2, 3}, false}, {{1, 4.001f, 3}, false},
        {{1, 2, -0.001f}, false}, {{1, 2, 6.001f}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(box.Contains(c.point), c.inside) << ::testing::PrintToString(c.point);
    }
    // Zero size still satisfies 5 >= 5 and 5 <= 5 on each axis, unlike an empty Rect.
    EXPECT_TRUE(Bounds({5, 5, 5}, {0, 0, 0}).Contains({5, 5, 5})) << "a point box holds its point";
}

TEST(BoundsShape, SizeMinMaxEncapsulateAndExpand) {
    Bounds box{{1, 2, 3}, {2, 4, 6}};
    // The constructor takes the full size but the extents field holds half of it, so code that
    // writes extents directly must halve first.
    EXPECT_TRUE(Vector3::ExactlyEquals(box.extents, {1, 2, 3}));
    EXPECT_TRUE(Vector3::ExactlyEquals(box.size(), {2, 4, 6}));
    EXPECT_TRUE(Vector3::ExactlyEquals(box.min(), {0, 0, 0}));
    EXPECT_TRUE(Vector3::ExactlyEquals(box.max(), {2, 4, 6}));

    box.Encapsulate(Vector3{1, 2, 3});
    EXPECT_TRUE(Vector3::ExactlyEquals(box.min(), {0, 0, 0})) << "an inside point changes nothing";
    // Growing moves only the sides that need it: x reaches down to -2 and y up to 5, while z stays
    // 0..6.
    box.Encapsulate(Vector3{-2, 5, 3});
    EXPECT_TRUE(Near(box.min(), {-2, 0, 0}));
    EXPECT_TRUE(Near(box.max(), {2, 5, 6}));
    // The added box spans 9..11 in x and -1..1 in y and z, and the result is the union of both
    // spans.
    box.Encapsulate(Bounds({10, 0, 0}, {2, 2, 2}));
    EXPECT_TRUE(Near(box.min(), {-2, -1, -1}));
    EXPECT_TRUE(Near(box.max(), {11, 5, 6}));

    // The amount is added to the full size, so each face moves out by half of it, here 1.
    box.Expand(2);
    EXPECT_TRUE(Near(box.min(), {-3, -2, -2}));
    EXPECT_TRUE(Near(box.max(), {12, 6, 7}));

    Bounds fromCorners;
    fromCorners.SetMinMax({-1, -2, -3}, {1, 2, 3});
    EXPECT_TRUE(Vector3::ExactlyEquals(fromCorners.center, Vector3::zero()));
    EXPECT_TRUE(Vector3::ExactlyEquals(fromCorners.extents, {1, 2, 3}));
}

TEST(BoundsQueries, IntersectsClosestPointAndDistance) {
    const Bounds box{{0, 0, 0}, {2, 2, 2}}; // -1..1 on every axis
    struct Case {
        Bounds other;
        bool intersects;
    };
    // Boxes are compared as closed spans. A centre at x = 2 gives 1..3, which meets 1 exactly; at
    // 2.01 the span starts at 1.01 and misses.
    const Case cases[] = {
        {{{0, 0, 0}, {1, 1, 1}}, true},      {{{2, 0, 0}, {2, 2, 2}}, true}, // touching faces
        {{{2, 2, 2}, {2, 2, 2}}, true},                                      // touching corners
        {{{2.01f, 0, 0}, {2, 2, 2}}, false}, {{{0, -3, 0}, {2, 2, 2}}, false},
        {{{0, 0, 0}, {10, 10, 10}}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(box.Intersects(c.other), c.intersects) << ::testing::PrintToString(c.other.center);
        EXPECT_EQ(c.other.Intersects(box), c.intersects) << ::testing::PrintToString(c.other.center);
    }

    struct PointCase {
        Vector3 point, closest;
        float sqrDistance;
    };
    // The closest point is the input clamped on each axis, so an inside point returns itself at
    // distance 0. For (-2, 4, -3) the clamped point is (-1, 1, -1), and the gaps 1, 3 and 2 give 1
    // + 9 + 4 = 14.
    const PointCase points[] = {
        {{0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, 0}, {{3, 0, 0}, {1, 0, 0}, 4}, {{3, 3, 0}, {1, 1, 0}, 8},
        {{-2, 4, -3}, {-1, 1, -1}, 14},          {{1, 1, 1}, {1, 1, 1}, 0},
    };
    for (const PointCase& c : points) {
        EXPECT_TRUE(Vector3::ExactlyEquals(box.ClosestPoint(c.point), c.closest))
            << ::testing::PrintToString(c.point);
        EXPECT_FLOAT_EQ(box.SqrDistance(c.point), c.sqrDistance) << ::testing::PrintToString(c.point);
    }
}

} // namespace
