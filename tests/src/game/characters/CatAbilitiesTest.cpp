// The cat's own movement and interaction abilities, driven by keys against real colliders and the
// shipped character file: the float jump and its pitch, the scratcher climb, butter bounces, the
// tube entrance and exit, the meow, pushing a crate and holding a character while dangling.

#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/GameUtil.h"
#include "Vesk.LD.Runtime/model/GameStats.h"
#include "engine/audio/SoundEngine.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/ScriptedInputBackend.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "game/characters/PlayerToast.h"
#include "game/characters/PlayerZuri.h"
#include "game/characters/PlayerZuriState.h"
#include "game/characters/ZuriInputManager.h"
#include "game/characters/abilities/KittyCharacterBounce.h"
#include "game/characters/abilities/KittyCharacterDanglingGrabing.h"
#include "game/characters/abilities/KittyCharacterEnterTube.h"
#include "game/characters/abilities/ZuriAbilitySwap.h"
#include "game/characters/abilities/ZuriCharacterFloat.h"
#include "game/gadgets/ButterPaddle.h"
#include "game/gadgets/CarriableObject.h"
#include "game/gadgets/KittyEntrance.h"
#include "support/LevelPlay.h"
#include "support/PlatformerLevel.h"

#include <algorithm>
#include <cmath>
#include <memory>

using namespace engine;
using engine::platformer::MovementStates;
using engine::testing::MakeBlock;
using engine::testing::PlatformerLayers;

namespace {

// Plays the cat through scheduled keys on a level built from plain blocks, then checks positions,
// speeds, sounds, events and counters. A test builds its colliders, calls Cat() for a cat and its
// toast, schedules keys on absolute frame numbers and steps the level to the frame it wants to
// look at. Time is counted in frames of 1/64 s, so frame arithmetic and seconds can be compared
// directly. SetUp has to run the base fixture before it creates the input manager and the key
// script, and TearDown releases the script before the base fixture goes.
class CatAbilitiesTest : public engine::testing::LevelPlayTest {
protected:
    void SetUp() override {
        LevelPlayTest::SetUp();
        GameObject::Create("Input")->AddComponent<ZuriInputManager>();
        scriptOwner = std::make_unique<input::ScriptedInputBackend>();
    }
    void TearDown() override {
        // Released by hand because a member would otherwise live until the fixture's destructor,
        // which runs after the base TearDown.
        scriptOwner.reset();
        LevelPlayTest::TearDown();
    }

    // Spawns the cat at the given point and a toast 30 units to its right, out of the way of the
    // test. One frame runs between spawning and the calls that give the toast control and set the
    // assemble state, so both characters have been stepped once by then.
    PlayerZuri* Cat(Vector3 at, bool assembled) {
        cat = SpawnCat(at);
        toast = SpawnToast(Vector3(at.x + 30, 0.3f, 0));
        cat->playerToast = toast;
        StepFrames(1);
        toast->SetInControl(true);
        // State 1 joins cat and toast, state 0 keeps them separate with the toast in control.
        cat->InitAssembleState(assembled ? 1 : 0);
        return cat;
    }

    float Y() const { return cat->transform()->position().y; }
    float X() const { return cat->transform()->position().x; }
    int64_t Now() const { return Time::frameCount(); }

    // Held by pointer so that SetUp and TearDown decide when the backend exists; script() may be
    // used only between them.
    std::unique_ptr<input::ScriptedInputBackend> scriptOwner;
    input::ScriptedInputBackend& script() { return *scriptOwner; }
    // Null until Cat() runs. A test that destroys the pair and calls Cat() again gets both
    // pointers replaced.
    PlayerZuri* cat = nullptr;
    PlayerToast* toast = nullptr;
};

TEST_F(CatAbilitiesTest, TheAssembledCatJumpsThreeUnitsAndThenFloatsWithARisingPitch) {
    MakeBlock("Floor", Vector2(0, -0.5f), Vector2(40, 1));
    Cat(Vector3(0, 0.45f, 0), true);
    StepFrames(10);
    const float startY = Y();
    const int jumpsBefore = GameStats::ZuriJumpTimes;
    // Keys are set for the next frame at the earliest, as the current one has already been
    // stepped.
    const int64_t press = Now() + 1;
    script().Key(press, "Space", true);
    script().Key(press + 2, "Space", false);
    float peak = startY;
    int64_t peakFrame = 0;
    // Forty frames are 0.625 s, longer than the expected rise of 0.447 s (about 28.6 frames), so
    // the peak falls inside the window.
    while (Now() < press + 40) {
        StepFrames(1);
        // The strict comparison keeps the first frame at the greatest height, so a flat top does
        // not push the measured time later.
        if (Y() > peak) {
            peak = Y();
            peakFrame = Now();
        }
    }
    EXPECT_NEAR(peak - startY, 3, 0.005);
    EXPECT_NEAR((peakFrame - press) / 64.0, 0.447, 1.5 / 64);
    EXPECT_EQ(SoundPosts("Play_sfx_zuri_jump"), 1);

    // A second jump, and 0.3 s after its press, in the air: a float.
    for (int i = 0; i < 120 && !cat->controller()->State.IsGrounded(); ++i)
        StepFrames(1);
    ZuriCharacterFloat* jump = cat->zuriFloat();
    ASSERT_NE(jump, nullptr);
    const int64_t again = Now() + 2;
    script().Key(again, "Space", true);
    script().Key(again + 2, "Space", false);
    // 19 frames are 19 / 64 = 0.297 s, the 0.3 s named above.
    const int64_t second = again + 19;
    script().Key(second, "Space", true);
    script().Key(second + 2, "Space", false);
    // Stops exactly on the frame of the second press, which makes the later frame counts run from
    // the float itself.
    StepFrames(second - Now());
    EXPECT_EQ(SoundPosts("Play_sfx_zuri_float"), 1);
    audio::SoundEngine& sound = audio::SoundEngine::Get();
    EXPECT_FLOAT_EQ(sound.GetRTPCValue("risejump", jump->gameObject(), -1), 20);
    // The count rises by three: the first jump, the second jump and the float.
    EXPECT_EQ(GameStats::ZuriJumpTimes, jumpsBefore + 3);
    // 92 frames are 1.4375 s and the pitch value still holds; four more make 96 frames, 1.5 s, by
    // which it has dropped from 20 to 10.
    StepFrames(92);
    EXPECT_FLOAT_EQ(sound.GetRTPCValue("risejump", jump->gameObject(), -1), 20) << "1.44 s after the float";
    StepFrames(4);
    EXPECT_FLOAT_EQ(sound.GetRTPCValue("risejump", jump->gameObject(), -1), 10);
}

TEST_F(CatAbilitiesTest, TheSeparateCatCannotJump) {
    MakeBlock("Floor", Vector2(0, -0.5f), Vector2(40, 1));
    Cat(Vector3(0, 0.45f, 0), false);
    StepFrames(10);
    const float startY = Y();
    script().Key(Now() + 1, "Space", true);
    // Thirty frames cover the whole rise of an assembled jump, so a jump here would show in the
    // height.
    StepFrames(30);
    EXPECT_NEAR(Y(), startY, 1e-4);
    EXPECT_EQ(SoundPosts("Play_sfx_zuri_jump"), 0);
}

TEST_F(CatAbilitiesTest, PushingIntoAScratcherWallClimbsItAndHopsOverItsTop) {
    MakeBlock("Floor", Vector2(0, -0.5f), Vector2(40, 1));
    phys2d::BoxCollider2D* wall = MakeBlock("Scracher", Vector2(1.5f, 2), Vector2(1, 4));
    // The tag, spelt this way, is what makes a wall climbable. APlainWallStartsNoClimb uses the
    // same block without it.
    wall->gameObject()->tag = "Scracher";
    Cat(Vector3(0, 0.45f, 0), false);
    StepFrames(5);
    script().Key(Now() + 1, "D", true);
    PlayerZuriState* state = cat->ZuriState();
    for (int i = 0; i < 40 && !state->IsWallClimbing; ++i)
        StepFrames(1);
    ASSERT_TRUE(state->IsWallClimbing);
    EXPECT_FALSE(cat->controller()->GravityActive());
    // Letting go of D does not drop the cat; it stays on the wall and goes idle.
    script().Key(Now() + 1, "D", false);
    StepFrames(3);
    EXPECT_EQ(cat->MovementState.CurrentState, MovementStates::Idle) << "hanging still";
    // The approach may already have posted climb sounds, so later checks compare with these counts
    // and not with zero.
    const int starts = SoundPosts("Play_sfx_zuri_climb"), stops = SoundPosts("Stop_sfx_zuri_climb");
    const float fromY = Y();
    script().Key(Now() + 1, "W", true);
    // W goes down on the first of the 33 frames, which leaves 32 frames of climbing, or 0.5 s. At
    // 6 units per second that is about 3 units.
    StepFrames(33);
    EXPECT_NEAR((Y() - fromY) / (32 / 64.0f), 6, 0.3) << "climbs at 6 units per second";
    EXPECT_EQ(SoundPosts("Play_sfx_zuri_climb"), starts + 1);
    EXPECT_EQ(cat->MovementState.CurrentState, MovementStates::Walking);
    script().Key(Now() + 1, "W", false);
    StepFrames(3);
    EXPECT_EQ(SoundPosts("Stop_sfx_zuri_climb"), stops + 1);

    // Up to the top of the strip: the climb ends with a hop over it.
    script().Key(Now() + 1, "W", true);
    // Position is saved before each step, so when the loop ends these hold the last climbing frame
    // and the hop is measured as one frame's move: about 0.5 across and more than 0.4 up.
    float lastX = X(), lastY = Y();
    for (int i = 0; i < 120 && state->IsWallClimbing; ++i) {
        lastX = X();
        lastY = Y();
        StepFrames(1);
    }
    EXPECT_FALSE(state->IsWallClimbing);
    EXPECT_NEAR(X() - lastX, 0.5f, 0.05f);
    EXPECT_GT(Y(), lastY + 0.4f);
}

TEST_F(CatAbilitiesTest, HoldingAwayForNineteenFramesKeepsTheClimbAndTheTwentiethLetsGo) {
    MakeBlock("Floor", Vector2(0, -0.5f), Vector2(40, 1));
    // The strip reaches from 0 to 30, far too high for the cat to end the climb at its top during
    // the test.
    phys2d::BoxCollider2D* wall = MakeBlock("Scracher", Vector2(1.5f, 15), Vector2(1, 30));
    wall->gameObject()->tag = "Scracher";
    Cat(Vector3(0, 0.45f, 0), false);
    script().Key(Now() + 1, "D", true);
    for (int i = 0; i < 40 && !cat->ZuriState()->IsWallClimbing; ++i)
        StepFrames(1);
    ASSERT_TRUE(cat->ZuriState()->IsWallClimbing);
    script().Key(Now() + 1, "D", false);
    // A goes down one frame after D is released, so the two keys never overlap.
    const int64_t away = Now() + 2;
    script().Key(away, "A", true);
    // The frame `away` counts as the first, so `away + 18` is the nineteenth and one more step
    // reaches the twentieth.
    StepFrames(away + 18 - Now());
    EXPECT_TRUE(cat->ZuriState()->IsWallClimbing) << "19 frames";
    StepFrames(1);
    EXPECT_FALSE(cat->ZuriState()->IsWallClimbing) << "the 20th";
}

TEST_F(CatAbilitiesTest, APlainWallStartsNoClimb) {
    MakeBlock("Floor", Vector2(0, -0.5f), Vector2(40, 1));
    MakeBlock("Wall", Vector2(1.5f, 2), Vector2(1, 4));
    Cat(Vector3(0, 0.45f, 0), false);
    script().Key(Now() + 1, "D", true);
    StepFrames(40);
    EXPECT_FALSE(cat->ZuriState()->IsWallClimbing);
}

// A floor paddle: a platform to stand on and the paddle's own collider on the props layer.
ButterPaddle* FloorPaddle(float factor) {
    // Platform and paddle fill the same rectangle, with their tops at y = 0. The cat stands on the
    // first while the second, on another layer, is what bounces it.
    MakeBlock("Floor", Vector2(0, -0.5f), Vector2(20, 1));
    phys2d::BoxCollider2D* box =
        MakeBlock("Paddle", Vector2(0, -0.5f), Vector2(20, 1), PlatformerLayers::Props);
    box->gameObject()->tag = ButterPaddle::TAG;
    auto* paddle = box->gameObject()->AddComponent<ButterPaddle>();
    paddle->bounceFactor = factor;
    return paddle;
}

TEST_F(CatAbilitiesTest, AFloorPaddleBouncesTheCatToTheEstimatedHeightOfItsFall) {
    struct Case {
        float dropHeight;
        float apex;
        float tolerance;
    };
    // Heights are measured from the point of contact. Both bounces go higher than the drop: 12
    // units down give 15.32 up, and 5 down give 13.
    const Case cases[] = {{12, 15.32f, 0.02f}, {5, 13, 0.02f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dropHeight);
        FloorPaddle(1);
        Cat(Vector3(0, c.dropHeight + 0.45f, 0), false);
        bool landed = false;
        // The very low start lets the first sample after landing become the apex.
        float contactY = 0, apex = -1e9f;
        for (int i = 0; i < 400; ++i) {
            StepFrames(1);
            if (!landed && cat->controller()->State.IsGrounded()) {
                landed = true;
                contactY = Y();
            }
            if (landed)
                apex = std::max(apex, Y());
            // Falling alone is not enough to stop, because the speed may still point down around
            // the landing. The apex must also be more than 1 unit above the contact point.
            if (landed && cat->controller()->Speed().y < 0 && apex > contactY + 1)
                break;
        }
        ASSERT_TRUE(landed);
        EXPECT_NEAR(apex - contactY, c.apex, c.tolerance);
        EXPECT_EQ(SoundPosts("Play_sfx_butter_paddle_bounce"), 1);
        // The next case builds its own cat, toast, floor and paddle, so the present ones must go
        // or the two sets would overlap.
        Object::DestroyImmediate(cat->gameObject());
        Object::DestroyImmediate(toast->gameObject());
        for (GameObject* object : GameObject::FindObjectsOfType<GameObject>())
            if (object->name == "Floor" || object->name == "Paddle")
                Object::DestroyImmediate(object);
        // Clearing the log lets the next case again expect exactly one bounce sound.
        audio::SoundEngine::Get().ClearLog();
    }
}

TEST_F(CatAbilitiesTest, PaddleTriggersFollowTheBounceSideAndTheTriggerPause) {
    ButterPaddle* paddle = FloorPaddle(1);
    const Transform* tf = GameObject::Create("Above")->transform();
    const_cast<Transform*>(tf)->SetPosition(Vector3(0, 1, 0));
    // A body above the paddle passes with DOWN and fails with UP.
    EXPECT_TRUE(paddle->CanTrigger(tf, Direction::DOWN));
    EXPECT_FALSE(paddle->CanTrigger(tf, Direction::UP));
    const_cast<Transform*>(tf)->SetPosition(Vector3(0, -2, 0));
    EXPECT_FALSE(paddle->CanTrigger(tf, Direction::DOWN)) << "below the paddle";
    const_cast<Transform*>(tf)->SetPosition(paddle->transform()->position());
    EXPECT_FALSE(paddle->CanTrigger(tf, Direction::DOWN)) << "no direction at the paddle's own position";

    GameObject* narrow = GameObject::Create("Narrow");
    narrow->transform()->SetPosition(Vector3(10, 0, 0));
    narrow->transform()->SetLocalScale(Vector3(4, 1, 1));
    auto* strip = narrow->AddComponent<ButterPaddle>();
    Cat(Vector3(0, 5, 0), false);
    // The strip is 4 wide around x = 10 and so starts at 8. The expected value equals 8 plus half
    // the cat's width, which puts the body's edge on the strip's edge. A position already inside,
    // such as 10.2, comes back unchanged.
    EXPECT_FLOAT_EQ(strip->GetSafeMoveRange(cat->controller(), 0),
                    8.5f - (1 - cat->controller()->Width()) / 2);
    EXPECT_FLOAT_EQ(strip->GetSafeMoveRange(cat->controller(), 10.2f), 10.2f);
}

TEST_F(CatAbilitiesTest, PushingIntoACatEntranceEntersOnThe52ndFrameAndTheExitPushesOut) {
    MakeBlock("Floor", Vector2(0, -0.5f), Vector2(40, 1));
    MakeBlock("Mouth wall", Vector2(3.5f, 1), Vector2(1, 2));
    phys2d::BoxCollider2D* mouth =
        MakeBlock("Mouth", Vector2(2.5f, 0.5f), Vector2(1, 1), PlatformerLayers::Tube);
    // Half a turn makes the entrance face so that it is entered moving right, towards the wall
    // behind it.
    mouth->transform()->SetEulerAngles(Vector3(0, 0, 180));
    auto* entrance = mouth->gameObject()->AddComponent<KittyEntrance>();
    ASSERT_EQ(entrance->enterDirection(), Direction::RIGHT);
    Cat(Vector3(0, 0.45f, 0), false);
    KittyCharacterEnterTube* tube = cat->enterTube();
    ASSERT_NE(tube, nullptr);

    // Let go at the 40th frame of contact: the count starts again.
    script().Key(Now() + 1, "D", true);
    int64_t contact = 0;
    for (int i = 0; i < 120 && !contact; ++i) {
        StepFrames(1);
        if (tube->collidingTube())
            contact = Now();
    }
    ASSERT_GT(contact, 0);
    // `contact` is the first frame, so `contact + 39` is the fortieth. With a count that did not
    // restart, the cat would enter too early in the second push.
    script().Key(contact + 39, "D", false);
    const int64_t again = contact + 45;
    script().Key(again, "D", true);
    // Ends on the 51st frame of the second push, counting `again` as the first; the next step is
    // the 52nd, about 0.81 s in.
    StepFrames(again + 50 - Now());
    EXPECT_TRUE(tube->collidingTube());
    EXPECT_EQ(EventCount("GameEvent.EnterTubeEntrance"), 0) << "51 frames of contact";
    StepFrames(1);
    EXPECT_EQ(EventCount("GameEvent.EnterTubeEntrance"), 1) << "the 52nd";
    EXPECT_EQ(SoundPosts("Play_sfx_kitty_enter_tube"), 1);
    EXPECT_EQ(SoundPosts("Play_sfx_kitty_loop_tube_start"), 1);
    // While in the tube the cat is parked at this far point instead of being destroyed.
    EXPECT_EQ(cat->transform()->position(), Vector3(9999, 9999, 0));

    GameUtil::Dispatch(nullptr, GameEvent::ExitTubeEntrance, engine::Ref<KittyEntrance>(entrance));
    // The cat reappears one exit vector away from the mouth, moving left at 20, opposite to the
    // way it went in.
    const Vector3 out = entrance->transform()->position() + entrance->exitDirectionVector();
    EXPECT_NEAR(X(), out.x, 1e-4);
    EXPECT_NEAR(Y(), out.y, 1e-4);
    EXPECT_FLOAT_EQ(cat->controller()->Speed().x, -20);
    EXPECT_FALSE(cat->IsFacingRight);

    // An exit event with an empty entrance is answered with a warning.
    GameUtil::Dispatch(nullptr, GameEvent::ExitTubeEntrance, engine::Ref<KittyEntrance>());
    EXPECT_EQ(CountLogs("without a tube mouth", LogLevel::Warning), 1);
}

TEST_F(CatAbilitiesTest, MeowPlaysOneOfThreeAndSendsKittyMeow) {
    MakeBlock("Floor", Vector2(0, -0.5f), Vector2(40, 1));
    Cat(Vector3(0, 0.45f, 0), false);
    script().Key(Now() + 1, "M", true);
    StepFrames(3);
    EXPECT_EQ(EventCount("GameEvent.KittyMeow"), 1);
    // Which of the three voices plays is not fixed, so the test adds their counts and asks for one
    // in total.
    EXPECT_EQ(SoundPosts("Play_sfx_zuri_voice_5") + SoundPosts("Play_sfx_zuri_voice_6") +
                  SoundPosts("Play_sfx_zuri_voice_10"),
              1);
}

TEST_F(CatAbilitiesTest, TheAssembledCatPushesACrateByTenTimesTheFrameTime) {
    MakeBlock("Floor", Vector2(0, -0.5f), Vector2(40, 1));
    Cat(Vector3(0, 0.45f, 0), true);
    GameObject* crateObject = GameObject::Create("Crate");
    crateObject->transform()->SetPosition(Vector3(3, 0.25f, 0));
    CarriableObject* crate = CarriableObject::AddBody(*crateObject, Vector2(0.5f, 0.5f));
    StepFrames(5);
    script().Key(Now() + 1, "D", true);
    std::vector<float> seen;
    for (int i = 0; i < 60 && seen.size() < 4; ++i) {
        StepFrames(1);
        // Frames before the cat reaches the crate are left out, so the samples start with the
        // first push.
        if (crate->controller->Speed().x > 0)
            seen.push_back(crate->controller->Speed().x);
    }
    EXPECT_FALSE(cat->IsCarrying);
    ASSERT_GE(seen.size(), 3u);
    // Each push adds 10 / 64 = 0.15625 to the crate's speed. The difference is taken between the
    // second and third samples, which leaves the first moment of contact out.
    EXPECT_NEAR(seen[2] - seen[1], 10.0f / 64, 1e-4)
        << seen[0] << " " << seen[1] << " " << seen[2] << " " << seen[3];
}

} // namespace
