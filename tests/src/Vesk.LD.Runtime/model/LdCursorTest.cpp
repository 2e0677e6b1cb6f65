// The grid cursor: the class-wide operations without a cursor, the 1e-10 rule for size and position,
// the trail's samples (count, fading, lifetime, two jumps close together) in its fixed array, and the
// placement triangles by alignment.

#include "Vesk.LD.Runtime/model/LdCursor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "support/EngineTest.h"

#include <cmath>

namespace {

class LdCursorTest : public engine::testing::EngineTest {
protected:
    // The triangles and their parent are assigned before the frame step, so they are in place when
    // the cursor runs its first frame.
    LdCursor* Make() {
        auto* cursor = engine::GameObject::Create("Cursor")->AddComponent<LdCursor>();
        cursor->triangleNode = engine::GameObject::Create("Triangles")->transform();
        for (auto& triangle : cursor->trianglePS)
            triangle = engine::GameObject::Create("Triangle", cursor->triangleNode.Get())->transform();
        StepFrames(1);
        return cursor;
    }
};

TEST_F(LdCursorTest, TheClassWideOperationsDoNothingWithoutACursor) {
    // Makes sure that no cursor is left from another test; with one present, the calls below would
    // prove nothing.
    ASSERT_EQ(LdCursor::instance.Get(), nullptr);
    LdCursor::Select(GridRect({0, 0}, {3, 3}));
    LdCursor::MoveUpdate();
    LdCursor::ResetSize();
    LdCursor::ResetBorderColor();
    LdCursor::SetBorderValid(false);
    LdCursor::SetPickModeBorderColor();
    LdCursor::Hide();
    LdCursor::SetDash(true);
    LdCursor::SetPlacementVisible(true);
    LdCursor::SetPlacement(Alignment::Horizon);
    EXPECT_EQ(LdCursor::instance.Get(), nullptr);
}

TEST_F(LdCursorTest, EqualSizesAndPositionsStartNothingAndAReversedRectangleSelectsAsNormalised) {
    LdCursor* cursor = Make();
    // A new cursor already has the size of one cell, so asking for it again must not start a
    // tween.
    cursor->SetSize({1, 1});
    EXPECT_FALSE(cursor->sizeTween().isTweening()) << "the size it has";
    cursor->SetSize({3, 2});
    EXPECT_TRUE(cursor->sizeTween().isTweening());
    const engine::Vector3 at = cursor->posThisFrame;
    // A step of 1e-6 has a squared length of 1e-12, which is below 1e-10, so the cursor counts it
    // as the same position and stays.
    cursor->MoveTo(at + engine::Vector3(1e-6f, 0, 0));
    EXPECT_EQ(cursor->posThisFrame.x, at.x);

    LdCursor::Select(GridRect({5, 6}, {2, 3}));
    const engine::Vector3 size = cursor->sizeThisFrame, centre = cursor->posThisFrame;
    LdCursor::Select(GridRect({2, 3}, {5, 6}));
    EXPECT_EQ(cursor->sizeThisFrame.x, size.x);
    EXPECT_EQ(cursor->sizeThisFrame.y, size.y);
    EXPECT_EQ(cursor->posThisFrame.x, centre.x);
    EXPECT_EQ(cursor->posThisFrame.y, centre.y);
    // The corners are inclusive: columns 2 to 5 are four cells, and so are rows 3 to 6.
    EXPECT_EQ(size.x, 4);
    EXPECT_EQ(size.y, 4);
}

TEST_F(LdCursorTest, AJumpFillsTheGapWithFadingSamplesThatLiveThreeFrames) {
    struct Case {
        const char* name;
        engine::Vector3 move;
        engine::Vector2Int size;
        int samples;
    };
    // The distance has to be more than two units before samples appear. A change of size counts
    // like a move, so growing from one cell to four gives 15 samples with the cursor standing
    // still.
    const Case cases[]{
        {"one cell", {1, 0, 0}, {1, 1}, 0},
        {"exactly the least distance", {2, 0, 0}, {1, 1}, 0},
        {"three units", {3, 0, 0}, {1, 1}, 15},
        {"three units up and across", {0, -3, 0}, {1, 1}, 15},
        {"three cells wider, standing", {0, 0, 0}, {4, 1}, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LdCursor* cursor = Make();
        const auto* storage = cursor->motionDataList.data();
        // Run once before the move, so that the next update has the old position and size to
        // measure the jump from.
        cursor->UpdateMotion();
        const engine::Vector3 from = cursor->posThisFrame;
        cursor->MoveTo(from + c.move);
        cursor->SetSize(c.size);
        cursor->UpdateMotion();
        ASSERT_EQ(cursor->motionDrawCount, c.samples);
        for (int i = 0; i < c.samples; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(c.samples);
            const CursorMotionData& sample = cursor->motionDataList[static_cast<size_t>(i)];
            // The alpha falls with the cube of the distance back along the jump. With 15 samples,
            // sample 0 has 0.8 and sample 5, where t is 1/3, has about 0.237.
            EXPECT_NEAR(sample.color.a, 0.8f * std::pow(1 - t, 3.0f), 1e-5f) << i;
            // Sample 0 lies at the new position and the later ones run back towards the old. In a
            // move of 3 units, sample 5 is one unit behind the cursor.
            EXPECT_NEAR(sample.pos.x, cursor->posThisFrame.x - c.move.x * t, 1e-5f) << i;
            EXPECT_EQ(sample.size.z, 0);
        }
        // The update that made the samples was their first frame; these two are the second and
        // third, and the next one drops them.
        cursor->UpdateMotion();
        cursor->UpdateMotion();
        EXPECT_EQ(cursor->motionDrawCount, c.samples);
        cursor->UpdateMotion();
        EXPECT_EQ(cursor->motionDrawCount, 0) << "three frames each";
        EXPECT_EQ(cursor->motionDataList.data(), storage) << "the array made at start serves";
        // The array keeps its full length of 1000, and motionDrawCount tells how many entries at
        // its front are live.
        EXPECT_EQ(cursor->motionDataList.size(), 1000u);
        // The old cursor has to be gone before the next case makes its own, because the class
        // keeps a single instance.
        engine::Destroy(cursor->gameObject());
        StepFrames(1);
    }
}

TEST_F(LdCursorTest, ASecondJumpKeepsTheFirstJumpsSamplesBehindItsOwn) {
    LdCursor* cursor = Make();
    cursor->UpdateMotion();
    cursor->MoveTo({3, 0, 0});
    cursor->UpdateMotion();
    ASSERT_EQ(cursor->motionDrawCount, 15);
    // Taken as copies, since the next jump puts its own 15 samples in front and moves these from
    // places 0 to 14 to places 15 to 29.
    const CursorMotionData first = cursor->motionDataList[0];
    const CursorMotionData last = cursor->motionDataList[14];
    cursor->MoveTo({3, 3, 0});
    cursor->UpdateMotion();
    ASSERT_EQ(cursor->motionDrawCount, 30);
    EXPECT_EQ(cursor->motionDataList[15].pos.x, first.pos.x);
    EXPECT_EQ(cursor->motionDataList[29].pos.x, last.pos.x);
    // Each later update takes a third of 0.8 off the alpha. The last sample starts near 0.0002, so
    // it goes to about -0.266 and is not held at zero.
    EXPECT_NEAR(cursor->motionDataList[29].color.a, last.color.a - 0.8f / 3, 1e-5f);
    EXPECT_EQ(cursor->motionDataList[29].frameCD, 2);
}

TEST_F(LdCursorTest, TheTrianglesShowTheWaysADraggedUnitMayGo) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*call)();
        float offsetV, scaleV, offsetH, scaleH;
    };
    const Case cases[]{
        {"shown", [] { LdCursor::SetPlacementVisible(true); }, 0.5f, 1, 0.5f, 1},
        {"free", [] { LdCursor::SetPlacement(Alignment::Free); }, 0.5f, 1, 0.5f, 1},
        {"hidden", [] { LdCursor::SetPlacementVisible(false); }, -1, 0, -1, 0},
        {"along the row", [] { LdCursor::SetPlacement(Alignment::Horizon); }, -1, 0, 0.5f, 1},
        {"along the column", [] { LdCursor::SetPlacement(Alignment::Vertical); }, 0.5f, 1, -1, 0},
    };
    // The cases run in order on one cursor, so each call must also undo what the case before it
    // set.
    LdCursor* cursor = Make();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.call();
        for (int i = 0; i < 4; ++i) {
            // The first two triangles belong to the vertical direction and the last two to the
            // horizontal one.
            const bool vertical = i < 2;
            EXPECT_EQ(cursor->triangleOffset[static_cast<size_t>(i)], vertical ? c.offsetV : c.offsetH) << i;
            EXPECT_EQ(cursor->triangleScale[static_cast<size_t>(i)], vertical ? c.scaleV : c.scaleH) << i;
        }
    }
    // The tweens end where the table says.
    LdCursor::SetPlacement(Alignment::Horizon);
    // The offsets and scales checked above are targets set at once; the transforms reach them only
    // when the tweens have run.
    StepSeconds(0.5f);
    EXPECT_NEAR(cursor->trianglePS[3]->localPosition().x, 0.5f, 1e-4f);
    EXPECT_NEAR(cursor->trianglePS[0]->localScale().x, 0, 1e-4f);
    // Hiding clears the border's alpha and the placement flag together, and resetting the colour
    // brings the alpha back.
    LdCursor::Hide();
    EXPECT_EQ(cursor->colorThisFrame.a, 0);
    EXPECT_FALSE(cursor->isPlacementVisible);
    LdCursor::ResetBorderColor();
    EXPECT_EQ(cursor->colorThisFrame.a, cursor->borderNormalColor.a);
}

} // namespace
