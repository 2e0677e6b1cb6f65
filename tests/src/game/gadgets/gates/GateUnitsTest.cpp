// The gate units as the editor and the level files drive them: the stored offset (missing, extra and
// swapped by "preview"), the moving platform's time texts, the rail's length, the gate look's sizes
// and the toggles past their menus.

#include "game/gadgets/gates/MovingPlatformUnit.h"
#include "game/gadgets/gates/PosGateUnit.h"
#include "game/gadgets/gates/PositionRack.h"
#include "game/gadgets/gates/ResizeableGateVisual.h"
#include "game/gadgets/gates/SealedGateUnit.h"

#include "Vesk.LD.Runtime/model/UnitSettings.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "game/gadgets/GadgetTemplates.h"
#include "support/LevelPlay.h"

using namespace engine;

namespace {

// Places gates, a moving platform, a rail and a gate look in a test level, then drives them
// through toggles, menu texts and loaded records as an editor or a level file would. Placement
// goes through PlaceAs, which hands back the concrete unit type so a test can reach its gate,
// menus and visual. The unit tests change a setting on the unit and read the result from the gate
// or the unit data, while the rail and the look are built alone under a bare holder object.
class GateUnitsTest : public engine::testing::LevelPlayTest {
protected:
    void SetUp() override {
        LevelPlayTest::SetUp();
        UnitSettings::InitSingleton();
    }
    template <class U>
    U* PlaceAs(UnitType type, GridRect rect) {
        // A unit of another type casts to null. The mismatch is recorded with EXPECT because
        // gtest's ASSERT macros need a function returning void, so null still goes back to the
        // caller.
        auto* unit = dynamic_cast<U*>(Place(type, rect));
        EXPECT_NE(unit, nullptr);
        return unit;
    }
};

TEST_F(GateUnitsTest, TheStoredPointIsTheOffsetAndPreviewSwapsTheEndsTwiceBack) {
    auto* unit = PlaceAs<PosGateUnit>(UnitType::PosGate, GridRect({10, 10}, {10, 13}));
    // Fatal on purpose, since the next lines dereference the list.
    ASSERT_TRUE(unit->unitData.vector3s);
    EXPECT_EQ(unit->unitData.vector3s->size(), 1u);
    EXPECT_EQ(unit->unitData.vector3s->front(), (Vector3{0, 4, 0}));
    unit->gate->toggleOffset = {3, 0, 0};
    // The offset was written straight to the gate, so it is saved to the unit's stored point
    // before preview starts moving things.
    unit->SaveGateOffsetToUnitData();
    const GridRect home = unit->gridRect();
    unit->ToggleState(GateOffsetUnit::TOGGLE_PREVIEW, 1);
    EXPECT_EQ(unit->gridRect().start, home.start + Vector2Int(3, 0));
    // The gate now stands at the far end, so the stored point leads back: from x 13 to x 10 is -3.
    EXPECT_EQ(unit->unitData.vector3s->front(), (Vector3{-3, 0, 0}));
    unit->ToggleState(GateOffsetUnit::TOGGLE_PREVIEW, 0);
    EXPECT_EQ(unit->gridRect().start, home.start);
    EXPECT_EQ(unit->gate->toggleOffset, (Vector3{3, 0, 0}));
}

TEST_F(GateUnitsTest, ARecordWithoutItsPointKeepsTheTemplatesOffsetAndExtraPointsStay) {
    auto* unit = PlaceAs<PosGateUnit>(UnitType::PosGate, GridRect({10, 10}, {10, 13}));
    UnitData record = unit->GetUnitData();
    // Clears the pointer in the local record only; the unit sees the change when the record is
    // set.
    record.vector3s = nullptr;
    unit->SetUnitData(record);
    EXPECT_EQ(unit->gate->toggleOffset, (Vector3{0, 4, 0}));
    record.vector3s = std::make_shared<std::vector<Vector3>>(std::vector<Vector3>{{0, -2, 0}, {9, 9, 9}});
    unit->SetUnitData(record);
    EXPECT_EQ(unit->gate->toggleOffset, (Vector3{0, -2, 0}));
    // Only the first point is read as the offset, yet {9, 9, 9} must survive saving.
    EXPECT_EQ(unit->CreateUnitDataForSaving().vector3s->size(), 2u);
}

TEST_F(GateUnitsTest, MovingPlatformTexts) {
    auto* unit = PlaceAs<MovingPlatformUnit>(UnitType::MovingPlatform, GridRect({0, 0}, {2, 0}));
    EXPECT_EQ(unit->GetProperty(MovingPlatformUnit::INPUT_MOVE_TIME), "1");
    EXPECT_EQ(unit->GetProperty(MovingPlatformUnit::INPUT_PAUSE_TIME), "1");
    EXPECT_EQ(unit->GetProperty(MovingPlatformUnit::INPUT_DELAY_TIME), "0");
    PositionGate* gate = unit->gate.Get();
    // The menu takes only values above 0.
    for (const char* text : {"0", "-2", "abc", "inf", "nan", "1.5x"}) {
        // Being positive is not enough: "inf" is above 0 and "1.5x" begins with a valid number,
        // yet both are refused and the times stay at 1.
        unit->SetProperty(MovingPlatformUnit::INPUT_MOVE_TIME, text);
        unit->SetProperty(MovingPlatformUnit::INPUT_PAUSE_TIME, text);
        EXPECT_EQ(gate->time, 1) << text;
        EXPECT_EQ(gate->pauseTime, 1) << text;
    }
    unit->SetProperty(MovingPlatformUnit::INPUT_MOVE_TIME, "2.5");
    EXPECT_EQ(gate->time, 2.5f);
    EXPECT_EQ(unit->GetStringData(MovingPlatformUnit::INPUT_MOVE_TIME), "2.5");
    // A file's "pause time" of 0 applies, its "delay time" of 0 keeps the gate's, a bad text changes nothing.
    UnitData record = unit->GetUnitData();
    record.stringDict = std::make_shared<UnitStringDict>();
    // The unreadable text must leave the 2.5 set through the menu above, not fall back to the
    // starting 1.
    record.stringDict->insert_or_assign(MovingPlatformUnit::INPUT_MOVE_TIME, "oops");
    record.stringDict->insert_or_assign(MovingPlatformUnit::INPUT_PAUSE_TIME, "0");
    record.stringDict->insert_or_assign(MovingPlatformUnit::INPUT_DELAY_TIME, "0");
    unit->SetUnitData(record);
    EXPECT_EQ(gate->time, 2.5f);
    EXPECT_EQ(gate->pauseTime, 0);
    EXPECT_EQ(gate->delayTime, 0);
}

TEST_F(GateUnitsTest, AutoSwapsTheMenuAndTellsTheEditor) {
    auto* unit = PlaceAs<MovingPlatformUnit>(UnitType::MovingPlatform, GridRect({0, 0}, {2, 0}));
    EXPECT_EQ(unit->menuData, unit->staticMenuData);
    unit->ToggleState(MovingPlatformUnit::TOGGLE_AUTO, 1);
    EXPECT_TRUE(unit->gate->isAuto);
    EXPECT_EQ(unit->menuData, unit->autoMenuData);
    // Exactly one refresh is expected for the one toggle, so the open menu follows the swap.
    EXPECT_EQ(EventCount("LDEvent.RefreshUnitEditMenu"), 1);
}

TEST_F(GateUnitsTest, RackLengthsAlongThePath) {
    struct Case {
        Vector3 offset;
        Vector2 size;
        float length;
    };
    auto* rack = PositionRack::Build(*GameObject::Create("Holder")->transform());
    // The length is the path plus the stretch of the box that lies along it. Straight up gives 4 +
    // 2 = 6 and sideways 4 + 1 = 5. For {3, 4} the path is 5 and its direction {0.6, 0.8}; a line
    // that steep crosses a 2 by 2 box over 2 / 0.8 = 2.5, giving 7.5. With no path the size is not
    // added either, so the length is 0.
    for (const Case& row : {Case{{0, 4, 0}, {1, 2}, 6}, Case{{4, 0, 0}, {1, 2}, 5},
                            Case{{3, 4, 0}, {2, 2}, 7.5f}, Case{{0, 0, 0}, {2, 2}, 0}}) {
        rack->SetByPositons({1, 1, 0}, Vector3{1, 1, 0} + row.offset, row.size);
        EXPECT_NEAR(rack->length, row.length, 1e-4f) << row.offset.x << "," << row.offset.y;
    }
    rack->SetByPositons({0, 0, 0}, {0, 4, 0}, {1, 2});
    // The rail is centred between the two ends, and z is compared with itself because only x and y
    // matter here.
    EXPECT_EQ(rack->transform()->position(), (Vector3{0, 2, rack->transform()->position().z}));
    // The top piece sits at the path's end, half of 4 from the centre, not at half the rail's
    // length of 6.
    EXPECT_NEAR(rack->topTF->localPosition().y, 2, 1e-5f);
}

TEST_F(GateUnitsTest, GateLookSizesOneAndTwoSided) {
    auto* visual = ResizeableGateVisual::Build(*GameObject::Create("Holder")->transform(), 0);
    visual->SetVisualSize({1, 5}, true);
    EXPECT_EQ(visual->bodyTF->localScale(), (Vector3{1, 5, 1}));
    EXPECT_EQ(visual->mainCollider->size(), (Vector2{1, 5}));
    EXPECT_TRUE(visual->header2TF->gameObject()->activeSelf());
    // One-sided with an odd height: half the height plus one for the body, half rounded down for
    // the collider, above the pivot cell.
    visual->SetVisualSize({1, 5}, false);
    // 5 / 2 + 1 = 3.5. Centred at 1.25, the body runs from -0.5, the bottom of the pivot cell, up
    // to 3.
    EXPECT_EQ(visual->bodyTF->localScale(), (Vector3{1, 3.5f, 1}));
    EXPECT_EQ(visual->bodyTF->localPosition(), (Vector3{0, 1.25f, 0}));
    // The collider runs from 0.5 to 2.5: it starts where the pivot cell ends and stops half a unit
    // below the body's top.
    EXPECT_EQ(visual->mainCollider->size(), (Vector2{1, 2}));
    EXPECT_EQ(visual->mainCollider->offset(), (Vector2{0, 1.5f}));
    EXPECT_FALSE(visual->header2TF->gameObject()->activeSelf());
}

TEST_F(GateUnitsTest, TogglesPastTheirMenusAreIgnoredWithAWarning) {
    auto* unit = PlaceAs<PosGateUnit>(UnitType::PosGate, GridRect({0, 0}, {0, 3}));
    unit->ToggleState(GateOffsetUnit::TOGGLE_EASE, 2);
    // Taken after a valid choice, so the check below tells a kept value from a reset one.
    const auto ease = unit->gate->easeType;
    unit->SetToggleStateData(GateOffsetUnit::TOGGLE_EASE, 9);
    unit->SetToggleStateData(PosGateUnit::TOGGLE_DIRECTION, 4);
    EXPECT_EQ(unit->gate->easeType, ease);
    // One warning for each bad index; the valid toggle to 2 adds none.
    EXPECT_EQ(CountLogs("does not have"), 2);
    // A turned gate sizes its look with width and height exchanged.
    unit->ToggleState(PosGateUnit::TOGGLE_DIRECTION, 1);
    unit->UpdateVisual();
    // A rect 1 wide and 4 high would give a collider of {4, 1}.
    const Vector2 size = unit->gateVisual->mainCollider->size();
    EXPECT_EQ(size, (Vector2(static_cast<float>(unit->gridRect().height()),
                             static_cast<float>(unit->gridRect().width()))));
}

} // namespace
