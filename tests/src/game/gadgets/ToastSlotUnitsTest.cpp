// The toast slot and toast button units as the level places them, with the shipped toast and scripted
// keys: the slot's toggles and looks, the buffered press around the jump into it, and the toast
// buttons' toggles.

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/platformer/GravityZone.h"
#include "game/characters/PlayerToast.h"
#include "game/gadgets/GadgetTemplates.h"
#include "game/gadgets/PlayerButton.h"
#include "game/gadgets/ToastSlotButton.h"
#include "game/gadgets/ToastSwitchGadget.h"
#include "game/gadgets/toasters/ToastButtonUnit.h"
#include "game/gadgets/toasters/ToastSlotButtonUnit.h"
#include "src/game/gadgets/GadgetTestSupport.h"
#include "support/LevelPlay.h"
#include "support/PlatformerLevel.h"

#include <string>
#include <vector>

using namespace engine;
using namespace gadget_testing;

namespace {

// Plays the toast slot and the toast buttons through their placed units, using a spawned
// PlayerToast and scripted keys. The fixture registers the gadget templates before anything is
// placed, lays a floor, and remembers the slot unit placed last so that tests can toggle it and
// enter play on it. A toast counts as being in the slot while its transform is a child of the
// slot's, and the launch tests step frames until that changes. Tests that loop over rows destroy
// their toast and unit and step two frames before the next row reuses the same cells.
class ToastSlotUnits : public engine::testing::LevelPlayTest {
protected:
    void SetUp() override {
        LevelPlayTest::SetUp();
        GadgetTemplates::RegisterAll();
        input();
        // Both corners are cells inside the rect, so its top row is -1 and its surface lies at y =
        // 0, where a toast centred on y = 0.5 stands.
        PlaceWall(GridRect({-20, -3}, {40, -1}));
    }
    // Returns the slot component and, as a side effect, points slotUnit at its unit, replacing the
    // one from any earlier call. The cast relies on the unit type asked for here.
    ToastSlotButton* PlaceSlot(GridRect at) {
        auto* unit = static_cast<ToastSlotButtonUnit*>(Place(UnitType::ToastSlotButton, at));
        slotUnit = unit;
        return unit->slot.Get();
    }
    static bool Held(const PlayerToast* toast, const ToastSlotButton* slot) {
        return toast->transform()->IsChildOf(slot->transform());
    }
    // The unit from the latest PlaceSlot, not owned. Once a row has destroyed it, it must not be
    // used until PlaceSlot runs again.
    ToastSlotButtonUnit* slotUnit = nullptr;
};

TEST_F(ToastSlotUnits, TheSlotUnitTurnsWithItsDirectionAndEjectsByItsType) {
    ToastSlotButton* slot = PlaceSlot(GridRect(0, 4));
    ASSERT_TRUE(slot && slot->switchGadget && slot->launchAnchor);
    EXPECT_TRUE(slot->autoEjectUnControlToast) << "type 0 by default";
    // The type is switched to 1 and back to 0, so both directions of the toggle are checked and
    // not just the default.
    slotUnit->ToggleState(ToastSlotButtonUnit::TOGGLE_TYPE, 1);
    EXPECT_FALSE(slot->autoEjectUnControlToast);
    slotUnit->ToggleState(ToastSlotButtonUnit::TOGGLE_TYPE, 0);
    EXPECT_TRUE(slot->autoEjectUnControlToast);

    slotUnit->ToggleState(ToastSlotButtonUnit::TOGGLE_DIRECTION, 1);
    StepFrames(1);
    const Vector3 up = slot->transform()->up();
    EXPECT_NEAR(up.x, 1, 1e-4f) << "turned right, it launches right";
    EXPECT_NEAR(up.y, 0, 1e-4f);

    slotUnit->EnterPlayState();
    EXPECT_TRUE(slot->generalToasterVisual->activeSelf()) << "no targets: the plain launcher";
    EXPECT_FALSE(slot->switchToasterVisual->activeSelf());
    EXPECT_EQ(slot->GetAnchor(), slot->breadAnchor.Get());
    // Play is entered a second time after the target is added, and the other visual and anchor are
    // expected: which pair is used depends on whether the slot has targets.
    slot->AddTarget(GameObject::Create("Target")->AddComponent<TriggerTarget>());
    slotUnit->EnterPlayState();
    EXPECT_FALSE(slot->generalToasterVisual->activeSelf());
    EXPECT_TRUE(slot->switchToasterVisual->activeSelf());
    EXPECT_EQ(slot->GetAnchor(), slot->breadRotAnchor.Get());
}

// The toast stands at (10.5, 0.5) and jumps up and right into the slot two cells over and up, a
// fifth of a second of flight; the buffered press launches it 0.1 s after the entry unless it is the press
// that jumped the toast in (within a frame of the jump).
TEST_F(ToastSlotUnits, ABufferedPressJustBeforeLandingLaunchesAndThePressThatJumpedInDoesNot) {
    struct Row {
        const char* name;
        // A format string filled below with four frames: {0} the jump's press, {1} two frames
        // later, {2} six and {3} seven frames later. A row may leave the later ones out, as unused
        // arguments are ignored.
        const char* keys; // {0}: the jump's press frame
        bool launched;
    };
    const Row rows[] = {
        {"Toast Jump that jumped it in", "{0} key down K\n{1} key up K\n", false},
        {"Toast Jump tapped before landing", "{0} key down O\n{1} key up O\n{2} key down K\n{3} key up K\n",
         true},
        {"Disassemble tapped before landing", "{0} key down O\n{1} key up O\n{2} key down Q\n{3} key up Q\n",
         true},
        {"the directional jump alone", "{0} key down O\n{1} key up O\n", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ToastSlotButton* slot = PlaceSlot(GridRect(12, 2));
        slotUnit->EnterPlayState();
        PlayerToast* toast = SpawnToast({10.5f, 0.5f, 0});
        toast->SetInControl(true);
        StepFrames(40);
        const int64_t press = Time::frameCount() + 2;
        // The pattern comes from the table at run time, so it needs fmt::runtime to get past the
        // compile-time format check.
        ASSERT_TRUE(Script(fmt::format(fmt::runtime(row.keys), press, press + 2, press + 6, press + 7)));
        // Zero means not yet in the slot. The loop stops at the first frame the toast is held,
        // which makes entry the exact frame the launch delay is counted from.
        int64_t entry = 0;
        for (int i = 0; i < 30 && !entry; ++i) {
            StepFrames(1);
            if (Held(toast, slot))
                entry = Time::frameCount();
        }
        ASSERT_NE(entry, 0) << "the jump lands in the slot";
        // The last key release is at press + 7, so a later entry proves that the second tap was
        // over before the toast arrived and that only a buffered press can launch it.
        EXPECT_GT(entry, press + 7) << "the tap is made in flight";
        // Ends when the toast leaves or 40 frames after the entry. For the rows that must not
        // launch, staying held therefore means staying for those 40 frames, well beyond the 7 a
        // launch takes.
        while (Held(toast, slot) && Time::frameCount() < entry + 40)
            StepFrames(1);
        if (row.launched) {
            EXPECT_FALSE(Held(toast, slot));
            EXPECT_EQ(Time::frameCount() - entry, 7) << "0.1 s after the entry";
        } else {
            EXPECT_TRUE(Held(toast, slot));
        }
        Object::Destroy(toast->gameObject());
        Object::Destroy(slotUnit->gameObject());
        StepFrames(2);
    }
}

// A slot facing up launches the toast in control up, but against its up when a gravity zone holds
// the launch anchor; a toast not in control ignores the zone.
TEST_F(ToastSlotUnits, InAGravityZoneTheControlledToastLeavesAgainstTheSlotsUp) {
    struct Row {
        const char* name;
        bool zone;
        bool inControl;
        // Expected direction of the launch along y: 1 for up, -1 for down.
        float sign;
    };
    const Row rows[] = {{"no zone", false, true, 1},
                        {"in a zone", true, true, -1},
                        {"in a zone, not in control", true, false, 1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ToastSlotButton* slot = PlaceSlot(GridRect(0, 4));
        // Type 0 ejects a toast that is not in control by itself. The third row depends on this,
        // since no key is scripted for it.
        slotUnit->ToggleState(ToastSlotButtonUnit::TOGGLE_TYPE, 0);
        slotUnit->EnterPlayState();
        phys2d::BoxCollider2D* zone = nullptr;
        if (row.zone) {
            // Centred on (0.5, 6.5) and 3 × 3 in size, the zone covers x from -1 to 2 and y from 5
            // to 8, starting right above the slot's cell (0, 4).
            zone = engine::testing::MakeBlock("Zone", {0.5f, 6.5f}, {3, 3},
                                              engine::testing::PlatformerLayers::TestBlock);
            // As a trigger it lets the toast pass; a solid block would stand in the way of the
            // launch.
            zone->SetIsTrigger(true);
            zone->transform()->SetEulerAngles(Vector3(0, 0, 180));
            zone->gameObject()->AddComponent<platformer::GravityZone>();
        }
        PlayerToast* toast = SpawnToast({10.5f, 0.5f, 0});
        toast->SetInControl(row.inControl);
        StepFrames(2);
        // Puts the toast at the slot directly, with no jump, so no earlier key press can be
        // buffered when it enters.
        toast->ShowUpPos(slot->transform()->position());
        StepFrames(1);
        ASSERT_TRUE(Held(toast, slot));
        if (row.inControl) {
            const int64_t press = Time::frameCount() + 10;
            ASSERT_TRUE(Script(fmt::format("{} key down K\n{} key up K\n", press, press + 1)));
        }
        // The limit is the absolute frame count, not one counted from this row. All rows share
        // these 200 frames, so a new row or a longer wait uses up some of them.
        while (Held(toast, slot) && Time::frameCount() < 200)
            StepFrames(1);
        ASSERT_FALSE(Held(toast, slot));
        const float from = slot->launchAnchor->position().y;
        StepFrames(3);
        const float moved = toast->transform()->position().y - from;
        // Multiplying by the sign lets one check serve both directions: a toast 1 below the anchor
        // has moved -1, and with sign -1 that gives 1, which passes. Moving the wrong way gives a
        // negative number.
        EXPECT_GT(moved * row.sign, 0.5f) << "moved " << moved;
        Object::Destroy(toast->gameObject());
        Object::Destroy(slotUnit->gameObject());
        if (zone)
            Object::Destroy(zone->gameObject());
        StepFrames(2);
    }
}

// A slot with a target: a toast that stays a second switches it on, and the next toast's second
// switches it off again while the lamps empty; each entry and launch writes its log line.
TEST_F(ToastSlotUnits, EachToastThatStaysASecondFlipsTheSlotAndTheLogTellsEntriesAndLaunches) {
    std::vector<std::string> lines;
    // The sink holds a reference to the local vector, so it has to be taken off before the test
    // returns.
    Log::SetSink([&](const LogRecord& record) { lines.push_back(record.message); });
    ToastSlotButton* slot = PlaceSlot(GridRect(0, 4));
    auto* target = GameObject::Create("Target")->AddComponent<TriggerTarget>();
    slot->AddTarget(target);
    slotUnit->EnterPlayState();
    PlayerToast* toast = SpawnToast({10.5f, 0.5f, 0});
    toast->SetInControl(true);
    StepFrames(2);
    // One full visit: enter, stay a little over a second so that the slot flips, leave by a key
    // press, then wait a second. It is run twice, once to switch on and once to switch off.
    const auto stayASecondAndLeave = [&] {
        toast->ShowUpPos(slot->transform()->position());
        StepFrames(1);
        EXPECT_TRUE(Held(toast, slot));
        StepSeconds(0.5);
        // The window is symmetric around one half, so it fits both visits: after 0.5 s the
        // progress is near 0.5 whether it rises from 0 or falls from 1.
        EXPECT_GT(slot->switchGadget->progress, 0.3f);
        EXPECT_LT(slot->switchGadget->progress, 0.7f) << "the lamps fill or empty half-way";
        // Brings the stay to about 1.05 s, past the second that flips the slot, before the key
        // launches the toast.
        StepSeconds(0.55);
        const int64_t press = Time::frameCount() + 1;
        EXPECT_TRUE(Script(fmt::format("{} key down K\n{} key up K\n", press, press + 1)));
        StepFrames(3);
        EXPECT_FALSE(Held(toast, slot));
        StepSeconds(1);
    };
    stayASecondAndLeave();
    EXPECT_TRUE(slot->state);
    EXPECT_TRUE(target->State());
    EXPECT_FLOAT_EQ(slot->switchGadget->progress, 1);
    stayASecondAndLeave();
    EXPECT_FALSE(slot->state);
    EXPECT_FALSE(target->State()) << "the next toast's second switches it off";
    EXPECT_FLOAT_EQ(slot->switchGadget->progress, 0);
    // Nothing above uses ASSERT, which would return early and leave the sink writing to a vector
    // that no longer exists. Keep to EXPECT between setting the sink and this line.
    Log::SetSink({});

    std::vector<std::string> slotLines;
    // The entry message is matched by its ending, since other text may come before it, and is cut
    // down to the bare name for the comparison. The launch messages are matched whole, so
    // "InstantLaunch" is not also taken for "Launch".
    for (const std::string& line : lines)
        if (line.ends_with("OnToastEnter") || line == "InstantLaunch" || line == "Launch")
            slotLines.push_back(line.ends_with("OnToastEnter") ? "OnToastEnter" : line);
    EXPECT_EQ(slotLines, (std::vector<std::string>{"OnToastEnter", "InstantLaunch", "Launch", "OnToastEnter",
                                                   "InstantLaunch", "Launch"}));
}

TEST_F(ToastSlotUnits, TheToastHoldButtonSitsOnIceAndOnPaddlesByItsToggles) {
    auto* unit =
        static_cast<ToastHoldButtonUnit*>(Place(UnitType::ToastHoldButton, GridRect({0, 0}, {2, 0})));
    ASSERT_TRUE(unit->mainCollider && unit->visualTF);
    EXPECT_EQ(unit->button->buttonType, ButtonType::Hold);
    phys2d::BoxCollider2D* collider = unit->mainCollider.Get();
    const float width = collider->size().x;
    unit->ToggleState(ToastHoldButtonUnit::FOR_ICE, 1);
    // Half the height with the centre lowered by a quarter keeps the bottom edge in place: -0.25 -
    // 0.25 = -0.5, the same as 0 - 0.5 for the full collider. Only the top comes down, from 0.5 to
    // 0.
    EXPECT_FLOAT_EQ(collider->size().y, 0.5f);
    EXPECT_FLOAT_EQ(collider->offset().y, -0.25f);
    EXPECT_FLOAT_EQ(collider->size().x, width) << "the width is kept";
    unit->ToggleState(ToastHoldButtonUnit::FOR_ICE, 0);
    EXPECT_FLOAT_EQ(collider->size().y, 1);
    EXPECT_FLOAT_EQ(collider->offset().y, 0);
    unit->ToggleState(ToastHoldButtonUnit::FOR_PADDLE, 1);
    EXPECT_EQ(unit->visualTF->localPosition(), Vector3(0, 0.22f, -1.17f));
    unit->ToggleState(ToastHoldButtonUnit::FOR_PADDLE, 0);
    EXPECT_EQ(unit->visualTF->localPosition(), Vector3(0, 0, 0));
    unit->ToggleState(ToastHoldButtonUnit::TOGGLE_BUTTON_TYPE, 1);
    EXPECT_EQ(unit->button->buttonType, ButtonType::Switch) << "the player button's handling first";
}

TEST_F(ToastSlotUnits, TheToastButtonsAnswerTheToastWithTheirTypes) {
    struct Row {
        UnitType type;
        ButtonType buttonType;
    };
    for (const Row row :
         {Row{UnitType::ToastButton, ButtonType::Once}, Row{UnitType::ToastSwitchButton, ButtonType::Switch},
          Row{UnitType::ToastHoldButton, ButtonType::Hold}}) {
        SCOPED_TRACE(static_cast<int>(row.type));
        Unit* unit = Place(row.type, GridRect(0, 0));
        // ITriggerSourceUnit is a separate interface, so the cast has to be checked at run time;
        // it gives null for a unit that is no trigger source.
        auto* source = dynamic_cast<ITriggerSourceUnit*>(unit);
        ASSERT_TRUE(source);
        auto* button = static_cast<PlayerButton*>(source->TriggerSource());
        EXPECT_EQ(button->buttonType, row.buttonType);
        // Spawned a cell above the button at (0, 0), the toast has half a second to drop onto it.
        PlayerToast* toast = SpawnToast({0.5f, 1.5f, 0});
        toast->SetInControl(true);
        StepSeconds(0.5);
        // One check fits all three types because the toast is still standing there: Hold is on
        // during the contact, and Once and Switch have been set by the first touch.
        EXPECT_TRUE(button->state) << "the toast stands on it";
        Object::Destroy(toast->gameObject());
        Object::Destroy(unit->gameObject());
        StepFrames(2);
    }
}

} // namespace
