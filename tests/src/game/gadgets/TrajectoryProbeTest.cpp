// The shaft probe's arcs: a narrow shaft zig-zags up and out of the top, a wide one draws one arc that
// falls back, at most 30 jumps chain, degenerate jumps draw nothing; the unit's facing toggle and its
// border-only footprint.

#include "engine/core/Template.h"
#include "game/gadgets/GadgetTemplates.h"
#include "game/gadgets/toasters/ToastTrajectoryLdPreview.h"
#include "game/gadgets/toasters/ToastTrajectoryProbe.h"
#include "game/gadgets/toasters/ToastTrajectoryProbeUnit.h"
#include "support/EngineTest.h"

#include <cmath>
#include <limits>

using namespace engine;
using Probe = ToastTrajectoryProbe;

namespace {

// How many jumps the segments belong to: a new jump starts where the horizontal direction turns.
int Jumps(const std::vector<Probe::Segment>& segments) {
    // Vertical segments are skipped without touching last, so a straight piece between two jumps
    // neither adds a jump nor hides a turn. Horizontal steps of 1, 0, -1, -1, 1 count as 1, then 2
    // at the first -1, then 3 at the final 1. No segments give 0, and segments that are all
    // vertical give 1.
    int jumps = segments.empty() ? 0 : 1;
    float last = 0;
    for (const Probe::Segment& s : segments) {
        const float dx = s.end.x - s.start.x;
        if (dx == 0)
            continue;
        if (last != 0 && (dx > 0) != (last > 0))
            ++jumps;
        last = dx;
    }
    return jumps;
}

Probe::Params Shaft(float width, float height) {
    // Sets only the toast and shaft sizes; jump force and gravity keep their defaults unless a
    // test changes them.
    Probe::Params params;
    params.toastSize = {1, 1};
    params.rectSize = {width, height};
    return params;
}

TEST(TrajectoryProbeTest, NarrowShaftZigZagsUpAndWideShaftDrawsOneArc) {
    // With a toast 1 wide, a shaft 3 wide leaves 2 units of sideways travel, so a jump meets the
    // wall early and the next one starts from there.
    const Probe::Params narrow = Shaft(3, 10);
    const std::vector<Probe::Segment> up = Probe::Trace(narrow, {0, 0}, true);
    ASSERT_FALSE(up.empty());
    EXPECT_GE(Jumps(up), 3);
    for (const Probe::Segment& s : up) {
        EXPECT_LE(s.end.y, 10.0f) << "nothing above the top";
        EXPECT_GE(s.end.y, 0.0f);
    }
    EXPECT_GT(up.back().end.y, 7.0f) << "it climbed to near the top";

    const std::vector<Probe::Segment> wide = Probe::Trace(Shaft(20, 10), {0, 0}, true);
    ASSERT_FALSE(wide.empty());
    EXPECT_EQ(Jumps(wide), 1);
    EXPECT_GE(wide.back().end.y, 0.0f) << "the arc stops before falling below its take-off";

    const std::vector<Probe::Segment> left = Probe::Trace(narrow, {0, 0}, false);
    // The second segment is read below, so the trace must have at least two.
    ASSERT_GT(left.size(), 1u);
    EXPECT_LT(left[1].end.x, 0.0f) << "the first jump goes left";
}

TEST(TrajectoryProbeTest, AtMostThirtyJumpsChain) {
    // A shaft a million units high puts the top out of reach, which leaves the jump limit as what
    // ends the trace. The count must equal the limit, not just stay under it.
    const std::vector<Probe::Segment> tall = Probe::Trace(Shaft(3, 1e6f), {0, 0}, true);
    EXPECT_EQ(Jumps(tall), Probe::kMaxJumps);
}

TEST(TrajectoryProbeTest, JumpsWithoutRiseOrGravityDrawNothing) {
    struct Row {
        const char* name;
        float height, gravity, force;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // Each row spoils one value of an otherwise usable jump. The infinite and NaN rows matter
    // because NaN fails every ordered comparison, so a plain "not positive" test would let it
    // through.
    for (const Row& row : {Row{"no height", 0, -30, 10}, Row{"negative height", -1, -30, 10},
                           Row{"no gravity", 4, 0, 10}, Row{"infinite gravity", 4, -inf, 10},
                           Row{"NaN force", 4, -30, std::nanf("")}, Row{"infinite force", 4, -30, inf}}) {
        SCOPED_TRACE(row.name);
        Probe::Params params = Shaft(3, 10);
        // x is the sideways force and y the height of the jump, the reverse of their order in Row.
        params.jumpForce = {row.force, row.height};
        params.gravity = row.gravity;
        EXPECT_TRUE(Probe::Trace(params, {0, 0}, true).empty());
    }
}

TEST(TrajectoryProbeTest, ProbeStartsInTheBottomCornerOppositeItsFirstJump) {
    const Probe::Params params = Shaft(4, 8);
    const Vector2 right = Probe::StartOffset(params, true);
    const Vector2 left = Probe::StartOffset(params, false);
    // Offsets are from the shaft's centre and keep the toast inside: (4 - 1) / 2 = 1.5 sideways
    // and (8 - 1) / 2 = 3.5 down. A first jump to the right starts at the left wall, hence the
    // minus.
    EXPECT_FLOAT_EQ(right.x, -1.5f);
    EXPECT_FLOAT_EQ(left.x, 1.5f);
    EXPECT_FLOAT_EQ(right.y, -3.5f);
}

TEST(TrajectoryProbeTest, PreviewArcIsDrawnDownwardsUnderFlippedGravity) {
    ToastTrajectoryLdPreview::Params params;
    const std::vector<Vector2> upright = ToastTrajectoryLdPreview::Arc(params, {0, 0}, true);
    ASSERT_GT(upright.size(), 2u);
    params.gravityAngle = 180;
    const std::vector<Vector2> flipped = ToastTrajectoryLdPreview::Arc(params, {0, 0}, true);
    // The loop indexes both arcs with one counter, so unequal lengths must stop the test here.
    ASSERT_EQ(flipped.size(), upright.size());
    float highest = 0, lowest = 0;
    for (size_t i = 0; i < upright.size(); ++i) {
        highest = std::max(highest, upright[i].y);
        lowest = std::min(lowest, flipped[i].y);
        // The whole arc turned half a turn.
        EXPECT_NEAR(flipped[i].x, -upright[i].x, 1e-3f) << i;
        EXPECT_NEAR(flipped[i].y, -upright[i].y, 1e-3f) << i;
    }
    EXPECT_NEAR(highest, 4, 0.01f) << "the jump height";
    EXPECT_NEAR(lowest, -4, 0.01f);
    // The angle goes back to 0 so that the missing gravity alone accounts for the empty arc.
    params.gravityAngle = 0;
    params.gravity = 0;
    EXPECT_TRUE(ToastTrajectoryLdPreview::Arc(params, {0, 0}, true).empty());
}

// The unit comes from a template, so this fixture starts the engine and registers the templates
// first. The tracing tests above are plain functions of their parameters and do without it.
class ProbeUnitTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        GadgetTemplates::RegisterAll();
    }
};

TEST_F(ProbeUnitTest, FacingChoosesTheProbesAndTheBorderIsItsFootprint) {
    GameObject* object = Instantiate(*Template::Load("Units/ToastTrajectoryProbe"));
    auto* unit = object->GetComponent<ToastTrajectoryProbeUnit>();
    unit->InitUnitData(GridRect({0, 0}, {3, 7}));
    // The pair is (probeL shown, probeR shown).
    const auto shown = [&] {
        return std::pair{unit->probeL->gameObject()->activeSelf(), unit->probeR->gameObject()->activeSelf()};
    };
    // State 1 leaves only probeL showing, 2 only probeR, and 0 both. State 3 is tried right after
    // 2, so "no change" means the right probe alone stays on.
    unit->SetToggleStateData(ToastTrajectoryProbeUnit::FACING_RIGHT, 1);
    EXPECT_EQ(shown(), std::pair(true, false));
    unit->SetToggleStateData(ToastTrajectoryProbeUnit::FACING_RIGHT, 2);
    EXPECT_EQ(shown(), std::pair(false, true));
    unit->SetToggleStateData(ToastTrajectoryProbeUnit::FACING_RIGHT, 3);
    EXPECT_EQ(shown(), std::pair(false, true)) << "past the menu: no change";
    unit->SetToggleStateData(ToastTrajectoryProbeUnit::FACING_RIGHT, 0);
    EXPECT_EQ(shown(), std::pair(true, true));

    // 4 × 8: two columns of 8 and the rows between them, 2 × 8 + 2 × 2 cells.
    const std::vector<GridRect> border = unit->BorderCells();
    EXPECT_EQ(border.size(), 20u);
    for (const GridRect& cell : border) {
        EXPECT_EQ(cell.width(), 1);
        // The rect includes both corner cells, so the outer columns are 0 and 3 and the outer rows
        // 0 and 7.
        EXPECT_TRUE(cell.minX() == 0 || cell.minX() == 3 || cell.minY() == 0 || cell.minY() == 7);
    }
}

} // namespace
