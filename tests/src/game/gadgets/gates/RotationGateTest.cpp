// Rotation gates: a bar that turns at once and sweeps the characters in its way along, on levels
// built through the model with the shipped characters; the unit's toggles and its odd longer side.

#include "game/gadgets/gates/RotGateUnit.h"
#include "game/gadgets/gates/RotationGateDiscreteTrail.h"
#include "game/gadgets/gates/RotationRack.h"

#include "Vesk.LD.Runtime/model/UnitSettings.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/platformer/CharacterStates.h"
#include "engine/render/Disc.h"
#include "engine/render/Rectangle.h"
#include "engine/render/Renderer.h"
#include "game/characters/PlayerToast.h"
#include "game/characters/PlayerToastState.h"
#include "game/characters/PlayerZuri.h"
#include "game/gadgets/gates/GravityZoneUnit.h"
#include "support/LevelPlay.h"

#include <cmath>

using namespace engine;

namespace {

// Builds levels around a rotation gate, switches it, and checks where its collider, visuals,
// trail, child units and nearby characters end up. The switch turns the collider and moves the
// swept characters inside the SetState call itself, so many checks follow it with no frame
// stepped; the tag window, the trail's hiding and the flight after a push need stepped time.
// Positions are measured from the pivot that lastSweep() reports. Bridge() returns a unit already
// in play, and a test that needs another setup resets it or places its own.
class RotationGateTest : public engine::testing::LevelPlayTest {
protected:
    void SetUp() override {
        LevelPlayTest::SetUp();
        UnitSettings::InitSingleton();
    }
    // A floor with its top at y = 0 and a two-sided bridge five cells long on row 4, its pivot at
    // (2.5, 4.5), turning a quarter clockwise.
    RotGateUnit* Bridge() {
        PlaceWall(GridRect({-10, -2}, {20, -1}));
        auto* unit = dynamic_cast<RotGateUnit*>(Place(UnitType::RotGate, GridRect({0, 4}, {4, 4})));
        unit->EnterPlayState();
        return unit;
    }
    // World bounds are axis-aligned, so a quarter turn shows as width and height changing places,
    // 5 x 1 to 1 x 5.
    static Vector2 BarSize(const RotationGate& gate) {
        const Bounds b = gate.boxCollider->bounds();
        return {b.size().x, b.size().y};
    }
};

TEST_F(RotationGateTest, TheBridgeTurnsAQuarterAndBackWithItsSounds) {
    RotGateUnit* unit = Bridge();
    RotationGate* gate = unit->gate.Get();
    EXPECT_NEAR(BarSize(*gate).x, 5, 1e-4f);
    EXPECT_NEAR(BarSize(*gate).y, 1, 1e-4f);
    gate->SetState(true);
    EXPECT_TRUE(gate->isOn);
    EXPECT_NEAR(BarSize(*gate).x, 1, 1e-4f) << "the collider stands at once";
    EXPECT_NEAR(BarSize(*gate).y, 5, 1e-4f);
    // A clockwise quarter is -90 degrees, which the Euler angle reports as 270.
    EXPECT_NEAR(gate->visualTF->localEulerAngles().z, 270, 1e-3f) << "the look turns clockwise";
    EXPECT_EQ(SoundPosts("Play_sfx_bridge_open"), 1);
    EXPECT_TRUE(gate->rack->State());
    EXPECT_EQ(gate->colliderTF->gameObject()->tag, "Rotatable");
    // Eight frames of 1/64 s, just past the end of the tag window.
    StepSeconds(0.125);
    EXPECT_EQ(gate->colliderTF->gameObject()->tag, "Untagged") << "the tag window lasts 0.1 s";

    // Switching an on gate on again turns nothing and sounds nothing.
    gate->Activate();
    EXPECT_NEAR(BarSize(*gate).y, 5, 1e-4f);
    EXPECT_EQ(SoundPosts("Play_sfx_bridge_open"), 1);

    gate->SetState(false);
    EXPECT_NEAR(BarSize(*gate).x, 5, 1e-4f);
    EXPECT_EQ(SoundPosts("Play_sfx_bridge_close"), 1);
    EXPECT_FALSE(gate->rack->State());
}

TEST_F(RotationGateTest, AResetWhileTurnedPutsEverythingBackAndTheLampLightsAgain) {
    RotGateUnit* unit = Bridge();
    RotationGate* gate = unit->gate.Get();
    RotationRack* rack = gate->rack.Get();
    // Both materials must exist, or the comparisons below could pass by matching null with null.
    ASSERT_TRUE(rack->onMat && rack->offMat);
    gate->SetState(true);
    EXPECT_EQ(rack->lightRenderer->sharedMaterial(), rack->onMat);
    unit->ResetState();
    EXPECT_FALSE(gate->isOn);
    EXPECT_FALSE(gate->State());
    for (Transform* turned : {gate->colliderTF.Get(), gate->visualTF.Get(), gate->visualSmearTF.Get()})
        EXPECT_NEAR(turned->localEulerAngles().z, gate->startEuler.z, 1e-3f);
    EXPECT_NEAR(BarSize(*gate).x, 5, 1e-4f);
    EXPECT_EQ(rack->lightRenderer->sharedMaterial(), rack->offMat);
    // A second round through play entry shows that the reset has not cost the lamp its on
    // material.
    unit->EnterPlayState();
    gate->SetState(true);
    EXPECT_EQ(rack->lightRenderer->sharedMaterial(), rack->onMat);
}

TEST_F(RotationGateTest, TheSweepTrailFollowsTheTurnAndHides) {
    RotGateUnit* unit = Bridge();
    RotationGate* gate = unit->gate.Get();
    RotationGateDiscreteTrail* trail = gate->discreteTrail.Get();
    ASSERT_EQ(trail->rectList.size(), 4u);
    gate->SetState(true);
    // Half of the five-cell bar, since a two-sided gate turns about its middle.
    EXPECT_NEAR(trail->radius, 2.5f, 1e-5f);
    EXPECT_TRUE(trail->isTwoSide);
    // Rectangles lie along their x axis, the bar along the unit's y: the trail's angles run a
    // quarter clockwise from the bar's old direction (90) to its new one (0).
    EXPECT_NEAR(trail->startAngle.z, 90, 1e-3f);
    EXPECT_NEAR(trail->endAngle.z, 0, 1e-3f);
    for (size_t i = 0; i < trail->rectList.size(); ++i) {
        RotationGateDiscreteTrailSingle* single = trail->rectList[i].Get();
        EXPECT_TRUE(single->gameObject()->activeInHierarchy());
        // Each rectangle spans the whole bar, twice the radius, because both sides sweep.
        EXPECT_NEAR(single->rect->width, 5, 1e-5f);
        // With four rectangles the blend runs 0, 0.25, 0.5, 0.75, so the last one stops short of
        // colorB.
        const Color expected = Color::Lerp(trail->colorA, trail->colorB, float(i) / 4);
        EXPECT_NEAR(single->rect->color.a, expected.a, 1e-5f);
    }
    StepSeconds(1.25);
    for (const auto& single : trail->rectList)
        EXPECT_FALSE(single->gameObject()->activeInHierarchy()) << "hidden on arrival";
}

TEST_F(RotationGateTest, TheAlternativeLooksPlayAndAResetClearsThem) {
    RotGateUnit* unit = Bridge();
    RotationGate* gate = unit->gate.Get();
    // These looks are called directly here, without switching the gate, so the collider plays no
    // part in the test.
    gate->VisualTrailTween(1);
    EXPECT_TRUE(gate->trailA->disc1->gameObject()->activeSelf());
    EXPECT_TRUE(gate->trailB->disc2->gameObject()->activeSelf()) << "two-sided: both trails";
    EXPECT_NEAR(gate->trailA->disc1->radius, 2.5f, 1e-5f);
    gate->VisualSmearRotateTween(0.25f);
    StepSeconds(1);
    EXPECT_NEAR(gate->visualSmearTF->localEulerAngles().z, 270, 1e-2f) << "the smear ends a quarter on";
    EXPECT_FALSE(gate->trailB->disc2->gameObject()->activeSelf()) << "the arcs close and hide";
    // The arcs are started again and reset with no frame between, so the reset has to hide them
    // while they are still showing.
    gate->VisualTrailTween(1);
    unit->ResetState();
    EXPECT_FALSE(gate->trailA->disc1->gameObject()->activeSelf());
    EXPECT_NEAR(gate->visualSmearTF->localEulerAngles().z, gate->startEuler.z, 1e-3f);
}

TEST_F(RotationGateTest, TheCatOnTheRisingEndGoesOneUnitAheadOfTheBarWithForce20) {
    const auto trace = RunTwice([&] {
        RotGateUnit* unit = Bridge();
        RotationGate* gate = unit->gate.Get();
        // The bar's top is at y = 5 and its pivot at x = 2.5. Turning clockwise lifts the left
        // half, so a cat at x = 0.9 stands in the quarter that the bar sweeps.
        PlayerZuri* cat = SpawnCat({0.9f, 5.45f, 0});
        TraceCat(cat);
        StepSeconds(0.25);
        ASSERT_TRUE(cat->zuriController()->State.IsGrounded()) << "standing on the bridge's left end";
        const Vector3 before = cat->transform()->position();
        gate->SetState(true);
        const RotationGate::Sweep& s = gate->lastSweep();
        const Vector3 at = cat->transform()->position();
        // The pivot is at x = 2.5, so the cat lands at about 3.5. The bar is one cell thick and
        // reaches only to x = 3.
        EXPECT_NEAR(at.x, s.spinOrigin.x + 1, 1e-3f) << "one unit ahead of the standing bar";
        EXPECT_GT(at.y, s.spinOrigin.y);
        EXPECT_LT(at.y, s.spinOrigin.y + s.overlapRadius);
        EXPECT_NEAR(cat->zuriController()->Speed().x, 20, 1e-3f) << "pushed along the sweep";
        EXPECT_NEAR(cat->zuriController()->Speed().y, 0, 1e-3f);
        EXPECT_EQ(EventCount("GameEvent.PlaySpriteTrailByCharacter"), 1);
        // It jumps from about x = 0.9 to 3.5 within the switch, not over later frames.
        EXPECT_GT(Vector3::Distance(before, at), 1);
        StepSeconds(1);
        EXPECT_GT(cat->transform()->position().x, at.x) << "thrown away from the bar";
        EXPECT_EQ(EventCount("GameEvent.KillPlayer"), 0);
    });
    // Two runs with nothing recorded would agree without proving anything.
    EXPECT_FALSE(trace.empty());
}

TEST_F(RotationGateTest, TheCatOnTheFallingEndIsNotSwept) {
    RotGateUnit* unit = Bridge();
    // Right of the pivot the clockwise bar drops away from under the cat, so nothing pushes it.
    PlayerZuri* cat = SpawnCat({4.1f, 5.45f, 0});
    StepSeconds(0.25);
    const Vector3 before = cat->transform()->position();
    unit->gate->SetState(true);
    // Read before any frame is stepped, so that the cat's own fall after losing its footing does
    // not count as movement.
    EXPECT_NEAR(Vector3::Distance(cat->transform()->position(), before), 0, 1e-4f);
    EXPECT_EQ(EventCount("GameEvent.PlaySpriteTrailByCharacter"), 0);
}

TEST_F(RotationGateTest, AToastInTheSectorIsLaunchedWithForce100OneAndAHalfWidthsAhead) {
    RotGateUnit* unit = Bridge();
    RotationGate* gate = unit->gate.Get();
    PlayerToast* toast = SpawnToast({1.0f, 5.3f, 0});
    StepSeconds(0.25);
    gate->SetState(true);
    const RotationGate::Sweep& s = gate->lastSweep();
    ZuriBodyController* controller = toast->zuriController();
    // The toast is placed further out than the cat: the cat's one unit plus one and a half of its
    // own body widths.
    EXPECT_NEAR(toast->transform()->position().x, s.spinOrigin.x + 1 + controller->Width() * 1.5f, 1e-3f);
    EXPECT_NEAR(controller->Speed().magnitude(), 100, 1e-2f) << "launched along the sweep";
    EXPECT_GT(controller->Speed().x, 0);
    EXPECT_EQ(SoundPosts("Play_sfx_bridge_open"), 1);
}

TEST_F(RotationGateTest, AToastStuckOnButterTurnsWithTheBarPressedOntoItWithForce15) {
    RotGateUnit* unit = Bridge();
    RotationGate* gate = unit->gate.Get();
    PlayerToast* toast = SpawnToast({1.0f, 5.3f, 0});
    StepSeconds(0.25);
    // The flag is set by hand after the toast has settled, and no frame runs before the switch
    // that reads it.
    toast->ToastState()->StayOnButter = true;
    gate->SetState(true);
    const RotationGate::Sweep& s = gate->lastSweep();
    ZuriBodyController* controller = toast->zuriController();
    // One width ahead rather than the one and a half of a free toast, which keeps it closer to the
    // bar it is pressed onto.
    EXPECT_NEAR(toast->transform()->position().x, s.spinOrigin.x + 1 + controller->Width(), 1e-3f);
    EXPECT_NEAR(controller->Speed().x, -15, 1e-3f) << "pressed back against the sweep";
    EXPECT_NEAR(controller->Speed().y, 0, 1e-3f);
    EXPECT_EQ(toast->MovementState.CurrentState, engine::platformer::MovementStates::Idle);
}

TEST_F(RotationGateTest, InsideAGravityZoneTheSweptCatIsPushedTheOtherWay) {
    RotGateUnit* unit = Bridge();
    auto* zone = dynamic_cast<GravityZoneUnit*>(Place(UnitType::GravityZone, GridRect({-4, 3}, {8, 10})));
    // Zones are off by default, so this one is set to start on before it enters play.
    zone->ToggleState(GravityZoneUnit::DEFAULT_STATE, 1);
    zone->EnterPlayState();
    // The zone's cells cover y 3 to 11 and the bar's underside is at y = 4, so in the half second
    // the cat falls up against the bar from below.
    PlayerZuri* cat = SpawnCat({0.9f, 3.55f, 0});
    StepSeconds(0.5);
    unit->gate->SetState(false);
    // Under flipped gravity the cat hangs below the bar's left end, which a counter-turn sweeps.
    unit->gate->amount = -unit->gate->amount;
    unit->gate->SetState(true);
    ASSERT_EQ(EventCount("GameEvent.PlaySpriteTrailByCharacter"), 1);
    // The left end swings down and to the right, towards +x, yet the cat's speed comes out
    // negative.
    EXPECT_LT(cat->zuriController()->Speed().x, 0) << "the sign turns in a gravity zone";
}

TEST_F(RotationGateTest, ACatSweptIntoASlotItCannotLeaveDiesAndOneAgainstAWallIsFreed) {
    struct Case {
        const char* name;
        GridRect wall;
        bool dies;
    } cases[] = {
        // The cat lands one unit right of the standing bar at about x = 3.5: a wall across that
        // point pushes it out; a block against the bar pushes it into the bar and back.
        {"wall", GridRect({3, 5}, {3, 6}), false},
        {"block against the bar", GridRect({3, 5}, {8, 9}), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rebuilds the level for each case, so that walls, characters and event counts do not
        // carry over. The test framework's own SetUp before the loop and TearDown after it keep
        // the pairs balanced.
        TearDown();
        SetUp();
        RotGateUnit* unit = Bridge();
        // The standing bar fills x 2 to 3, so both walls touch its right face and both cover the
        // landing point. The first is one cell thick, x 3 to 4, and leaves room to get out; the
        // second runs from x 3 to 9 and y 5 to 10.
        PlaceWall(c.wall);
        PlayerZuri* cat = SpawnCat({0.9f, 5.45f, 0});
        StepSeconds(0.25);
        unit->gate->SetState(true);
        EXPECT_EQ(cat->ConditionState.CurrentState == engine::platformer::CharacterConditions::Dead, c.dies)
            << "decided in the switch";
        // The death state is already set when SetState returns; the events are counted one frame
        // later.
        StepFrames(1);
        EXPECT_EQ(EventCount("GameEvent.KillPlayer"), c.dies ? 1 : 0);
        EXPECT_EQ(EventCount("GameEvent.PlaySpriteTrailByCharacter"), 1) << "also after a kill";
    }
}

TEST_F(RotationGateTest, ACatOutsideTheSectorThatTheNewBarOverlapsGoesToItsFace) {
    RotGateUnit* unit = Bridge();
    // A ledge ending at x = 2, under where the bar's lower half will stand (x 2..3).
    PlaceWall(GridRect({-3, 1}, {1, 1}));
    PlayerZuri* cat = SpawnCat({1.75f, 2.45f, 0});
    StepSeconds(0.25);
    ZuriBodyController* controller = cat->zuriController();
    // Without a real overlap of more than 0.05 the new bar would not touch the cat, and the
    // position check below would prove little.
    ASSERT_GT(controller->transform()->position().x + controller->Width() * 0.5f, 2.05f)
        << "the cat reaches over the ledge's end";
    unit->gate->SetState(true);
    EXPECT_EQ(EventCount("GameEvent.PlaySpriteTrailByCharacter"), 0) << "not in the swept sector";
    // The bar's left face is at x = 2, so a body resting against it has its centre half a width to
    // the left.
    EXPECT_NEAR(cat->transform()->position().x, 2 - controller->Width() * 0.5f, 1e-3f)
        << "against the bar's face";
    StepSeconds(0.25);
    EXPECT_EQ(EventCount("GameEvent.KillPlayer"), 0);
}

TEST_F(RotationGateTest, ChildUnitsTurnWithTheBarInPlayAndComeBackOnReset) {
    RotGateUnit* unit = Bridge();
    // Bridge() has already entered play, so the unit is reset first; the child is then attached at
    // rest and picked up by the next EnterPlayState.
    unit->ResetState();
    // A platform on the bridge's right end, one cell above the pivot row.
    Unit* child = Place(UnitType::Platform, GridRect({4, 5}, {4, 5}));
    child->childable = true;
    child->SetParent(unit);
    const Vector3 rest = child->transform()->position();
    unit->EnterPlayState();
    // In play the children hang under a separate transform that turns with the bar; the reset
    // hands them back to the unit's own transform.
    EXPECT_EQ(child->transform()->parent(), unit->rotateParent.Get());
    unit->gate->SetState(true);
    const Vector3 turned = child->transform()->position();
    // The pivot is (2.5, 4.5) and the child's centre (4.5, 5.5), which gives the offset (2, 1).
    const Vector3 pivot = unit->gate->lastSweep().spinOrigin;
    // (2, 1) from the pivot turns a quarter clockwise to (1, -2).
    EXPECT_NEAR(turned.x - pivot.x, rest.y - pivot.y, 1e-3f);
    EXPECT_NEAR(turned.y - pivot.y, -(rest.x - pivot.x), 1e-3f);
    unit->ResetState();
    EXPECT_EQ(child->transform()->parent(), unit->transform());
    EXPECT_NEAR(Vector3::Distance(child->transform()->position(), rest), 0, 1e-3f);
}

TEST_F(RotationGateTest, TheLongerSideIsKeptOdd) {
    const struct {
        GridRect in;
        Vector2Int size;
    } cases[] = {
        {GridRect({0, 0}, {0, 3}), {1, 5}}, // 4 long becomes 5
        {GridRect({0, 0}, {0, 4}), {1, 5}}, // 5 stays 5
        {GridRect({0, 0}, {5, 0}), {7, 1}}, // along x
        {GridRect({0, 0}, {1, 1}), {2, 3}}, // equal: the height grows
        {GridRect({0, 3}, {0, 0}), {1, 5}}, // drawn downward: grows away from its start
    };
    for (const auto& c : cases) {
        auto* unit = dynamic_cast<RotGateUnit*>(Place(UnitType::RotGate, GridRect(20, 20)));
        unit->SetAndUpdate_GridRect(c.in);
        EXPECT_EQ(unit->gridRect().size(), c.size) << c.in.start.x << "," << c.in.start.y;
        // The start cell stays fixed and the extra cell is added at the other end: a rectangle
        // from (0, 3) down to (0, 0) becomes (0, 3) to (0, -1).
        EXPECT_EQ(unit->gridRect().start, c.in.start);
    }
}

TEST_F(RotationGateTest, TheTogglesSetTurnSidesAndRack) {
    auto* unit = dynamic_cast<RotGateUnit*>(Place(UnitType::RotGate, GridRect({0, 0}, {0, 4})));
    RotationGate* gate = unit->gate.Get();
    RotationRack* rack = gate->rack.Get();
    unit->ToggleState(RotGateUnit::TOGGLE_CLOCKWISE, 1);
    // Clockwise is a negative amount, in line with the look's turn to 270 degrees; the rack is
    // mirrored along x to match.
    EXPECT_LT(gate->amount, 0);
    EXPECT_NEAR(rack->transform()->localScale().x, -1, 1e-6f);
    unit->ToggleState(RotGateUnit::TOGGLE_CLOCKWISE, 0);
    EXPECT_GT(gate->amount, 0);
    unit->ToggleState(RotGateUnit::TOGGLE_SIDES, 1);
    EXPECT_FALSE(gate->checkTwoSide);
    EXPECT_FALSE(rack->rangeBar3->gameObject()->activeSelf());
    // The bar is five cells long, and half of 5 rounded down is 2.
    EXPECT_NEAR(gate->boxCollider->size().y, 2, 1e-6f) << "one-sided: half the height, rounded down";
    unit->ToggleState(RotGateUnit::TOGGLE_RACK, 1);
    EXPECT_TRUE(rack->gameObject()->activeSelf());
    unit->ToggleState(RotGateUnit::TOGGLE_RACK, 0);
    EXPECT_FALSE(rack->gameObject()->activeSelf());
    unit->ToggleState(RotGateUnit::TOGGLE_DIRECTION, 1);
    // The toggle changes the unit's cells, 1 x 5 to 5 x 1, and not only the way it is drawn.
    EXPECT_EQ(unit->gridRect().size(), Vector2Int(5, 1)) << "a quarter turn lies the bar down";
}

TEST_F(RotationGateTest, AOneSidedBarSweepsOnlyItsOwnSide) {
    PlaceWall(GridRect({-10, -2}, {20, -1}));
    // Five cells upright, the same length as the bridge, so the radius below can be compared with
    // the two-sided bar's 2.5.
    auto* unit = dynamic_cast<RotGateUnit*>(Place(UnitType::RotGate, GridRect({0, 4}, {0, 8})));
    // The side is chosen before play begins, which cuts the collider to a length of 2.
    unit->ToggleState(RotGateUnit::TOGGLE_SIDES, 1);
    unit->EnterPlayState();
    RotationGate* gate = unit->gate.Get();
    gate->SetState(true);
    // The pivot sits at the end of the shortened collider, so the radius is its full length of 2,
    // where a two-sided bar uses half of its length.
    EXPECT_NEAR(gate->lastSweep().overlapRadius, 2, 1e-5f) << "the whole collider length about one end";
}

} // namespace
