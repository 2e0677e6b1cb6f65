// The toast's own moves against real colliders: the flip jump's tap, charge and cancel with their
// sounds and exact timing, the throw off the cat, the butter stick, and the services the cat and the
// swap call (swap freeze, jelly).

#include "game/characters/PlayerToast.h"
#include "ToastTestSupport.h"
#include "engine/audio/SoundEngine.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/events/BusObserver.h"
#include "engine/events/EventArgs.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/platformer/CharacterEvents.h"
#include "engine/platformer/CharacterFile.h"
#include "engine/platformer/WallClingingOverride.h"
#include "game/characters/PlayerToastState.h"
#include "game/characters/ZuriCharacterClasses.h"
#include "game/characters/abilities/FlipJumpPreviewLineDrawer.h"
#include "game/characters/abilities/ToastCharacterFlipJump.h"
#include "game/characters/abilities/ToastCharacterFlipJumpPreview.h"
#include "game/characters/abilities/ToastCharacterSpeedlaunch.h"
#include "game/characters/abilities/ToastCharacterStickToButter.h"
#include "game/characters/abilities/ZuriCharacterSpinAttack.h"
#include "game/characters/abilities/ZuriCharacterWallClinging.h"
#include "game/gadgets/Damagable.h"
#include "game/gadgets/SpeedySensor.h"
#include "game/services/ZuriSFX.h"
#include "support/EngineTest.h"
#include "support/PlatformerLevel.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <typeinfo>

using namespace engine;
using namespace engine::platformer;
using engine::platformer::CharacterEventMoments;
using engine::platformer::CharacterEventTypes;
using engine::testing::MakeBlock;
using engine::testing::PlatformerLayers;

namespace {

using toast_testing::ToastTemplate;

// Drives the toast's abilities by calling their button methods directly, in place of input, and
// checks speed, state and sounds against exact values. The tests start from Spawn, in the air, or
// from Grounded, at rest on a long floor; both hand back a toast with an empty sound log.
class PlayerToastTest : public engine::testing::EngineTest {
protected:
    PlayerToast* Spawn(Vector3 at) {
        auto* toast = Instantiate(ToastTemplate(), at, Quaternion::identity())->GetComponent<PlayerToast>();
        // The components need a frame to start. During it the toast may already pick up a little
        // fall speed, which is why some tests set the speed anew.
        StepFrames(1);
        audio::SoundEngine::Get().ClearLog();
        return toast;
    }
    static int Posts(const std::string& name) {
        int count = 0;
        for (const audio::SoundEventRecord& record : audio::SoundEngine::Get().log())
            count += record.operation == "post" && record.name == name;
        return count;
    }
    static float Y(const Component* c) { return c->transform()->position().y; }
    static float X(const Component* c) { return c->transform()->position().x; }
    // Drops the toast on a floor that reaches 100 to both sides, long enough for the jumps, then
    // gives it two frames to settle. The log is cleared a second time to drop the landing sound.
    PlayerToast* Grounded() {
        MakeBlock("Floor", Vector2(0, -0.5f), Vector2(200, 1));
        PlayerToast* toast = Spawn(Vector3(0, 0.6f, 0));
        StepUntil([&] { return toast->controller()->State.IsGrounded(); }, 64);
        StepFrames(2);
        audio::SoundEngine::Get().ClearLog();
        return toast;
    }
};

TEST_F(PlayerToastTest, ATapJumpsTheBaseJumpToHeightFourAndLandsIdle) {
    PlayerToast* toast = Grounded();
    ToastCharacterFlipJump* jump = toast->FlipJumpAbility();
    ASSERT_NE(jump, nullptr);
    const float startX = X(toast);
    const float startY = Y(toast);
    // Press and release come in the same frame, so no charge builds up and the base jump is used.
    jump->OnButtonDown(1);
    ASSERT_TRUE(jump->IsCharging());
    jump->OnButtonTrigger(1);
    EXPECT_FALSE(jump->IsCharging());
    EXPECT_NEAR(toast->controller()->Speed().x, 10, 1e-4f);
    // The height sets the upward speed: 15.4919 squared is 240, which is 2 * 30 * 4 for a gravity
    // of 30 and a height of 4.
    EXPECT_NEAR(toast->controller()->Speed().y, 15.4919f, 1e-4f);
    EXPECT_EQ(toast->MovementState.CurrentState, MovementStates::WallJumping);
    EXPECT_TRUE(toast->ToastState()->JumpHappenedThisFrame);
    EXPECT_TRUE(toast->ToastState()->InAttack);
    EXPECT_EQ(Posts("Play_sfx_toast_jump"), 1);
    // The stop for the charge sound is posted on a tap too, although that sound had not begun.
    EXPECT_EQ(Posts("Stop_sfx_toast_charge_begin"), 1);
    EXPECT_EQ(Posts("Play_sfx_toast_charge_jump"), 0);

    float top = startY;
    // The first frames are exempt from the grounded check, because the toast may still count as
    // grounded just after the launch and the loop would end before the flight.
    for (int i = 0; i < 200 && !(i > 2 && toast->controller()->State.IsGrounded()); ++i) {
        StepFrames(1);
        top = std::max(top, Y(toast));
    }
    EXPECT_NEAR(top - startY, 4, 0.005f);
    // The flight lasts 2 * 15.4919 / 30 = 1.033 s, which at speed 10 is 10.33. The tolerance of
    // 0.16 is about one frame of travel, 10 / 64.
    EXPECT_NEAR(X(toast) - startX, 10.33f, 0.16f);
    StepFrames(2);
    EXPECT_EQ(toast->MovementState.CurrentState, MovementStates::Idle);
}

TEST_F(PlayerToastTest, AHeldChargeGrowsFromTheDelayAndIsCancelledOnTheStrictFrame) {
    PlayerToast* toast = Grounded();
    ToastCharacterFlipJump* jump = toast->FlipJumpAbility();
    PlayerToastState* record = toast->ToastState();
    jump->OnButtonDown(1);
    // The press frame is the zero point for the times below; frames divided by 64 give seconds.
    const int64_t pressFrame = Time::frameCount();
    int64_t warnFrame = -1, cancelFrame = -1, beginFrame = -1;
    for (int i = 0; i < 200 && cancelFrame < 0; ++i) {
        StepFrames(1);
        // The flags are cleared by hand before the hold call, so a flag found set afterwards was
        // raised by this frame's call.
        record->JumpCancelWarnThisFrame = record->JumpCancelThisFrame = false;
        jump->OnButtonHold();
        if (beginFrame < 0 && Posts("Play_sfx_toast_charge_begin") > 0)
            beginFrame = Time::frameCount();
        if (record->JumpCancelWarnThisFrame)
            warnFrame = Time::frameCount();
        if (record->JumpCancelThisFrame)
            cancelFrame = Time::frameCount();
        // Frame 77 is 77 / 64 = 1.203 s, the first whole frame past 1.2 s. The sideways force has
        // then grown from 10 to its full 20.
        if (Time::frameCount() - pressFrame == 77) { // NOLINT
            EXPECT_NEAR(jump->ChargingForce().x, 20, 1e-4f) << "full at 1.2 s";
            EXPECT_FLOAT_EQ(jump->ChargeLerp(), 1);
        }
        if (Time::frameCount() - pressFrame == 45) {
            // The charge counts from 0.2 s after the press: 45 / 64 = 0.703 s, less 0.2 leaves
            // 0.503, so the force is about 15.03.
            EXPECT_NEAR(jump->ChargingForce().x, 10 + 10 * (45 / 64.0f - 0.2f), 1e-3f);
        }
    }
    EXPECT_NEAR(double(beginFrame - pressFrame), 0.2 * 64, 1.0) << "the charge sound 0.2 s after the press";
    // Frame 141 is 2.203 s after the press and frame 173 is 2.703 s, so the warning comes 32
    // frames, or half a second, before the cancel.
    EXPECT_EQ(warnFrame - pressFrame, 141);
    EXPECT_EQ(cancelFrame - pressFrame, 173);
    EXPECT_FALSE(jump->IsCharging());
    audio::SoundEngine::Get().ClearLog();
    record->JumpCancelEndThisFrame = false;
    // The button is still down when the charge is cancelled. The later release must close the
    // cancel and not be taken for a jump.
    jump->OnButtonTrigger(0);
    EXPECT_TRUE(record->JumpCancelEndThisFrame);
    EXPECT_EQ(Posts("Play_sfx_toast_jump") + Posts("Play_sfx_toast_charge_jump"), 0) << "nothing jumps";
}

TEST_F(PlayerToastTest, AFullChargeJumpsTwentyWithTheChargeSounds) {
    PlayerToast* toast = Grounded();
    ToastCharacterFlipJump* jump = toast->FlipJumpAbility();
    jump->OnButtonDown(1);
    // The hold call is made once a frame for 77 frames, just past the 1.2 s at which the charge is
    // full.
    for (int i = 0; i < 77; ++i) {
        StepFrames(1);
        jump->OnButtonHold();
    }
    jump->OnButtonTrigger(1);
    EXPECT_NEAR(toast->controller()->Speed().x, 20, 1e-4f);
    EXPECT_EQ(Posts("Play_sfx_toast_charge_jump"), 1);
    EXPECT_EQ(Posts("Stop_sfx_toast_charge_begin"), 1);
    // The sound that begins the charge is posted once, not again on each further frame of the
    // hold.
    EXPECT_EQ(Posts("Play_sfx_toast_charge_begin"), 1);
}

TEST_F(PlayerToastTest, PressesThatBeginNoCharge) {
    // In the air away from walls, butter or ledges.
    PlayerToast* toast = Spawn(Vector3(0, 20, 0));
    // The toast is 20 up with nothing beside it, so the press finds no surface to jump from and is
    // dropped.
    toast->FlipJumpAbility()->OnButtonDown(1);
    EXPECT_FALSE(toast->FlipJumpAbility()->IsCharging());
    // On glass ground the base jump is straight up and the charge does not grow.
    GameObject* glass = MakeBlock("Glass", Vector2(40, -0.5f), Vector2(10, 1))->gameObject();
    glass->tag = "Glass";
    // The same toast is moved above the glass and left to land, since a press needs ground under
    // it.
    toast->controller()->SetTransformPosition(Vector2(40, 0.6f));
    ASSERT_TRUE(StepUntil([&] { return toast->controller()->State.IsGrounded(); }, 64));
    StepFrames(1);
    ToastCharacterFlipJump* jump = toast->FlipJumpAbility();
    jump->OnButtonDown(1);
    ASSERT_TRUE(jump->IsCharging());
    // 80 frames are 1.25 s, longer than a full charge takes elsewhere, so growth on glass would
    // show by the end.
    for (int i = 0; i < 80; ++i) {
        StepFrames(1);
        jump->OnButtonHold();
    }
    // The first part of the force is the sideways speed, the second the height of the jump: 0 and
    // 4 mean straight up to height 4.
    EXPECT_EQ(jump->ChargingForce(), Vector2(0, 4));
}

TEST_F(PlayerToastTest, ThrownOffTheCatItRisesToTen) {
    PlayerToast* toast = Spawn(Vector3(0, 0, 0));
    const float startY = Y(toast);
    // Riding on the cat it had no speed of its own.
    toast->controller()->SetForce(Vector2());
    toast->ThrowOut(Vector2(0, 1));
    // 24.4949 squared is 600, which is 2 * 30 * 10: the speed that rises 10 against a gravity of
    // 30.
    EXPECT_NEAR(toast->controller()->Speed().y, 24.4949f, 1e-3f);
    EXPECT_EQ(toast->MovementState.CurrentState, MovementStates::WallJumping);
    EXPECT_TRUE(toast->ToastState()->InAttack);
    float top = startY;
    // The rise takes 24.4949 / 30 = 0.82 s, about 52 frames, so 100 frames surely contain the top.
    for (int i = 0; i < 100; ++i) {
        StepFrames(1);
        top = std::max(top, Y(toast));
    }
    EXPECT_NEAR(top - startY, 10, 0.005f);

    // A toast out of control is thrown alike but makes no jump of its own.
    PlayerToast* other = Spawn(Vector3(30, 0, 0));
    other->inControl = false;
    // The flag is lowered by hand first, so finding it still down after the throw shows that the
    // throw did not raise it.
    other->ToastState()->InAttack = false;
    other->controller()->SetForce(Vector2());
    other->ThrowOut(Vector2(0, 1));
    EXPECT_NEAR(other->controller()->Speed().y, 24.4949f, 1e-3f);
    EXPECT_FALSE(other->ToastState()->InAttack);
}

TEST_F(PlayerToastTest, ItSticksToButterOnItsLeftAndDoesNotReStickForTheDelay) {
    MakeBlock("Floor", Vector2(0, -0.5f), Vector2(200, 1));
    // The butter's right face is at x = -3 and the toast flies left towards it. The tag Paddle is
    // what makes this block butter.
    GameObject* butter = MakeBlock("Butter", Vector2(-3.5f, 10), Vector2(1, 20))->gameObject();
    butter->tag = "Paddle";
    PlayerToast* toast = Spawn(Vector3(0, 6, 0));
    toast->controller()->GravityActive(false);
    toast->controller()->SetForce(Vector2(-10, 0));
    float before = X(toast);
    // The position is stored before each step, so after the loop it is the one just before the
    // frame in which the toast stuck.
    for (int i = 0; i < 64 && toast->MovementState.CurrentState != MovementStates::LedgeHanging; ++i) {
        before = X(toast);
        StepFrames(1);
    }
    ASSERT_EQ(toast->MovementState.CurrentState, MovementStates::LedgeHanging);
    // The toast flew left but ends up facing right, away from the butter, ready to jump off it.
    EXPECT_TRUE(toast->IsFacingRight);
    EXPECT_FALSE(toast->controller()->GravityActive());
    // Sunk 0.3 into the butter; the controller's next move settles it against the face.
    EXPECT_LT(X(toast), before - 0.2f);
    EXPECT_EQ(Posts("Play_sfx_butter_paddle_stick"), 1);
    const float stuckY = Y(toast);
    StepFrames(10);
    EXPECT_FLOAT_EQ(Y(toast), stuckY) << "hangs without gravity";

    ToastCharacterFlipJump* jump = toast->FlipJumpAbility();
    jump->OnButtonDown(0);
    // Hanging on butter counts as a surface to jump from, so the charge begins although the toast
    // is not grounded.
    ASSERT_TRUE(jump->IsCharging());
    jump->OnButtonTrigger(0);
    EXPECT_TRUE(toast->ToastState()->JumpHappenedThisFrame);
    StepFrames(1);
    // One frame after the jump the toast is still close to the butter. Without a delay before it
    // may stick again, it would be caught at once.
    EXPECT_NE(toast->MovementState.CurrentState, MovementStates::LedgeHanging);
}

TEST_F(PlayerToastTest, SwapFreezeAndJellyTouchOnlyWhatTheyShould) {
    PlayerToast* toast = Grounded();
    ToastCharacterFlipJump* jump = toast->FlipJumpAbility();
    ToastCharacterFlipJumpPreview* preview = toast->FlipJumpAbilityPreview();
    // The line is shown first so that the freeze has something to hide.
    preview->SetLineVisible(true, true);
    toast->SwapFreeze();
    EXPECT_FALSE(jump->AbilityPermitted);
    EXPECT_FALSE(preview->AbilityPermitted);
    EXPECT_FALSE(preview->lineVisible());
    toast->SwapUnFreeze();
    EXPECT_TRUE(jump->AbilityPermitted);
    EXPECT_TRUE(preview->AbilityPermitted);

    // Both abilities were permitted again just above, so a freeze that ignored the lack of control
    // would show up as a lost permission.
    toast->inControl = false;
    toast->SwapFreeze();
    EXPECT_TRUE(jump->AbilityPermitted) << "a container is left alone";

    toast->inControl = true;
    // Stunned is used because it differs from Normal: it shows that UnFreeze restores the stored
    // condition and does not simply set a default.
    toast->ConditionState.ChangeState(CharacterConditions::Stunned);
    toast->EnterJelly();
    EXPECT_EQ(toast->ConditionState.CurrentState, CharacterConditions::Frozen);
    EXPECT_EQ(toast->MovementState.CurrentState, MovementStates::SwimmingIdle);
    EXPECT_FALSE(toast->controller()->GravityActive());
    EXPECT_EQ(toast->controller()->Speed(), Vector2());
    // On this second entry the condition is already Frozen. Storing it again would lose Stunned,
    // and UnFreeze would leave the toast frozen.
    toast->EnterJelly();
    toast->UnFreeze();
    EXPECT_EQ(toast->ConditionState.CurrentState, CharacterConditions::Stunned)
        << "a second entry keeps the condition from before the first";

    // The sign picks the side: -1 turns left, 0 keeps the present facing, and a positive value
    // turns right whatever its size.
    toast->SetJumpDirection(-1);
    EXPECT_FALSE(toast->IsFacingRight);
    toast->SetJumpDirection(0);
    EXPECT_FALSE(toast->IsFacingRight);
    toast->SetJumpDirection(2);
    EXPECT_TRUE(toast->IsFacingRight);
}

TEST_F(PlayerToastTest, ThePreviewSamplesTheArcAndMarksWhatLiesBehindTheFirstObstacle) {
    PlayerToast* toast = Grounded();
    ToastCharacterFlipJumpPreview* preview = toast->FlipJumpAbilityPreview();
    FlipJumpPreviewLineDrawer* drawer = preview->lineDrawer();
    ASSERT_NE(drawer, nullptr);
    // The arguments are the same sideways speed and jump height that a tap uses, so this is the
    // arc of the base jump.
    preview->CollectCastPoint(Vector2(10, 4));
    const int r = preview->risingCount();
    // A rise cut into _resolution segments has one point more than it has segments, and
    // risingCount counts the points.
    EXPECT_EQ(r, preview->_resolution + 1);
    EXPECT_EQ(drawer->drawCount1, r - 4) << "the loop ends at the segment five before the apex";
    const int before2 = drawer->drawCount2;
    // The apex sample is overwritten by the first falling one, at the same point.
    const Vector2 c = toast->controller()->BoundsCenter();
    // The last rising sample is the apex, 4 above the centre of the toast's bounds, the requested
    // height.
    EXPECT_NEAR(preview->trajectorySamples[size_t(r - 1)].y - c.y, 4, 1e-3f);
    // The line is drawn relative to the toast, so its offset is the negated centre of the bounds.
    EXPECT_EQ(drawer->lineDatas[0].offset, Vector3(-c.x, -c.y, 0));

    // A wall across the arc at segment 4.
    MakeBlock("Wall", Vector2(1.9f, 5), Vector2(1, 10));
    preview->CollectCastPoint(Vector2(10, 4));
    // The first part runs through the segment that was hit: segment 4 gives 4 + 1 = 5. The second
    // part takes what lies beyond and has r - 4.
    EXPECT_EQ(drawer->drawCount1, 5);
    EXPECT_EQ(drawer->drawCount2, r - 4);
    EXPECT_NE(drawer->drawCount2, before2);

    // No height: nothing is sampled and the drawer keeps what it had.
    preview->CollectCastPoint(Vector2(10, 0));
    EXPECT_EQ(drawer->drawCount1, 5);
    EXPECT_EQ(drawer->drawCount2, r - 4);
}

TEST_F(PlayerToastTest, ThePreviewSamplesEveryTwoFramesAfterAChargeStartAndHidesOnTheJump) {
    PlayerToast* toast = Grounded();
    ToastCharacterFlipJumpPreview* preview = toast->FlipJumpAbilityPreview();
    FlipJumpPreviewLineDrawer* drawer = preview->lineDrawer();
    // Finds the frames in which the preview was sampled anew. The toast is nudged by 0.001 each
    // frame, so a new sample must change the line's offset, while a frame without sampling leaves
    // it as it was.
    auto sampledFrames = [&](int frames) {
        std::vector<int64_t> seen;
        Vector3 last = drawer->lineDatas[0].offset;
        const float y = Y(toast);
        for (int i = 0; i < frames; ++i) {
            // The height is written back as well, so the sideways nudge is the intended change
            // from frame to frame.
            toast->controller()->SetTransformPosition(Vector2(X(toast) + 0.001f, y));
            StepFrames(1);
            if (drawer->lineDatas[0].offset != last)
                seen.push_back(Time::frameCount());
            last = drawer->lineDatas[0].offset;
        }
        return seen;
    };
    // The flag has to be up while SetLineVisible runs, as the call picks the sampling rate from
    // it. It is lowered straight after, and the fast rate of one sample in two frames stays.
    toast->ToastState()->JumpChargeBeginThisFrame = true;
    preview->SetLineVisible(true, true);
    toast->ToastState()->JumpChargeBeginThisFrame = false;
    std::vector<int64_t> active = sampledFrames(9);
    ASSERT_GE(active.size(), 3u);
    EXPECT_EQ(active[1] - active[0], 2);
    EXPECT_EQ(drawer->lineThickMultiplier0, 1);

    // The same call without the flag gives the slow rate, a sample every 12 frames. That is why 30
    // frames are watched here, enough for two samples.
    preview->SetLineVisible(true, true);
    std::vector<int64_t> still = sampledFrames(30);
    ASSERT_GE(still.size(), 2u);
    EXPECT_EQ(still[1] - still[0], 12);

    toast->FlipJumpAbility()->OnButtonDown(1);
    toast->FlipJumpAbility()->OnButtonTrigger(1);
    // The preview reacts to the jump in its next update, so one frame passes before the line is
    // checked. Its count and its thickness both go back to 0.
    StepFrames(1);
    EXPECT_FALSE(preview->lineVisible());
    EXPECT_EQ(drawer->drawCount1, 0);
    EXPECT_EQ(drawer->lineThickMultiplier0, 0);
}

TEST_F(PlayerToastTest, FallingBesideAWallItFacesAwayFromItClingsUntilItLands) {
    std::vector<std::pair<int64_t, CharacterEventMoments>> cling;
    // Records the frame and the moment of each wall-cling event. Type and value of the key are
    // both compared, since the bus carries other character events, and the second argument holds
    // the moment.
    const int observer = BusObserver::Add([&](EventKey key, const EventArgs& args) {
        if (key.type == EventKey(CharacterEventTypes::WallCling).type &&
            key.value == int32_t(CharacterEventTypes::WallCling) && args.size() == 2)
            cling.emplace_back(Time::frameCount(), *std::any_cast<CharacterEventMoments>(&args[1]));
    });
    struct Case {
        const char* name;
        bool facingRight;
        bool forbid;
        bool clings;
    };
    // The three cases change one thing at a time from the first: the facing, then whether the wall
    // allows clinging. The first alone should cling.
    for (const Case& c : {Case{"facing away", true, false, true}, Case{"facing it", false, false, false},
                          Case{"forbidding wall", true, true, false}}) {
        SCOPED_TRACE(c.name);
        // The observer stays registered through the three cases, so events from the previous one
        // have to be dropped.
        cling.clear();
        GameObject* floor = MakeBlock("Floor", Vector2(0, -0.5f), Vector2(40, 1))->gameObject();
        GameObject* wall = MakeBlock("Wall", Vector2(-1, 10), Vector2(1, 20))->gameObject();
        if (c.forbid)
            wall->AddComponent<WallClingingOverride>()->CanWallClingToThis = false;
        // Flush against the wall on its left, as after a slide or a charge on it.
        PlayerToast* toast = Spawn(Vector3(0.05f, 2, 0));
        // The spawned toast may face either way; it is flipped only when that is not the side the
        // case asks for.
        if (toast->IsFacingRight != c.facingRight)
            toast->InstantFlip();
        bool clung = false;
        for (int i = 0; i < 400 && !toast->controller()->State.IsGrounded(); ++i) {
            StepFrames(1);
            if (toast->MovementState.CurrentState == MovementStates::WallClinging) {
                clung = true;
                // Clinging does not stop the fall, it slows it: the factor is 0.6 for as long as
                // the state lasts.
                EXPECT_FLOAT_EQ(toast->controller()->SlowFallFactor, 0.6f);
            }
        }
        // Landing ends the cling. Two more frames give the End event and the change of state time
        // to happen.
        StepFrames(2);
        EXPECT_EQ(clung, c.clings);
        if (c.clings) {
            // A single cling from start to landing makes exactly two events. Letting go and
            // grabbing again on the way down would add more.
            ASSERT_EQ(cling.size(), 2u);
            EXPECT_EQ(cling[0].second, CharacterEventMoments::Start);
            EXPECT_EQ(cling[1].second, CharacterEventMoments::End);
            EXPECT_NE(toast->MovementState.CurrentState, MovementStates::WallClinging);
        } else {
            EXPECT_TRUE(cling.empty());
        }
        GameObject::DestroyImmediate(floor);
        GameObject::DestroyImmediate(wall);
        GameObject::DestroyImmediate(toast->gameObject());
    }
    // The observer writes into a local vector, so it has to be taken off the bus before the test
    // returns.
    BusObserver::Remove(observer);
}

TEST_F(PlayerToastTest, TheFlyingToastDamagesWhatItsSweepMeetsEveryFrame) {
    PlayerToast* toast = Spawn(Vector3(0, 5, 0));
    GameObject* target =
        MakeBlock("Crate", Vector2(3, 5), Vector2(4, 1), PlatformerLayers::Default)->gameObject();
    // As a trigger the crate can be met by the sweep without stopping the toast.
    target->GetComponent<phys2d::BoxCollider2D>()->SetIsTrigger(true);
    auto* damagable = target->AddComponent<Damagable>();
    toast->controller()->GravityActive(false);
    toast->controller()->SetForce(Vector2(10, 0));
    // The first three frames show that the sweep alone does no harm: damage needs InAttack.
    StepFrames(3);
    EXPECT_EQ(damagable->damageCount(), 0) << "not in attack";
    toast->ToastState()->InAttack = true;
    StepFrames(4);
    // The damage is not limited to once for a target: four frames of contact give four hits.
    EXPECT_EQ(damagable->damageCount(), 4) << "once a frame while the sweep meets it";
}

TEST_F(PlayerToastTest, ALaunchDashesStraightUntilItsTimeOrAWallAndTripsSensorsOnTheWay) {
    PlayerToast* toast = Spawn(Vector3(0, 5, 0));
    auto* launch = toast->FindAbility<ToastCharacterSpeedlaunch>();
    ASSERT_NE(launch, nullptr);
    GameObject* sensorObject =
        MakeBlock("Sensor", Vector2(20, 5), Vector2(1, 3), PlatformerLayers::Props)->gameObject();
    sensorObject->GetComponent<phys2d::BoxCollider2D>()->SetIsTrigger(true);
    auto* sensor = sensorObject->AddComponent<SpeedySensor>();

    launch->LaunchByDirection(Vector2(1, 0));
    const int64_t launchFrame = Time::frameCount();
    EXPECT_EQ(toast->MovementState.CurrentState, MovementStates::Dashing);
    EXPECT_EQ(toast->ToastState()->DashingFrameCount, launchFrame);
    EXPECT_TRUE(toast->ToastState()->InAttack);
    EXPECT_EQ(toast->ToastState()->SpeedLaunchDirection, Direction::RIGHT);
    // The limit on vertical speed is raised for the dash and must be back at 40 once it ends.
    EXPECT_EQ(toast->controller()->Parameters.MaxVelocity, Vector2(100, 100));
    EXPECT_FALSE(toast->controller()->GravityActive());
    EXPECT_EQ(toast->controller()->Speed(), Vector2(100, 0));
    ASSERT_TRUE(StepUntil([&] { return toast->MovementState.CurrentState != MovementStates::Dashing; }, 200));
    // At 64 frames a second, frame 128 is exactly 2 s. The end needs more than that time to have
    // passed, so it falls on frame 129.
    EXPECT_EQ(Time::frameCount() - launchFrame, 129) << "the end by duration is strict";
    EXPECT_GE(sensor->triggerCount(), 1);
    EXPECT_TRUE(toast->controller()->GravityActive());
    EXPECT_EQ(toast->controller()->Parameters.MaxVelocity, Vector2(100, 40));

    // Into a wall: a sensor lying just before it is ignored, and the toast hangs 0.5 s.
    GameObject::DestroyImmediate(toast->gameObject());
    PlayerToast* other = Spawn(Vector3(300, 5, 0));
    // The sweep of the frame that meets the sensor meets the wall behind it too.
    MakeBlock("Wall", Vector2(318.8875f, 5), Vector2(1, 10));
    GameObject* late =
        MakeBlock("Late", Vector2(318.2875f, 5), Vector2(0.2f, 3), PlatformerLayers::Props)->gameObject();
    late->GetComponent<phys2d::BoxCollider2D>()->SetIsTrigger(true);
    auto* lateSensor = late->AddComponent<SpeedySensor>();
    other->FindAbility<ToastCharacterSpeedlaunch>()->LaunchByDirection(Vector2(1, 0));
    ASSERT_TRUE(StepUntil([&] { return other->MovementState.CurrentState != MovementStates::Dashing; }, 200));
    int hang = 0;
    // Counts the frames the toast hangs on the wall before gravity returns: 32 frames are 0.5 s,
    // longer than the 13 after an ordinary flight into a wall.
    while (!other->controller()->GravityActive() && hang < 100) {
        ++hang;
        StepFrames(1);
    }
    EXPECT_EQ(hang, 32);
    EXPECT_EQ(lateSensor->triggerCount(), 0) << "only the hits before the one ahead of the wall count";

    // A force that is not finite or is zero launches nothing, with one warning.
    for (const Vector2 force : {Vector2(0, 0), Vector2(std::nanf(""), 1)}) {
        // The log is emptied for each force, so the single warning expected belongs to this
        // launch.
        ClearLogs();
        other->FindAbility<ToastCharacterSpeedlaunch>()->Launch(force, nullptr);
        EXPECT_NE(other->MovementState.CurrentState, MovementStates::Dashing);
        EXPECT_EQ(CountLogs("launches nothing", LogLevel::Warning), 1);
    }
}

TEST_F(PlayerToastTest, FreeMoveEmptiesBothMasksAndTogglingOffRestoresThem) {
    PlayerToast* toast = Spawn(Vector3(0, 5, 0));
    auto* freeMove = toast->FindAbility<ToastCharacterFreeMove>();
    ASSERT_NE(freeMove, nullptr);
    // The mask is kept from before the free move, to compare with what is restored afterwards.
    const LayerMask platforms = toast->controller()->PlatformMask;
    freeMove->EnableFreeMove();
    EXPECT_TRUE(freeMove->FreeMoveEnable());
    EXPECT_EQ(toast->ConditionState.CurrentState, CharacterConditions::Frozen);
    EXPECT_EQ(toast->controller()->PlatformMask, LayerMask());
    EXPECT_EQ(toast->controller()->MovingPlatformMask, LayerMask());
    // The wall is put right over the toast. With empty masks the controller finds nothing to
    // collide with, so the toast is neither pushed out nor moved sideways.
    MakeBlock("Wall", Vector2(0, 5), Vector2(3, 3));
    StepFrames(5);
    EXPECT_NEAR(X(toast), 0, 1e-3f) << "it passed into the wall";
    freeMove->DisableFreeMove();
    // The restored mask and the condition are read one frame after switching off.
    StepFrames(1);
    EXPECT_EQ(toast->controller()->PlatformMask, platforms);
    EXPECT_NE(toast->ConditionState.CurrentState, CharacterConditions::Frozen);

    // Toggling off inside jelly floats it there.
    PlayerToast* other = Spawn(Vector3(20, 5, 0));
    auto* otherMove = other->FindAbility<ToastCharacterFreeMove>();
    otherMove->EnableFreeMove();
    MakeBlock("Jelly", Vector2(20, 5), Vector2(4, 4), PlatformerLayers::JellyBlock);
    // No frame is stepped after the jelly appears, so the check for jelly is made within this
    // call. The toast ends in the same state as after EnterJelly: Frozen and SwimmingIdle.
    otherMove->DisableFreeMove();
    EXPECT_EQ(other->ConditionState.CurrentState, CharacterConditions::Frozen);
    EXPECT_EQ(other->MovementState.CurrentState, MovementStates::SwimmingIdle);
}

// Loads the toast from its shipped character file instead of building it in code, so the order and
// the values written in that file are what is tested.
class ShippedToastFile : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The game's own classes are registered before the file is loaded, because the file can
        // only create components whose classes are known.
        ZuriCharacterClasses::Register();
        platformer::CharacterFile::RegisterAll();
    }
};

TEST_F(ShippedToastFile, CarriesItsAbilitiesInOrderWithTheFlipJumpBeforeTheButterStick) {
    std::shared_ptr<Template> source = Template::Load("Characters/Toast");
    ASSERT_NE(source, nullptr);
    MakeBlock("Floor", Vector2(0, -0.5f), Vector2(40, 1));
    GameObject* object = Instantiate(*source, Vector3(0, 0.2f, 0), Quaternion::identity());
    auto* toast = object->GetComponent<PlayerToast>();
    // 30 frames let the toast start its abilities and come to rest on the floor, which the jump at
    // the end needs.
    StepFrames(30);
    std::vector<std::string> order;
    for (CharacterAbility* ability : toast->abilities())
        order.push_back(typeid(*ability).name());
    // Gives the position of an ability, or the size of the list when it is missing. A missing one
    // therefore fails the next comparison in the chain, and the last comparison, against the size,
    // covers the final ability.
    auto at = [&](const std::type_info& type) {
        return std::find(order.begin(), order.end(), std::string(type.name())) - order.begin();
    };
    const auto jump = at(typeid(ToastCharacterFlipJump));
    EXPECT_LT(jump, at(typeid(ToastCharacterFlipJumpPreview)));
    EXPECT_LT(at(typeid(ToastCharacterFlipJumpPreview)), at(typeid(ToastCharacterSpeedlaunch)));
    EXPECT_LT(at(typeid(ToastCharacterSpeedlaunch)), at(typeid(ToastCharacterStickToButter)));
    EXPECT_LT(at(typeid(ToastCharacterStickToButter)), at(typeid(ZuriCharacterWallClinging)));
    EXPECT_LT(at(typeid(ZuriCharacterWallClinging)), at(typeid(ZuriCharacterSpinAttack)));
    EXPECT_LT(at(typeid(ZuriCharacterSpinAttack)), static_cast<std::ptrdiff_t>(order.size()));
    ASSERT_NE(toast->FlipJumpAbility(), nullptr);
    // Halfway through the charge the curve gives half, as an even growth would.
    EXPECT_FLOAT_EQ(toast->FlipJumpAbility()->jumpChargeCurve.Evaluate(0.5f), 0.5f);
    ASSERT_NE(toast->FlipJumpAbilityPreview()->lineDrawer(), nullptr);

    ASSERT_TRUE(toast->controller()->State.IsGrounded());
    // The same tap as on the toast built in code must give the same speeds, so the shipped values
    // agree with those the other tests use.
    toast->FlipJumpAbility()->OnButtonDown(1);
    toast->FlipJumpAbility()->OnButtonTrigger(1);
    EXPECT_NEAR(toast->controller()->Speed().x, 10, 1e-4f);
    EXPECT_NEAR(toast->controller()->Speed().y, 15.4919f, 1e-4f);
}

} // namespace
