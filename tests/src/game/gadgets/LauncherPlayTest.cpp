// The toast launchers with the shipped toast on the level-play fixture, driven by scripted keys: the
// trigger toaster's hold, early launch and tail, the plain toaster's launch along its turned up axis,
// one-at-a-time and reset, the slot's delayed switch, buffered press and ejection, and the cat's throw
// of a toast through a damagable block.

#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/GameUtil.h"
#include "Vesk.LD.Runtime/model/LayerGridManager.h"
#include "Vesk.LD.Runtime/model/LdToolControl.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/platformer/InputManager.h"
#include "game/characters/PlayerToast.h"
#include "game/characters/PlayerToastState.h"
#include "game/characters/PlayerZuri.h"
#include "game/characters/ZuriInputManager.h"
#include "game/gadgets/GadgetTemplates.h"
#include "game/gadgets/ToastSlotButton.h"
#include "game/gadgets/ToastSwitchGadget.h"
#include "game/gadgets/WallPasserTrigger.h"
#include "game/gadgets/surfaces/DamagableObject.h"
#include "game/gadgets/surfaces/DamagableUnit.h"
#include "game/gadgets/toasters/Toaster.h"
#include "game/gadgets/toasters/ToasterTrigger.h"
#include "game/gadgets/toasters/ToasterUnit.h"
#include "game/gadgets/toasters/WallPasser.h"
#include "game/gadgets/toasters/WallPasserUnit.h"
#include "src/game/gadgets/GadgetTestSupport.h"
#include "support/LevelPlay.h"

#include <string>
#include <vector>

using namespace engine;
using namespace gadget_testing;

namespace {

// Each state it is set to with the frame.
class FramedTarget : public TriggerTarget {
public:
    // The frame is stored with the value because the launchers are tested on when they switch, not
    // just on the order.
    std::vector<std::pair<bool, int64_t>> states;
    void SetState(bool value) override {
        states.emplace_back(value, Time::frameCount());
        TriggerTarget::SetState(value);
    }
};

class LauncherPlay : public engine::testing::LevelPlayTest {
protected:
    void SetUp() override {
        LevelPlayTest::SetUp();
        GadgetTemplates::RegisterAll();
        input();
        // Rows -3 to -1, so the ground's top is at y 0, and it reaches under the waiting places at
        // x -10 and 10.
        PlaceWall(GridRect({-20, -3}, {40, -1}));
    }
    // The two frames let the new toast and its control state settle before a test moves it into a
    // gadget.
    PlayerToast* Toast(Vector3 at, bool inControl = true) {
        PlayerToast* toast = SpawnToast(at);
        toast->SetInControl(inControl);
        StepFrames(2);
        return toast;
    }
    // Only moves the toast to the gadget's position. The gadget notices it in the next stepped
    // frame, so callers step one and take that as the entry frame.
    static void Into(PlayerToast* toast, const Component* gadget) {
        toast->ShowUpPos(gadget->transform()->position());
    }
    // A gadget holds a toast by making it a child of one of its anchors. IsChildOf also looks
    // through deeper levels, so it does not matter which anchor is used.
    static bool Held(const PlayerToast* toast, const Component* gadget) {
        return toast->transform()->IsChildOf(gadget->transform());
    }
};

TEST_F(LauncherPlay, TriggerToasterHoldsWithTargetsOnAndFiresEarlyOnADirectionalJump) {
    // Place returns the unit under its base type, so the cast is right only while it matches the
    // UnitType passed in.
    auto* unit = static_cast<ToasterTriggerUnit*>(Place(UnitType::ToastTrigger, GridRect(0, 4)));
    ToasterTrigger* toaster = unit->toaster.Get();
    auto* target = GameObject::Create("Target")->AddComponent<FramedTarget>();
    toaster->AddTarget(target);
    PlayerToast* toast = Toast({10, 0.5f, 0});
    // The scripted keys reach the toast only through this input manager. Both sides are cast to
    // Component because their static types differ.
    ASSERT_EQ(static_cast<Component*>(toast->LinkedInputManager.Get()), static_cast<Component*>(input()));

    Into(toast, toaster);
    StepFrames(1);
    // The frame in which the toaster took the toast in; the other times are counted from it.
    const int64_t entry = Time::frameCount();
    ASSERT_TRUE(Held(toast, toaster));
    ASSERT_EQ(target->states.size(), 1u);
    EXPECT_TRUE(target->states[0].first);

    // Toast Jump Left 1 s in fires it at once and the targets go off on that frame.
    const int64_t press = entry + 64;
    // The second press comes 20 frames after the first. The tail of 0.6 s lasts about 38 frames,
    // so it falls inside.
    ASSERT_TRUE(Script(fmt::format("{} key down U\n{} key up U\n{} key down U\n{} key up U\n", press,
                                   press + 2, press + 20, press + 22)));
    // Stops exactly on the frame of the key down, so the checks see what that one frame did.
    StepFrames(press - Time::frameCount());
    ASSERT_EQ(target->states.size(), 2u);
    EXPECT_FALSE(target->states[1].first);
    // 64 frames after the entry, far before the 192 at which the toaster would have fired by
    // itself.
    EXPECT_EQ(target->states[1].second, press);
    EXPECT_FALSE(Held(toast, toaster));
    EXPECT_TRUE(toaster->isWorking) << "the 0.6 s tail";
    // A directional press in the tail does nothing.
    StepFrames(24);
    EXPECT_EQ(target->states.size(), 2u);
    // Now 56 frames after the launch, beyond the tail, so the toaster must be ready again.
    StepSeconds(0.5);
    EXPECT_FALSE(toaster->isWorking);
}

TEST_F(LauncherPlay, TriggerToasterLaunchesByItselfAfterItsSustainAndOnASoulTransfer) {
    auto* unit = static_cast<ToasterTriggerUnit*>(Place(UnitType::ToastTrigger, GridRect(0, 4)));
    ToasterTrigger* toaster = unit->toaster.Get();
    auto* target = GameObject::Create("Target")->AddComponent<FramedTarget>();
    toaster->AddTarget(target);
    PlayerToast* toast = Toast({10, 0.5f, 0});
    Into(toast, toaster);
    StepFrames(1);
    const int64_t entry = Time::frameCount();
    // About 186 frames, just short of the 192 of the full hold; the 0.2 s below carry it across.
    StepSeconds(2.9);
    EXPECT_TRUE(Held(toast, toaster));
    StepSeconds(0.2);
    ASSERT_EQ(target->states.size(), 2u);
    // 3 s of 64 frames (3000 ms at the Update step).
    EXPECT_EQ(target->states[1].second, entry + 192);
    EXPECT_FALSE(Held(toast, toaster));

    // Lets the 0.6 s tail run out, because the toaster takes nothing in while it is still working.
    StepSeconds(1);
    Into(toast, toaster);
    StepFrames(1);
    ASSERT_TRUE(Held(toast, toaster));
    // Stands in as the receiver of the soul. Spawning it steps two frames, in which the first
    // toast stays held.
    PlayerToast* other = Toast({-10, 0.5f, 0}, false);
    // No frame is stepped after this, so the launch and the switching off of the targets must
    // happen inside the dispatch itself.
    GameUtil::Dispatch(nullptr, GameEvent::ToastSoulTransfer, toast, other);
    EXPECT_FALSE(Held(toast, toaster)) << "a toast that loses control is fired at once";
    EXPECT_FALSE(target->states.back().first);
}

TEST_F(LauncherPlay, ToasterTakesOneToastAtATimeAndAResetFreesItAtOnce) {
    auto* unit = static_cast<ToasterUnit*>(Place(UnitType::Toaster, GridRect(0, 4)));
    Toaster* toaster = unit->toaster.Get();
    PlayerToast* first = Toast({10, 0.5f, 0});
    PlayerToast* second = Toast({-10, 0.5f, 0});
    StepFrames(1);
    // Taken before a toast enters, as the show stretches the visual and the reset has to bring
    // back exactly this scale.
    const Vector3 rest = toaster->toasterVisual->localScale();
    Into(first, toaster);
    StepFrames(1);
    ASSERT_TRUE(Held(first, toaster));
    // The immutable check aside, a second toast in control is ignored while the show runs.
    Into(second, toaster);
    StepFrames(2);
    EXPECT_FALSE(Held(second, toaster));
    EXPECT_TRUE(toaster->isWorking);

    // Comes in the middle of the show. The working flag and the scale are checked without stepping
    // a frame, so a reset that waited for the show to end would fail.
    unit->ResetState();
    EXPECT_FALSE(toaster->isWorking);
    EXPECT_EQ(toaster->toasterVisual->localScale(), rest);
    // Takes the first toast out of the toaster's hierarchy before the second is tried.
    first->RestoreTransform();
    // The second toast was already touching the toaster, so it is moved off for two frames to make
    // its return a new contact.
    second->ShowUpPos({-10, 0.5f, 0});
    StepFrames(2);
    Into(second, toaster);
    StepFrames(1);
    EXPECT_TRUE(Held(second, toaster)) << "accepted at once after the reset";
}

TEST_F(LauncherPlay, AToasterFiresTheToastDashingAlongItsUpTurnedByItsDirection) {
    struct Case {
        int direction;
        Vector2 along;
    };
    // The direction counts quarter turns clockwise from up: 0 is up, 1 is right and 3 is left.
    for (const Case& c : {Case{0, {0, 1}}, Case{1, {1, 0}}, Case{3, {-1, 0}}}) {
        SCOPED_TRACE(c.direction);
        auto* unit = static_cast<ToasterUnit*>(Place(UnitType::Toaster, GridRect(0, 4)));
        // As the editor turns it.
        unit->ToggleState(ToasterUnit::TOGGLE_DIRECTION, c.direction);
        Toaster* toaster = unit->toaster.Get();
        PlayerToast* toast = Toast({10, 0.5f, 0});
        Into(toast, toaster);
        StepFrames(1);
        const int64_t entry = Time::frameCount();
        ASSERT_TRUE(Held(toast, toaster));
        // The limit of 200 frames makes a toast that is never fired fail here instead of stepping
        // on for good.
        ASSERT_TRUE(StepUntil([&] { return !Held(toast, toaster); }, 200));
        // The 0.6 s recover, then the 0.5 s spin and stretch: 1.1 s of whole-millisecond waits.
        EXPECT_EQ(Time::frameCount() - entry, 71);
        EXPECT_EQ(toast->MovementState.CurrentState, engine::platformer::MovementStates::Dashing);
        const Vector2 speed = toast->controller()->WorldSpeed();
        // The dash runs at 100 units per second along the turned axis and must have next to
        // nothing across it.
        EXPECT_NEAR(speed.x, c.along.x * 100, 0.5f);
        EXPECT_NEAR(speed.y, c.along.y * 100, 0.5f);
        StepFrames(2);
        // The product with the direction gives the distance along it. Two frames at 100 units per
        // second make about 3 units, so more than 1 is a loose lower limit.
        const Vector3 moved = toast->transform()->position() - toaster->transform()->position();
        EXPECT_GT(moved.x * c.along.x + moved.y * c.along.y, 1) << "it flies out the toaster's way";
        engine::DestroyImmediate(toast->gameObject());
        // The unit leaves the layer manager before its object is destroyed, so the manager keeps
        // no entry for a destroyed unit and the next case can use the same cell.
        tool()->layerManager->RemoveUnit(unit);
        engine::DestroyImmediate(unit->gameObject());
    }
}

TEST_F(LauncherPlay, WallPasserThroughBUsesTheMirroredSetAndPassesAToastNotInControlAlone) {
    auto* unit = static_cast<WallPasserUnit*>(Place(UnitType::WallPasser, GridRect({0, 4}, {2, 4})));
    WallPasser* passer = unit->passer.Get();
    auto* target = GameObject::Create("Target")->AddComponent<FramedTarget>();
    passer->AddTarget(target);
    // Created out of control, since this is the toast that passes through without waiting for a
    // press.
    PlayerToast* toast = Toast({10, 0.5f, 0}, false);
    StepFrames(1);
    // Straight onto B's trigger, so the passer has to pick the B anchors for both the way in and
    // the way out.
    toast->ShowUpPos(passer->triggerB->transform()->position());
    StepFrames(1);
    const int64_t entry = Time::frameCount();
    ASSERT_TRUE(passer->isWorking);
    EXPECT_FALSE(passer->isEnterFromTriggerA);
    EXPECT_EQ(toast->transform()->parent(), passer->breadAnchorB.Get()) << "it slides onto B's anchor";
    ASSERT_EQ(target->states.size(), 1u);
    EXPECT_TRUE(target->states[0].first);
    StepFrames(20);
    EXPECT_LT(passer->rotatorTF1->localEulerAngles().z + passer->rotatorTF2->localEulerAngles().z, 720.0f);
    // Not in control: it leaves alone once it is through, 0.5 s after its entry (200 ms and 300 ms
    // waits, each ending on the first frame past it: 13 + 20 frames).
    while (passer->saveToast && Time::frameCount() < entry + 64)
        StepFrames(1);
    // The 20 frames stepped above are part of the 33, so the loop adds the other 13. Its limit of
    // 64 frames lets this check fail when the toast never leaves.
    EXPECT_EQ(Time::frameCount(), entry + 33);
    ASSERT_EQ(target->states.size(), 2u);
    EXPECT_FALSE(target->states[1].first) << "targets on from entry to launch";
    const Vector3 from = passer->launchAnchorB->position();
    // The small margin allows for a toast that still stands exactly on the anchor in its launch
    // frame.
    EXPECT_LT(toast->transform()->position().x, from.x + 0.01f) << "out of B's launch anchor, leftwards";
}

TEST_F(LauncherPlay, AfterAResetMidHoldTheNextToastCannotBeFiredDuringItsTakeIn) {
    auto* unit = static_cast<WallPasserUnit*>(Place(UnitType::WallPasser, GridRect({0, 4}, {2, 4})));
    WallPasser* passer = unit->passer.Get();
    PlayerToast* toast = Toast({10, 0.5f, 0});
    toast->ShowUpPos(passer->triggerA->transform()->position());
    // The take-in lasts 33 frames, so after 40 the toast is waiting inside and a press would be
    // accepted.
    StepFrames(40);
    ASSERT_TRUE(passer->canInput);
    // Reset while the permission is given. If it stayed set, the next toast could be fired before
    // it had been taken in.
    unit->ResetState();
    EXPECT_FALSE(passer->canInput) << "the reset withdraws the permission";
    // The toast was inside when the reset came, so it is released, respawned and moved off; the
    // two frames below end the old contact before it enters again.
    toast->RestoreTransform();
    toast->Respawn();
    toast->ShowUpPos({10, 0.5f, 0});
    StepFrames(2);
    toast->ShowUpPos(passer->triggerA->transform()->position());
    StepFrames(1);
    ASSERT_TRUE(passer->saveToast);
    // Five frames after the entry lies well inside the 33 frames of the take-in.
    const int64_t press = Time::frameCount() + 5;
    ASSERT_TRUE(Script(fmt::format("{} key down K\n{} key up K\n", press, press + 1)));
    // Runs past both the key down and the key up, still within the take-in.
    StepFrames(10);
    EXPECT_TRUE(passer->saveToast) << "a press during the take-in does nothing";
}

TEST_F(LauncherPlay, TheToastStandingOnAGlassUnitReportsGlass) {
    // Row 0, so the glass has its top at y 1 and a resting toast has its centre at about 1.4.
    Place(UnitType::Glass, GridRect({20, 0}, {24, 0}));
    PlayerToast* toast = Toast({22.5f, 3, 0});
    // The second toast lands on the plain ground, which shows that the flag depends on what is
    // underfoot and not just on standing.
    PlayerToast* other = Toast({10, 1, 0});
    StepSeconds(1);
    ASSERT_NEAR(toast->transform()->position().y, 1.4f, 0.2f) << "standing on the glass";
    EXPECT_TRUE(toast->ToastState()->StayOnGlass);
    EXPECT_FALSE(other->ToastState()->StayOnGlass) << "the level's walls are no glass";
}

TEST_F(LauncherPlay, AThrownToastNotInControlPassesADamagableBlockThatTheControlledOneBreaks) {
    // The cat catches the toast dropped onto it and throws it (Q) straight up through a damagable
    // block 4 units above the floor.
    for (const bool inControl : {false, true}) {
        SCOPED_TRACE(inControl ? "in control" : "not in control");
        auto* unit = static_cast<DamagableUnit*>(Place(UnitType::Damagable, GridRect({-1, 5}, {1, 5})));
        DamagableObject* block = unit->damagableObject.Get();
        unit->EnterPlayState();
        // The toast starts two units above the cat and drops onto it. It is in control while it
        // falls, in both passes of the loop.
        PlayerZuri* cat = SpawnCat({0, 0.5f, 0});
        PlayerToast* toast = Toast({0, 2.5f, 0});
        ASSERT_TRUE(StepUntil([&] { return cat->IsAssembled; }, 120)) << "the cat catches the toast";
        // Not in control: its soul has gone elsewhere, as after a transfer.
        toast->SetInControl(inControl);
        // Five frames ahead, so the change of control made just before has taken effect when Q
        // goes down.
        const int64_t press = Time::frameCount() + 5;
        ASSERT_TRUE(Script(fmt::format("{} key down Q\n{} key up Q\n", press, press + 2)));
        float highest = 0;
        ASSERT_TRUE(StepUntil(
            [&] {
                // Keeps the peak of the flight. Finishing takes a peak above 7, over the block's
                // row 5, and then a height below 4, under it, so the toast must have crossed the
                // block twice.
                highest = std::max(highest, toast->transform()->position().y);
                return highest > 7 && toast->transform()->position().y < 4;
            },
            200))
            << "up through the block and down through it again";
        // Only the attacking toast, the one in control, breaks it; the other passes both ways. Nobody
        // dies.
        EXPECT_EQ(block->damageCount(), inControl ? 1 : 0);
        EXPECT_EQ(block->mainCollider->enabled(), !inControl);
        EXPECT_EQ(EventCount("GameEvent.KillPlayer"), 0);
        EXPECT_NE(toast->ConditionState.CurrentState, engine::platformer::CharacterConditions::Dead);
        engine::DestroyImmediate(cat->gameObject());
        engine::DestroyImmediate(toast->gameObject());
        // Removed from the layer manager first, so that the second pass can place its block in the
        // same cells; the frame below runs before that pass starts.
        tool()->layerManager->RemoveUnit(unit);
        engine::DestroyImmediate(unit->gameObject());
        StepFrames(1);
    }
}

// Tests the slot on a hand-built object, with the ground, input and toast helpers of LauncherPlay.
class SlotPlay : public LauncherPlay {
protected:
    ToastSlotButton* slot = nullptr;
    FramedTarget* target = nullptr;

    // Without a target the member stays null, so a test that passes false must not read it.
    void MakeSlot(bool withTarget) {
        GameObject* root = GameObject::Create("Slot");
        root->transform()->SetPosition({0, 4.5f, 0});
        auto* collider = root->AddComponent<phys2d::BoxCollider2D>();
        collider->SetSize({0.9f, 0.9f});
        // A trigger, so the toast can enter the slot's box instead of being stopped by it.
        collider->SetIsTrigger(true);
        slot = root->AddComponent<ToastSlotButton>();
        // Makes an empty child at the given height above the slot. The visuals are built the same
        // way, as the slot just needs transforms to move.
        const auto anchor = [&](const char* name, float y) {
            GameObject* at = GameObject::Create(name, root->transform());
            at->transform()->SetLocalPosition({0, y, 0});
            return at->transform();
        };
        slot->breadAnchor = anchor("Bread Anchor", 0.1f);
        slot->breadRotAnchor = anchor("Bread Rot Anchor", 0.1f);
        slot->launchAnchor = anchor("Launch Anchor", 1.2f);
        slot->toasterVisual = anchor("Visual", 0);
        slot->stepSpinVisual = anchor("Step", 0);
        slot->switchGadget = root->AddComponent<ToastSwitchGadget>();
        if (withTarget) {
            target = GameObject::Create("Target")->AddComponent<FramedTarget>();
            slot->AddTarget(target);
        }
        // Comes last, when the anchors, the lamps and the target are all linked.
        slot->EnterPlayState();
    }
};

TEST_F(SlotPlay, StayingASecondSwitchesTheTargetsAndLeavingEarlyKeepsThem) {
    MakeSlot(true);
    PlayerToast* toast = Toast({10, 0.5f, 0});
    Into(toast, slot);
    StepFrames(1);
    const int64_t entry = Time::frameCount();
    ASSERT_TRUE(Held(toast, slot));
    // With targets the slot uses the turning anchor instead of the plain one.
    EXPECT_EQ(toast->transform()->parent(), slot->breadRotAnchor.Get()) << "with targets";
    // About 65 frames, a little past the switch, which is due 63 frames after the entry.
    StepSeconds(1.02);
    ASSERT_EQ(target->states.size(), 1u);
    EXPECT_TRUE(target->states[0].first);
    // The delayed call is a tween started in the entry frame's contact pass, so that frame's tween
    // pass already counts: 64 passes end 63 frames later.
    EXPECT_EQ(target->states[0].second, entry + 63);
    EXPECT_FLOAT_EQ(slot->switchGadget->progress, 1);

    // Leaving after 0.5 s: the pending change (to off) is cancelled and the lamps show on again.
    const int64_t press = Time::frameCount() + 32;
    ASSERT_TRUE(Script(fmt::format("{} key down K\n{} key up K\n", press, press + 1)));
    // Ends two frames after the key down, some 36 frames after the switch. The next change would
    // need about 64, so it is still pending when the toast leaves.
    StepFrames(press + 2 - Time::frameCount());
    EXPECT_FALSE(Held(toast, slot));
    EXPECT_EQ(target->states.size(), 1u) << "the targets never changed";
    // The lamps had begun to run down towards off and must return to the full value of the state
    // that was kept.
    EXPECT_FLOAT_EQ(slot->switchGadget->progress, 1);
    EXPECT_TRUE(slot->state);
}

TEST_F(SlotPlay, EjectsAToastNotInControlOnlyWhenSetTo) {
    MakeSlot(false);
    PlayerToast* toast = Toast({10, 0.5f, 0}, false);
    Into(toast, slot);
    StepFrames(1);
    const int64_t entry = Time::frameCount();
    ASSERT_TRUE(Held(toast, slot));
    // Six frames are 0.094 s, just inside the 0.1 s; the two below make 0.125 s and pass it.
    StepFrames(6);
    EXPECT_TRUE(Held(toast, slot)) << "within the 0.1 s entry immunity";
    StepFrames(2);
    EXPECT_FALSE(Held(toast, slot));
    EXPECT_LE(Time::frameCount() - entry, 8);

    slot->ResetState();
    // Set after the reset and before the toast comes back, so the second visit runs wholly under
    // the new setting.
    slot->autoEjectUnControlToast = false;
    StepSeconds(0.5);
    Into(toast, slot);
    StepFrames(1);
    ASSERT_TRUE(Held(toast, slot));
    // Ten times the immunity that ended the first stay, so only the switched-off ejection can
    // explain a toast still held.
    StepSeconds(1);
    EXPECT_TRUE(Held(toast, slot)) << "kept until its player takes control and presses";
}

} // namespace
