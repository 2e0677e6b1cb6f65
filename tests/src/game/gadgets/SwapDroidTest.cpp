// The swap droid against real contacts: connecting only the player's cat, the follow point on the
// side facing the body (also under flipped gravity), the stop short of a dead zone, the loss beyond
// 14 units, a swap keeping the connection, and the copy-cat zone leaving the player's cat alone.

#include "game/gadgets/droid/SwapDroid.h"
#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/GameUtil.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "game/gadgets/GadgetTemplates.h"
#include "game/gadgets/droid/DroidDeadZoneUnit.h"
#include "game/gadgets/droid/SwapDroidUnit.h"
#include "src/game/gadgets/GadgetTestSupport.h"
#include "support/LevelPlay.h"

#include <string>

using namespace engine;
using namespace gadget_testing;

namespace {

class SwapDroidTest : public engine::testing::LevelPlayTest {
protected:
    void SetUp() override {
        LevelPlayTest::SetUp();
        GadgetTemplates::RegisterAll();
    }
    template <class U>
    U* Place(const char* path, GridRect rect) {
        auto* unit = Instantiate(*Template::Load(path))->GetComponent<U>();
        unit->InitUnitData(rect);
        return unit;
    }
};

TEST_F(SwapDroidTest, TheFollowPointFacesTheBody) {
    SwapDroid* droid = Place<SwapDroidUnit>(SwapDroidUnit::kTemplatePath, GridRect(0, 0))->swapDroid.Get();
    struct Row {
        const char* name;
        Vector3 cat, body, up, expected;
    };
    const Vector3 stay{7, 7, 0};
    for (const Row& row : {
             Row{"cat to the right", {5, 0, 0}, {0, 0, 0}, {0, 1, 0}, {4, 1, 0}},
             Row{"cat to the left", {-5, 0, 0}, {0, 0, 0}, {0, 1, 0}, {-4, 1, 0}},
             Row{"straight above counts as right", {0, 5, 0}, {0, 0, 0}, {0, 1, 0}, {-1, 6, 0}},
             Row{"flipped gravity", {5, 0, 0}, {0, 0, 0}, {0, -1, 0}, {4, -1, 0}},
             Row{"within reach stays", {0.5f, 0.5f, 0}, {0, 0, 0}, {0, 1, 0}, stay},
         }) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(droid->FollowPoint(row.cat, row.body, row.up, stay), row.expected);
    }
}

TEST_F(SwapDroidTest, ConnectsThePlayersCatStopsShortOfADeadZoneAndLosesItBeyondFourteen) {
    auto* unit = Place<SwapDroidUnit>(SwapDroidUnit::kTemplatePath, GridRect(0, 0));
    SwapDroid* droid = unit->swapDroid.Get();
    // A dead zone from x 10 to 12, high enough that the droid cannot pass over it.
    Place<DroidDeadZoneUnit>(DroidDeadZoneUnit::kTemplatePath, GridRect({10, -5}, {11, 10}));
    // A copy cat touching it connects nothing.
    PlayerZuri* copy = MakeCat({0.5f, 0.5f}, "Copy Cat");
    StepFrames(2);
    EXPECT_EQ(EventCount("GameEvent.SwapAreaEnter"), 0);
    DestroyImmediate(copy->gameObject());
    PlayerZuri* cat = MakeCat({1, 0.5f});
    StepFrames(2);
    EXPECT_TRUE(droid->HaveConnectionToPlayer());
    EXPECT_EQ(EventCount("GameEvent.SwapAreaEnter"), 1);
    EXPECT_EQ(SoundPosts("Play_sfx_zizeri_activate"), 1);

    // The cat walks right in steps the droid keeps up with: it stays one to the cat's left, one up.
    for (float x = 1; x <= 6; x += 0.5f) {
        MoveTo(cat, {x, 0.5f});
        StepFrames(1);
    }
    StepFrames(1);
    EXPECT_NEAR(droid->transform()->position().x, 5, 1e-3f);
    EXPECT_NEAR(droid->transform()->position().y, cat->transform()->position().y + 1, 0.15f);
    // On through the zone: the droid never enters it, and once its way leads into the zone it stops
    // 2 before the edge.
    for (float x = 6; x <= 13; x += 0.5f) {
        MoveTo(cat, {x, 0.5f});
        StepFrames(1);
        EXPECT_LT(droid->transform()->position().x, 10.0f);
    }
    EXPECT_NEAR(droid->transform()->position().x, 8, 1e-3f);
    // The swap area would have let go by now; the distance rule is what this checks.
    EXPECT_EQ(EventCount("GameEvent.SwapAreaExit"), 1);
}

TEST_F(SwapDroidTest, TheDistanceRuleLosesAHeldDroidBeyondFourteen) {
    auto* unit = Place<SwapDroidUnit>(SwapDroidUnit::kTemplatePath, GridRect(0, 0));
    SwapDroid* droid = unit->swapDroid.Get();
    droid->mainCollider->SetRadius(30);
    Place<DroidDeadZoneUnit>(DroidDeadZoneUnit::kTemplatePath, GridRect({10, -5}, {11, 10}));
    PlayerZuri* cat = MakeCat({1, 0.5f});
    StepFrames(2);
    ASSERT_TRUE(droid->HaveConnectionToPlayer());
    for (float x = 1; x <= 21.5f; x += 0.5f) {
        MoveTo(cat, {x, 0.5f});
        StepFrames(1);
        ASSERT_TRUE(droid->HaveConnectionToPlayer()) << x;
    }
    // Held at x 8: 14 units on is about x 22.
    EXPECT_TRUE(droid->HaveConnectionToPlayer());
    MoveTo(cat, {22.5f, 0.5f});
    StepFrames(1);
    EXPECT_FALSE(droid->HaveConnectionToPlayer());
    EXPECT_EQ(EventCount("GameEvent.SwapAreaExit"), 1);
}

TEST_F(SwapDroidTest, ADeadZoneStopInsideAnotherZoneLeavesTheDroidWhereItIs) {
    auto* unit = Place<SwapDroidUnit>(SwapDroidUnit::kTemplatePath, GridRect(0, 0));
    SwapDroid* droid = unit->swapDroid.Get();
    Place<DroidDeadZoneUnit>(DroidDeadZoneUnit::kTemplatePath, GridRect({10, -5}, {11, 10}));
    Place<DroidDeadZoneUnit>(DroidDeadZoneUnit::kTemplatePath, GridRect({7, -5}, {8, 10}));
    StepFrames(1);
    Vector3 stop;
    ASSERT_TRUE(droid->IsHittingForbitArea({0.5f, 0, 0}, {15, 0, 0}, stop));
    // The first zone's edge at 7: 2 before it.
    EXPECT_EQ(stop, Vector3(5, 0, 0));
    ASSERT_TRUE(droid->IsHittingForbitArea({9.5f, 0, 0}, {15, 0, 0}, stop));
    EXPECT_EQ(stop, Vector3(9.5f, 0, 0));
    EXPECT_FALSE(droid->IsHittingForbitArea({0.5f, 0, 0}, {3, 0, 0}, stop));
}

TEST_F(SwapDroidTest, ASwapKeepsTheConnection) {
    auto* unit = Place<SwapDroidUnit>(SwapDroidUnit::kTemplatePath, GridRect(0, 0));
    SwapDroid* droid = unit->swapDroid.Get();
    PlayerZuri* cat = MakeCat({1, 0.5f});
    StepFrames(2);
    ASSERT_TRUE(droid->HaveConnectionToPlayer());
    GameUtil::Dispatch(cat, GameEvent::SwapDroidTrigger);
    EXPECT_FALSE(droid->isFollowingPlayer);
    EXPECT_EQ(SoundPosts("Play_sfx_zizeri_use_skill"), 1);
    // The cat is swapped far off in the swap's frame: no loss in that frame.
    MoveTo(cat, {6, 0.5f});
    StepFrames(1);
    GameUtil::Dispatch(cat, GameEvent::SwapDroidRecover);
    EXPECT_TRUE(droid->HaveConnectionToPlayer());
    EXPECT_TRUE(droid->isFollowingPlayer);
    EXPECT_FLOAT_EQ(droid->currentFollowSmoothTime, droid->followSmoothTime);
    StepSeconds(2.1);
    EXPECT_NEAR(droid->currentFollowSmoothTime, droid->followSmoothTimeMin, 1e-4f);
    // The reset puts it back on its unit, unconnected.
    unit->ResetRespawnState();
    EXPECT_FALSE(droid->HaveConnectionToPlayer());
    EXPECT_EQ(droid->transform()->localPosition(), Vector3::zero());
}

} // namespace
