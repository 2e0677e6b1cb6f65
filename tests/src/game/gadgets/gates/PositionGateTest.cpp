// Position gates against real bodies: the move's timing by distance, the shared switch-sound
// throttle, riders carried by the gate's speed, the push and the side slide of a character about to be
// crushed, the instant collider's kill on arrival, the auto cycle, and the tables of the same-side
// test, the crush test and the ease choice.

#include "game/gadgets/PositionGate.h"

#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "game/characters/ZuriCharacterGravity.h"
#include "game/gadgets/GadgetTemplates.h"
#include "game/gadgets/gates/MovingPlatformUnit.h"
#include "game/gadgets/gates/PosGateUnit.h"
#include "src/game/gadgets/GadgetTestSupport.h"
#include "support/EngineTest.h"
#include "support/PlatformerLevel.h"
#include "tween/EaseType.h"

#include <cmath>

using namespace engine;
using namespace gadget_testing;
using engine::testing::MakeBlock;

namespace {

class PositionGateTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        GadgetTemplates::RegisterAll();
    }

    // A gate unit whose cells start at `cell`, placed and entered into play.
    template <class U = PosGateUnit>
    U* MakeGate(GridRect rect, Vector3 offset, const char* path = PosGateUnit::kTemplatePath) {
        auto* unit = Instantiate(*Template::Load(path))->GetComponent<U>();
        unit->InitUnitData(rect);
        unit->gate->toggleOffset = offset;
        unit->SaveGateOffsetToUnitData();
        unit->ToggleState(GateOffsetUnit::TOGGLE_EASE, 3);
        unit->EnterPlayState();
        return unit;
    }
    static Vector3 At(const Component* component) { return component->transform()->position(); }
    // A cat whose body stands on and rides moving platforms, as the shipped characters do.
    static PlayerZuri* MakeRider(Vector2 at) {
        PlayerZuri* cat = MakeCat(at);
        auto* body = cat->GetComponent<ZuriBodyController>();
        body->MovingPlatformMask = LayerMask::Of(phys2d::PhysicsLayers::MovingPlatforms);
        body->PlatformMask = body->PlatformMask | body->MovingPlatformMask;
        body->SavedPlatformMask = body->PlatformMask;
        return cat;
    }
};

TEST_F(PositionGateTest, AFullMoveLastsItsTimeAndAReversalReturnsInTheTimeTravelled) {
    PosGateUnit* unit = MakeGate(GridRect({0, 0}, {0, 3}), {0, 4, 0});
    PositionGate* gate = unit->gate.Get();
    const Vector3 start = At(gate);
    EXPECT_EQ(start, (Vector3{0.5f, 2, 0}));
    gate->SetState(true);
    StepSeconds(0.5);
    EXPECT_NEAR(At(gate).y, start.y + 2, 0.1f);
    EXPECT_TRUE(gate->movingMotion()->InMotion);
    gate->SetState(false);
    // Half-way back in half the time: 0.5 s, with one frame for the tween value to reach the gate.
    StepSeconds(0.5 + 1.0 / 64);
    EXPECT_NEAR(At(gate).y, start.y, 1e-3f);
    EXPECT_FALSE(gate->movingMotion()->InMotion);
    gate->SetState(true);
    StepSeconds(1 + 1.0 / 64);
    EXPECT_NEAR(At(gate).y, start.y + 4, 1e-4f);
    EXPECT_EQ(Posts("Play_sfx_door_open"), 2);
    EXPECT_EQ(Posts("Play_sfx_door_close"), 1);
}

TEST_F(PositionGateTest, OneFrameOfSwitchesMakesTwoSoundsAndTheNextFrameCountsAgain) {
    std::vector<PositionGate*> gates;
    for (int i = 0; i < 3; ++i)
        gates.push_back(MakeGate(GridRect({i * 3, 0}, {i * 3, 3}), {0, 4, 0})->gate.Get());
    StepFrames(1);
    for (PositionGate* gate : gates)
        gate->SetState(true);
    EXPECT_EQ(Posts("Play_sfx_door_open"), 2);
    StepFrames(1);
    gates[0]->SetState(false);
    EXPECT_EQ(Posts("Play_sfx_door_close"), 1);
    // Off always stops the move sound, whatever the gate's move-sound setting.
    EXPECT_EQ(Posts("Stop_sfx_platform_move"), 1);
}

TEST_F(PositionGateTest, AZeroOffsetArrivesAtOnceWithOneWarning) {
    PosGateUnit* unit = MakeGate(GridRect({0, 0}, {0, 3}), {0, 0, 0});
    PositionGate* gate = unit->gate.Get();
    gate->SetState(true);
    gate->SetState(false);
    gate->SetState(true);
    StepFrames(2);
    EXPECT_FALSE(gate->movingMotion()->InMotion);
    EXPECT_TRUE(std::isfinite(At(gate).y));
    EXPECT_EQ(At(gate), gate->startPos);
    EXPECT_EQ(CountLogs("no offset"), 1);
}

TEST_F(PositionGateTest, AStandingRiderIsCarriedSidewaysUpAndDown) {
    MakeBlock("Floor", {0, -1}, {60, 2});
    for (Vector3 offset : {Vector3{4, 0, 0}, Vector3{0, 3, 0}}) {
        SCOPED_TRACE(offset.x);
        auto* unit =
            MakeGate<MovingPlatformUnit>(GridRect({0, 2}, {2, 2}), offset, MovingPlatformUnit::kTemplatePath);
        PositionGate* gate = unit->gate.Get();
        PlayerZuri* cat = MakeRider({1.5f, 3.45f});
        StepSeconds(0.5);
        const Vector3 before = At(cat) - At(gate);
        gate->SetState(true);
        StepSeconds(1.25);
        EXPECT_NEAR((At(cat) - At(gate)).x, before.x, 1e-3f);
        EXPECT_NEAR((At(cat) - At(gate)).y, before.y, 1e-3f);
        gate->SetState(false);
        StepSeconds(1.25);
        EXPECT_NEAR((At(cat) - At(gate)).x, before.x, 1e-3f);
        EXPECT_NEAR((At(cat) - At(gate)).y, before.y, 1e-3f);
        DestroyImmediate(cat->gameObject());
        DestroyImmediate(unit->gameObject());
    }
}

TEST_F(PositionGateTest, ACharacterBesideARisingGateIsNotPushed) {
    MakeBlock("Floor", {0, -1}, {60, 2});
    PosGateUnit* unit = MakeGate(GridRect({0, 0}, {0, 3}), {0, 4, 0});
    PlayerZuri* cat = MakeRider({1.45f, 0.4f});
    StepSeconds(0.25);
    const Vector3 before = At(cat);
    unit->gate->SetState(true);
    StepSeconds(1.1);
    EXPECT_NEAR(At(cat).x, before.x, 1e-3f);
    EXPECT_NEAR(At(cat).y, before.y, 1e-3f);
}

TEST_F(PositionGateTest, ADescendingGateSlidesTheCatAsideTowardsItsSide) {
    MakeBlock("Floor", {0, -1}, {60, 2});
    // A 2-wide gate above the floor that comes down onto it, the cat right of its centre line. (A
    // walled side is the crush table's: a body at rest reports no side contact.)
    PosGateUnit* unit = MakeGate(GridRect({1, 4}, {2, 7}), {0, -4, 0});
    PlayerZuri* cat = MakeRider({2.5f, 0.4f});
    StepSeconds(0.25);
    const float startX = At(cat).x;
    unit->gate->SetState(true);
    // The slide happens in the frame the gate meets the cat, before the body's own move.
    float furthest = startX;
    for (int frame = 0; frame < 70; ++frame) {
        StepFrames(1);
        furthest = std::max(furthest, At(cat).x);
    }
    EXPECT_GE(furthest, startX + 0.35f) << "half its width, towards its side";
}

TEST_F(PositionGateTest, TheInstantColliderKillsWhoStandsWhereItLands) {
    MakeBlock("Floor", {0, -1}, {60, 2});
    for (bool leaves : {false, true}) {
        SCOPED_TRACE(leaves);
        PosGateUnit* unit = MakeGate(GridRect({10, 0}, {10, 1}), {3, 0, 0});
        unit->ToggleState(PosGateUnit::TOGGLE_COLLIDER_MOTION, 1);
        PlayerZuri* cat = MakeRider({20, 0.4f});
        StepFrames(2);
        unit->gate->SetState(true);
        // Bodies step out of a solid that lands on them, so the cat steps into the spot just before
        // the move ends, and the one that leaves steps out again in time.
        StepSeconds(0.9);
        MoveTo(cat, {13.5f, 0.4f});
        StepFrames(2);
        if (leaves)
            MoveTo(cat, {20, 0.4f});
        StepSeconds(0.2);
        EXPECT_EQ(cat->ConditionState.CurrentState == platformer::CharacterConditions::Dead, !leaves);
        DestroyImmediate(cat->gameObject());
        DestroyImmediate(unit->gameObject());
        StepFrames(1);
    }
}

TEST_F(PositionGateTest, AnAutoPlatformShuttlesOnItsOwnTimesAndIgnoresTriggers) {
    auto* unit =
        MakeGate<MovingPlatformUnit>(GridRect({0, 0}, {2, 0}), {4, 0, 0}, MovingPlatformUnit::kTemplatePath);
    unit->SetProperty(MovingPlatformUnit::INPUT_DELAY_TIME, "0.5");
    unit->ToggleState(MovingPlatformUnit::TOGGLE_AUTO, 1);
    PositionGate* gate = unit->gate.Get();
    const float x0 = At(gate).x;
    gate->RunAutoPeroid(true);
    gate->SetState(true);
    EXPECT_FALSE(gate->State());
    // Delay 0.5, move 1, pause 1, back 1, pause 1: a cycle of 4 s after the delay.
    StepSeconds(0.5);
    EXPECT_NEAR(At(gate).x, x0, 1e-4f);
    StepSeconds(1.5);
    EXPECT_NEAR(At(gate).x, x0 + 4, 1e-4f);
    StepSeconds(2);
    EXPECT_NEAR(At(gate).x, x0, 1e-4f);
    StepSeconds(2);
    EXPECT_NEAR(At(gate).x, x0 + 4, 1e-4f);
    EXPECT_EQ(Posts("Play_sfx_door_open") + Posts("Play_sfx_door_close"), 0);
    gate->Cancel();
    const Vector3 held = At(gate);
    StepSeconds(3);
    EXPECT_EQ(At(gate), held);
}

TEST_F(PositionGateTest, APauseMidMoveKeepsEverythingFinite) {
    MakeBlock("Floor", {0, -1}, {60, 2});
    auto* unit =
        MakeGate<MovingPlatformUnit>(GridRect({0, 2}, {2, 2}), {4, 0, 0}, MovingPlatformUnit::kTemplatePath);
    PlayerZuri* cat = MakeRider({1.5f, 3.45f});
    StepSeconds(0.5);
    unit->gate->SetState(true);
    StepSeconds(0.5);
    Time::SetTimeScale(0);
    StepFrames(10);
    const Vector3 speed = unit->gate->movingMotion()->CurrentSpeed;
    EXPECT_EQ(speed, Vector3());
    EXPECT_TRUE(std::isfinite(At(cat).x) && std::isfinite(At(unit->gate.Get()).x));
    Time::SetTimeScale(1);
    StepSeconds(1);
    EXPECT_NEAR(At(cat).x - At(unit->gate.Get()).x, 0, 0.05f) << "still riding";
}

struct SideCase {
    Vector3 direction;
    Vector3 body;
    bool sameSide;
};

TEST_F(PositionGateTest, SameSideTestTable) {
    PosGateUnit* unit = MakeGate(GridRect({0, 0}, {1, 3}), {0, 4, 0});
    PositionGate* gate = unit->gate.Get();
    gate->thisVec = At(gate); // (1, 2): a 2 x 4 gate
    phys2d::Physics2D::SyncTransforms();
    const std::vector<SideCase> cases{
        {{0, 1, 0}, {1, 2, 0}, true},        // equal centres
        {{0, 1, 0}, {2.5f, 3, 0}, false},    // beside, right
        {{0, 1, 0}, {-0.45f, 3, 0}, false},  // beside, left
        {{0, 1, 0}, {2.3f, 4.3f, 0}, true},  // overlapping the right edge by more than 0.1
        {{0, 1, 0}, {1, 0, 0}, false},       // behind the motion
        {{1, 0, 0}, {1.5f, 4.5f, 0}, false}, // standing on top of a sideways gate
        {{1, 0, 0}, {2.5f, 2, 0}, true},     // in its way
    };
    for (const SideCase& row : cases) {
        SCOPED_TRACE(row.body.x);
        PlayerZuri* cat = MakeRider({row.body.x, row.body.y});
        phys2d::Physics2D::SyncTransforms();
        EXPECT_EQ(gate->CheckPushObjectInSameSide(*cat->GetComponent<phys2d::Collider2D>(), row.direction),
                  row.sameSide);
        DestroyImmediate(cat->gameObject());
    }
}

struct CrushCase {
    Direction direction;
    bool grounded, above, left, right, flipped;
    bool crush;
    Vector3 pushDirection;
    Vector3 side;
};

TEST_F(PositionGateTest, CrushAndSidePushTable) {
    PosGateUnit* unit = MakeGate(GridRect({0, 0}, {1, 3}), {0, 4, 0});
    PositionGate* gate = unit->gate.Get();
    gate->thisVec = {1, 2, 0};
    PlayerZuri* cat = MakeRider({30, 30});
    auto* controller = cat->GetComponent<ZuriBodyController>();
    const std::vector<CrushCase> cases{
        {Direction::DOWN, true, false, false, false, false, true, {0, -1, 0}, {0.4f, 0, 0}},
        {Direction::DOWN, true, false, false, false, true, false, {0, -1, 0}, {0.4f, 0, 0}},
        {Direction::DOWN, false, true, false, false, true, true, {0, -1, 0}, {0.4f, 0, 0}},
        {Direction::UP, false, true, false, false, false, true, {0, 1, 0}, {0.4f, 0, 0}},
        {Direction::UP, true, false, false, false, true, true, {0, 1, 0}, {0.4f, 0, 0}},
        {Direction::RIGHT, false, false, false, true, false, true, {1, 0, 0}, {0, 0.4f, 0}},
        {Direction::LEFT, false, false, true, false, false, true, {-1, 0, 0}, {0, 0.4f, 0}},
        // The side it would slide to is walled: no slide.
        {Direction::DOWN, true, false, false, true, false, true, {0, -1, 0}, {0, 0, 0}},
    };
    for (const CrushCase& row : cases) {
        SCOPED_TRACE(static_cast<int>(row.direction) * 100 + row.flipped);
        controller->State.IsCollidingBelow = row.grounded;
        controller->State.IsCollidingAbove = row.above;
        controller->State.IsCollidingLeft = row.left;
        controller->State.IsCollidingRight = row.right;
        const Vector3 newPos{1.5f, 2.5f, 0};
        EXPECT_EQ(PositionGate::IsAboutToCrush(row.direction, newPos, *controller, row.flipped,
                                               gate->mainCollider.Get()),
                  row.crush);
        const Vector3 side = gate->GetSidePushAmount(row.pushDirection, newPos, *controller, row.flipped);
        EXPECT_NEAR(side.x, std::fabs(row.side.x) * (row.pushDirection.y != 0 ? 1.0f : 0.0f), 1e-4f);
        EXPECT_NEAR(std::fabs(side.y), row.side.y, 1e-4f);
    }
}

TEST_F(PositionGateTest, EaseTypeTable) {
    PositionGate* gate = MakeGate(GridRect({0, 0}, {0, 3}), {0, 4, 0})->gate.Get();
    const std::vector<std::pair<int, Easing>> cases{{0, EaseType::Out(Ease::Bounce)},
                                                    {1, EaseType::Out(Ease::Cubic)},
                                                    {2, EaseType::Out(Ease::Sine)},
                                                    {3, Easing::Linear},
                                                    {4, EaseType::InOut(Ease::Cubic)}};
    for (const auto& [index, easing] : cases) {
        gate->SetEaseType(index);
        EXPECT_EQ(gate->easeType, easing) << index;
    }
    gate->SetEaseType(7);
    gate->SetEaseType(-1);
    EXPECT_EQ(gate->easeType, EaseType::InOut(Ease::Cubic));
}

} // namespace
