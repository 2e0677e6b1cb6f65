/*
 * Checks the arithmetic of the grid rectangle and the limits on level rectangles. A rectangle is
 * held as two corner cells, both included, and the corners may come in either order; width and
 * height are therefore the difference plus one. The tests build rectangles from four numbers and
 * mostly compare the stored corners, so a result with the right area but swapped corners still
 * fails.
 */
#include "Vesk.LD.Runtime/model/GridRect.h"
#include "Vesk.LD.Runtime/model/LevelLimits.h"

#include <gtest/gtest.h>

using engine::Vector2Int;

namespace {

GridRect R(int x0, int y0, int x1, int y1) {
    return GridRect({x0, y0}, {x1, y1});
}

// Compares start and end as stored, whereas GridRect's own Equals accepts the corners in any
// order. The text is printed on failure.
void ExpectCorners(const GridRect& rect, int x0, int y0, int x1, int y1) {
    EXPECT_EQ(rect.start, Vector2Int(x0, y0)) << rect.ToString();
    EXPECT_EQ(rect.end, Vector2Int(x1, y1)) << rect.ToString();
}

} // namespace

TEST(GridRect, CornersInEitherOrder) {
    const GridRect rect = R(3, 5, 1, 2);
    // From 3 to 1 is |3 - 1| + 1 = 3 cells.
    EXPECT_EQ(rect.width(), 3);
    EXPECT_EQ(rect.height(), 4);
    EXPECT_EQ(rect.minX(), 1);
    EXPECT_EQ(rect.maxY(), 5);
    EXPECT_EQ(rect.sizeRot90(), Vector2Int(4, 3));
    EXPECT_TRUE(rect.Equals(R(1, 2, 3, 5)));
    EXPECT_FALSE(rect.Equals(R(1, 2, 3, 6)));
    EXPECT_EQ(GridRect(4, -2).width(), 1);
    // The text keeps the corners in their stored order and does not sort them.
    EXPECT_EQ(rect.ToString(), "GridRect (3, 5) to (1, 2), width 3, height 4");
    EXPECT_EQ(R(-1, 0, 2, -3).ToString(), "GridRect (-1, 0) to (2, -3), width 4, height 4");
}

TEST(GridRect, FlipAndTurnAboutTheFloorCentre) {
    struct Case {
        GridRect rect;
        GridRect flip;
        GridRect turn;
    };
    // Below zero the centre needs floor division: (-3, -2)-(0, -1) has centre (-2, -2), not (-1, -1).
    const Case cases[] = {
        {R(0, 0, 3, 1), R(1, -1, 2, 2), R(1, -1, 0, 2)},
        {R(-3, -2, 0, -1), R(-2, -3, -1, 0), R(-2, -3, -3, 0)},
        {R(-5, -5, -5, -4), R(-5, -5, -4, -5), R(-5, -5, -6, -5)},
        {R(2, 2, 4, 4), R(2, 2, 4, 4), R(4, 2, 2, 4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rect.ToString());
        const GridRect flip = c.rect.GetFlipHV();
        const GridRect turn = c.rect.GetRotateClockwise90();
        ExpectCorners(flip, c.flip.start.x, c.flip.start.y, c.flip.end.x, c.flip.end.y);
        ExpectCorners(turn, c.turn.start.x, c.turn.start.y, c.turn.end.x, c.turn.end.y);
        EXPECT_EQ(flip.size(), c.rect.sizeRot90());
        EXPECT_EQ(turn.size(), c.rect.sizeRot90());
    }
    GridRect turned = R(0, 0, 3, 1).GetRotateClockwise90();
    // The turn can leave start to the right of end; Calibrate sorts each axis on its own.
    ExpectCorners(turned.Calibrate(), 0, -1, 1, 2);
}

TEST(GridRect, ResizeByEdgeAndItsGuards) {
    struct Case {
        GridRectEdge edge;
        Vector2Int d;
        GridRect expected;
    };
    // Each case works on a copy of this square. Its start is the lower left, so TOP and RIGHT move
    // the end while BOTTOM and LEFT move the start; TOP_BOTTOM moves both and shifts the
    // rectangle.
    const GridRect base = R(0, 0, 1, 1);
    const Case cases[] = {
        {GridRectEdge::TOP, {0, 2}, R(0, 0, 1, 3)},
        {GridRectEdge::BOTTOM, {0, -1}, R(0, -1, 1, 1)},
        {GridRectEdge::LEFT, {-2, 0}, R(-2, 0, 1, 1)},
        {GridRectEdge::RIGHT, {3, 0}, R(0, 0, 4, 1)},
        {GridRectEdge::TOP_BOTTOM, {0, 1}, R(0, 1, 1, 2)},
        {GridRectEdge::TOP_LEFT, {-1, 1}, R(-1, 0, 1, 2)},
        {GridRectEdge::TOP_RIGHT, {1, 1}, R(0, 0, 2, 2)},
        {GridRectEdge::BOTTOM_LEFT, {-1, -1}, R(-1, -1, 1, 1)},
        {GridRectEdge::BOTTOM_RIGHT, {1, -1}, R(0, -1, 2, 1)},
        {GridRectEdge::NONE, {5, 5}, R(0, 0, 1, 1)},
        // Past the other corner nothing moves.
        {GridRectEdge::TOP, {0, -2}, R(0, 0, 1, 1)},
        {GridRectEdge::RIGHT, {-2, 0}, R(0, 0, 1, 1)},
        {GridRectEdge::LEFT, {2, 0}, R(0, 0, 1, 1)},
        {GridRectEdge::BOTTOM, {0, 2}, R(0, 0, 1, 1)},
        // Onto the other corner is allowed.
        {GridRectEdge::TOP, {0, -1}, R(0, 0, 1, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::EnumName(c.edge));
        GridRect rect = base;
        rect.ResizeByEdge(c.edge, c.d);
        ExpectCorners(rect, c.expected.start.x, c.expected.start.y, c.expected.end.x, c.expected.end.y);
    }

    GridRect rect = R(0, 0, 3, 3);
    // Each setter ignores a value beyond the opposite corner, so these four leave the rectangle
    // alone. Equal values pass below, leaving one single cell.
    rect.SetStartX(4);
    rect.SetEndX(-1);
    rect.SetStartY(5);
    rect.SetEndY(-2);
    ExpectCorners(rect, 0, 0, 3, 3);
    rect.SetStartX(3);
    rect.SetEndY(0);
    ExpectCorners(rect, 3, 0, 3, 0);
}

TEST(GridRect, OppositeEdges) {
    const std::pair<GridRectEdge, GridRectEdge> cases[] = {
        {GridRectEdge::TOP, GridRectEdge::BOTTOM},
        {GridRectEdge::BOTTOM, GridRectEdge::TOP},
        {GridRectEdge::LEFT, GridRectEdge::RIGHT},
        {GridRectEdge::RIGHT, GridRectEdge::LEFT},
        {GridRectEdge::TOP_LEFT, GridRectEdge::BOTTOM_RIGHT},
        {GridRectEdge::BOTTOM_RIGHT, GridRectEdge::TOP_LEFT},
        {GridRectEdge::TOP_RIGHT, GridRectEdge::BOTTOM_LEFT},
        {GridRectEdge::BOTTOM_LEFT, GridRectEdge::TOP_RIGHT},
        {GridRectEdge::TOP_BOTTOM, GridRectEdge::NONE},
        {GridRectEdge::NONE, GridRectEdge::NONE},
    };
    // Corners mirror on both axes. TOP_BOTTOM has no single opposite and gives NONE.
    for (auto [edge, opposite] : cases)
        EXPECT_EQ(GridRectEdgeExt::GetOpposite(edge), opposite) << engine::EnumName(edge);
    EXPECT_EQ(static_cast<int>(GridRectEdge::TOP_BOTTOM), 12);
    EXPECT_EQ(static_cast<int>(GridRectEdge::BOTTOM_RIGHT), 24);
}

TEST(GridRect, NewSizeRoundsHalvesToEven) {
    ExpectCorners(R(0, 0, 3, 3).GetNewSizeRect({2, 2}), 0, 0, 1, 1);
    ExpectCorners(R(1, 1, 4, 4).GetNewSizeRect({2, 2}), 2, 2, 3, 3);
    // Centre -2.5 minus 1: -3.5 goes to -4.
    ExpectCorners(R(-4, 0, -1, 0).GetNewSizeRect({2, 1}), -4, 0, -3, 0);
}

TEST(GridRect, ContainBoundsEncapsulateAndWorldCentre) {
    const GridRect rect = R(0, 0, 2, 2);
    EXPECT_TRUE(rect.Contain({0, 0}));
    EXPECT_TRUE(rect.Contain({2, 2}));
    EXPECT_FALSE(rect.Contain({3, 2}));
    EXPECT_FALSE(rect.Contain({0, -1}));

    const BoundsInt box = R(2, 3, 0, 1).GetBoundsInt();
    // The box starts at the smallest corner, whatever order the corners have, and is one cell deep
    // in z.
    EXPECT_EQ(box.position, engine::Vector3Int(0, 1, 0));
    EXPECT_EQ(box.size, engine::Vector3Int(3, 3, 1));

    GridRect grown = R(0, 0, 1, 1);
    grown.Encapsulate(R(-3, 4, -3, 4));
    ExpectCorners(grown, -3, 0, 1, 4);

    const engine::Vector3 one = GridRect(3, -2).GetWorldPos();
    // A cell reaches from its coordinate to one more, so the middle of cell 3 is 3.5.
    EXPECT_FLOAT_EQ(one.x, 3.5f);
    EXPECT_FLOAT_EQ(one.y, -1.5f);
    const engine::Vector3 two = R(0, 0, 1, 0).GetWorldPos();
    EXPECT_FLOAT_EQ(two.x, 1.0f);
    EXPECT_FLOAT_EQ(two.y, 0.5f);
    EXPECT_FLOAT_EQ(two.z, 0.0f);

    GridRect moved = R(0, 0, 1, 1);
    ExpectCorners(moved.MoveByOffset({-2, 3}), -2, 3, -1, 4);
    // The sum starts from (-2, 3), which shows that MoveByOffset changed the rectangle itself.
    ExpectCorners(moved + Vector2Int(1, 1), -1, 4, 0, 5);
    GridRect sized;
    sized.SetStartAndSize({-1, -1}, {3, 2});
    // The end is start + size - 1, as both corners are included.
    ExpectCorners(sized, -1, -1, 1, 0);
}

TEST(LevelLimits, RectanglesWithinTheLimits) {
    // 0 to 4095 is 4096 cells, the widest allowed; one more fails.
    EXPECT_TRUE(LevelLimits::RectWithin(0, 0, 4095, 0));
    EXPECT_FALSE(LevelLimits::RectWithin(0, 0, 4096, 0));
    // A corner may lie exactly on 1048576 in either direction, but not one cell beyond.
    EXPECT_TRUE(LevelLimits::RectWithin(-1048576, 1048576, -1048576, 1048576));
    EXPECT_FALSE(LevelLimits::RectWithin(-1048577, 0, -1048577, 0));
    EXPECT_FALSE(LevelLimits::RectWithin(-1000000000, -1000000000, 1000000000, 1000000000));
}
