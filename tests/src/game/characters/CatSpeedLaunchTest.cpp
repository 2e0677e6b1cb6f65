// The cat's dash and its butter hang against real colliders: what the dash's sweep meets (cat
// entrances by their facing, sensors behind walls, toasts in its tall test box, butter paddles by
// their bounce side), and the hang's input delay, range, let-go and pause.

#include "Drumel.Common/GameEvent.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/render/ImpulseSource.h"
#include "game/characters/PlayerToast.h"
#include "game/characters/PlayerZuri.h"
#include "game/characters/PlayerZuriState.h"
#include "game/characters/abilities/KittyCharacterDanglingGrabing.h"
#include "game/characters/abilities/KittyCharacterSpeedlaunch.h"
#include "game/characters/abilities/KittyCharacterStickToButter.h"
#include "game/characters/presentation/ScreenShake.h"
#include "game/gadgets/ButterPaddle.h"
#include "game/gadgets/KittyEntrance.h"
#include "game/gadgets/SpeedySensor.h"
#include "game/services/GameSettings.h"
#include "support/LevelPlay.h"
#include "support/PlatformerLevel.h"

#include <cmath>

using namespace engine;
using engine::platformer::MovementStates;
using engine::testing::MakeBlock;
using engine::testing::PlatformerLayers;

namespace {

// Half the side of the cat's square box. MakeBlock takes a centre and a size, so the floor's top
// is at -0.5 + 0.5 = 0, and a cat placed at y = 0.45 stands on it.
constexpr float kCatHalf = 0.45f;

// Tests build a cat with Cat(), set gadgets in its way, call EnterSpeedLaunch directly and then
// step frames. A frame is 1/64 s, so a dash at 80 units a second covers 1.25 units a frame; the
// distances and frame counts below rest on that.
class CatSpeedLaunchTest : public engine::testing::LevelPlayTest {
protected:
    // Builds the floor, the cat and its toast, and starts the two apart (InitAssembleState(0)).
    // The toast is linked as playerToast before the first frame and as orgToast after it. It lies
    // on the floor at x = 30, out of the way of the dashes flown at y = 3. May be called again
    // within a test once the earlier cat and toast are destroyed.
    void Cat(Vector3 at) {
        MakeBlock("Floor", Vector2(0, -0.5f), Vector2(80, 1));
        input();
        cat = SpawnCat(at);
        toast = SpawnToast(Vector3(30, 0.3f, 0));
        cat->playerToast = toast;
        StepFrames(1);
        cat->orgToast = toast;
        cat->InitAssembleState(0);
        launch = cat->speedLaunch();
        ASSERT_NE(launch, nullptr);
    }
    bool Dashing() const { return cat->MovementState.CurrentState == MovementStates::Dashing; }
    float X() const { return cat->transform()->position().x; }

    PlayerZuri* cat = nullptr;
    PlayerToast* toast = nullptr;
    KittyCharacterSpeedlaunch* launch = nullptr;
};

TEST_F(CatSpeedLaunchTest, TheDashStartsGravityFreeAndEndsAfterItsDuration) {
    Cat(Vector3(0, 3, 0));
    cat->EnterSpeedLaunch(Vector3(1, 0, 0));
    EXPECT_TRUE(Dashing());
    EXPECT_EQ(cat->ZuriState()->SpeedLaunchDirection, Direction::RIGHT);
    EXPECT_FALSE(cat->controller()->GravityActive());
    // 80 units a second to the right and nothing downwards: with gravity off the dash stays level.
    EXPECT_EQ(cat->controller()->Speed(), Vector2(80, 0));
    EXPECT_EQ(EventCount("GameEvent.KittyEnterSpeedLaunch"), 1);
    // Taken before the first step, so the difference below counts the dash's first frame too.
    const int64_t start = Time::frameCount();
    ASSERT_TRUE(StepUntil([&] { return !Dashing(); }, 200));
    // 2 s are 128 frames of 1/64 s. The dash ends when more than 2 s have passed, not at exactly 2
    // s, hence 129.
    EXPECT_EQ(Time::frameCount() - start, 129) << "2 s, strictly";
    EXPECT_TRUE(cat->controller()->GravityActive());
    EXPECT_EQ(cat->MovementState.CurrentState, MovementStates::Idle);
}

TEST_F(CatSpeedLaunchTest, ALightShakeStartsTheDash) {
    Cat(Vector3(0, 3, 0));
    GameSettings::instance()->ScreenShakeOn = true;
    GameObject::Create("Shake")->AddComponent<ScreenShake>();
    // One frame for the new shake component to start before the impulses are cleared; what is
    // measured after that comes from the dash.
    StepFrames(1);
    ClearImpulses();
    cat->EnterSpeedLaunch(Vector3(1, 0, 0));
    StepFrames(1);
    EXPECT_GT(CurrentImpulse().sqrMagnitude(), 0);
    // Leaves no impulse behind for whatever test runs next.
    ClearImpulses();
}

// The dash goes straight up into a mouth at y = 6. Turned by -90 degrees, the mouth's right axis
// (1, 0) becomes (0, -1), against the dash, and the cat is taken in. At 0 degrees it points right,
// the mouth is entered going left, and an upward dash goes through it.
TEST_F(CatSpeedLaunchTest, OnlyAnEntranceFacingTheDashTakesTheCatIn) {
    struct Case {
        const char* name;
        float angle;
        bool enters;
    };
    // The mouth's right axis points out of it: turned to point down, it is entered going up.
    for (const Case& c : {Case{"enter direction UP", -90, true}, Case{"enter direction LEFT", 0, false}}) {
        SCOPED_TRACE(c.name);
        Cat(Vector3(0, kCatHalf, 0));
        phys2d::BoxCollider2D* mouth =
            MakeBlock("Mouth", Vector2(0, 6), Vector2(1, 1), PlatformerLayers::Tube);
        mouth->transform()->SetEulerAngles(Vector3(0, 0, c.angle));
        auto* entrance = mouth->gameObject()->AddComponent<KittyEntrance>();
        // The event count runs on through both cases, so each compares with its own starting
        // value; the second begins with the first one's event already counted.
        const int before = EventCount("GameEvent.KittySpeedUpStart");
        cat->EnterSpeedLaunch(Vector3(0, 1, 0));
        // At 1.25 units a frame, ten frames cover 12.5 units from y = 0.45, well beyond the mouth
        // at 6 if nothing takes the cat in.
        StepFrames(10);
        EXPECT_EQ(EventCount("GameEvent.KittySpeedUpStart") - before, c.enters ? 1 : 0);
        if (c.enters)
            EXPECT_EQ(cat->transform()->position(), Vector3(9999, 9999, 0)) << "inside the tube";
        else
            EXPECT_GT(cat->transform()->position().y, 6) << "passed by";
        // Removed at once, so that the second case meets neither the first mouth nor the first
        // pair.
        GameObject::DestroyImmediate(entrance->gameObject());
        GameObject::DestroyImmediate(cat->gameObject());
        GameObject::DestroyImmediate(toast->gameObject());
    }
}

// The wall spans x 9.9 to 10.1 and the sensor behind it 10.2 to 10.8. One frame's sweep can reach
// across both: with the cat's centre at 8.75, its right edge goes from 9.2 to 10.45. What lies
// beyond the wall must therefore be left out although the sweep's full length touches it. The open
// sensor at x = 5 shows that sensors are tripped at all.
TEST_F(CatSpeedLaunchTest, ASensorBehindAThinWallIsNotTrippedAndTheWallEndsTheDashWithASlowFall) {
    Cat(Vector3(0, 3, 0));
    MakeBlock("Thin wall", Vector2(10, 3), Vector2(0.2f, 6));
    phys2d::BoxCollider2D* box =
        MakeBlock("Sensor", Vector2(10.5f, 3), Vector2(0.6f, 2), PlatformerLayers::Props);
    box->SetIsTrigger(true);
    auto* behind = box->gameObject()->AddComponent<SpeedySensor>();
    phys2d::BoxCollider2D* open = MakeBlock("Open", Vector2(5, 3), Vector2(0.5f, 2), PlatformerLayers::Props);
    open->SetIsTrigger(true);
    auto* before = open->gameObject()->AddComponent<SpeedySensor>();
    cat->EnterSpeedLaunch(Vector3(1, 0, 0));
    // 60 frames are fewer than the 129 of a full dash, so an end within them comes from the wall
    // and not from the duration.
    ASSERT_TRUE(StepUntil([&] { return !Dashing(); }, 60));
    EXPECT_GE(before->triggerCount(), 1);
    EXPECT_EQ(behind->triggerCount(), 0);
    EXPECT_LT(X(), 10);
    EXPECT_GT(cat->controller()->SlowFallFactor, 0);
    // 0.5 s are 32 frames; the 33rd is the first one past them.
    StepFrames(33);
    EXPECT_EQ(cat->controller()->SlowFallFactor, 0) << "0.5 s";
}

// The cat's box spans y 2.55 to 3.45, the test box of 2.7 height 1.65 to 4.35. The toast's centre
// is at 3 + 0.9 + 0.2 = 4.1 and its half height is 0.3, so its lower edge at 3.8 is inside the
// test box alone.
TEST_F(CatSpeedLaunchTest, AToastInTheTallTestBoxAlongTheDashIsCaught) {
    Cat(Vector3(0, 3, 0));
    toast->SetInControl(true);
    // Above the cat's own box but inside the test box of three times its height.
    toast->controller()->SetTransformPosition(Vector2(6, 3 + 2 * kCatHalf + 0.2f));
    // Without gravity the toast keeps its height until the dash gets there.
    toast->controller()->GravityActive(false);
    cat->EnterSpeedLaunch(Vector3(1, 0, 0));
    // Eight frames reach 10 units, past the toast at x = 6.
    StepFrames(8);
    EXPECT_TRUE(cat->IsAssembled);
}

// Turned by 90 degrees, the paddle's up axis (0, 1) becomes (-1, 0), against the rightward dash,
// and the cat is sent back. At -90 it becomes (1, 0), along the dash, and the paddle lets the cat
// by.
TEST_F(CatSpeedLaunchTest, APaddleFacingAwayIsPassedAndOneFacingTheCatBouncesItBackAtFullDashTime) {
    struct Case {
        const char* name;
        float angle;
        bool bounces;
    };
    // A paddle's up axis is its bounce direction.
    for (const Case& c :
         {Case{"bounce LEFT (towards the cat)", 90, true}, Case{"bounce RIGHT", -90, false}}) {
        SCOPED_TRACE(c.name);
        Cat(Vector3(0, 3, 0));
        phys2d::BoxCollider2D* box =
            MakeBlock("Paddle", Vector2(8, 3), Vector2(1, 3), PlatformerLayers::Props);
        box->transform()->SetEulerAngles(Vector3(0, 0, c.angle));
        box->gameObject()->tag = ButterPaddle::TAG;
        auto* paddle = box->gameObject()->AddComponent<ButterPaddle>();
        int triggers = 0;
        // The lambda holds a reference to this pass's counter; the paddle is destroyed before the
        // pass ends, so it never outlives it.
        paddle->onTrigger = [&] { ++triggers; };
        cat->EnterSpeedLaunch(Vector3(1, 0, 0));
        // Twelve frames are 15 units when nothing stops the cat, beyond the paddle at x = 8. After
        // a bounce they still leave the dash running, with exactly one trigger.
        StepFrames(12);
        EXPECT_EQ(triggers, c.bounces ? 1 : 0);
        if (c.bounces) {
            EXPECT_TRUE(Dashing());
            EXPECT_LT(cat->controller()->WorldSpeed().x, 0) << "sent back";
            EXPECT_EQ(cat->ZuriState()->SpeedLaunchDirection, Direction::LEFT);
            EXPECT_FALSE(cat->IsFacingRight);
        } else {
            EXPECT_GT(X(), 8);
        }
        GameObject::DestroyImmediate(box->gameObject());
        GameObject::DestroyImmediate(cat->gameObject());
        GameObject::DestroyImmediate(toast->gameObject());
    }
}

// One cat goes through the whole life of a hang: entering, the input delay, sliding to the end,
// letting go, the pause, and a second hang with the toast held below. The steps build on each
// other, so the frame counts between them must stay beyond the delays they wait out.
TEST_F(CatSpeedLaunchTest, TheButterHangWaitsForInputStaysWithinThePaddleAndPausesAfterLettingGo) {
    Cat(Vector3(0, 6, 0));
    phys2d::BoxCollider2D* box =
        MakeBlock("Paddle", Vector2(0, 7.5f), Vector2(1, 1), PlatformerLayers::Props);
    // A paddle unit's width is its scale.
    box->transform()->SetLocalScale(Vector3(3, 1, 1));
    // Turned over, the paddle's up axis points down at the cat, which starts below it at y = 6.
    box->transform()->SetEulerAngles(Vector3(0, 0, 180));
    box->gameObject()->tag = ButterPaddle::TAG;
    auto* paddle = box->gameObject()->AddComponent<ButterPaddle>();
    auto* hang = cat->FindAbility<KittyCharacterStickToButter>();
    ASSERT_NE(hang, nullptr);
    hang->EnterSticky(paddle);
    EXPECT_EQ(cat->MovementState.CurrentState, MovementStates::Dangling);
    EXPECT_FALSE(cat->controller()->GravityActive());
    // Held D from the start: nothing moves for the first 0.5 s.
    ASSERT_TRUE(Script(std::to_string(Time::frameCount() + 1) + " key down D\n"));
    StepFrames(64 + 5);
    const float dropped = cat->transform()->position().y;
    EXPECT_LT(dropped, 6 - 1) << "the drop below the paddle";
    StepFrames(30);
    EXPECT_GT(X(), 0.2f) << "slides along once input is read";
    // Enough frames to slide on to the paddle's end, where the cat must stay although D is still
    // held.
    StepFrames(120);
    const float safe = paddle->GetSafeMoveRange(cat->controller(), 100);
    // The scaled paddle is 3 wide, 1.5 to each side, less the cat's half width: 1.05. The 100
    // asked for is far beyond that, so the answer is the limit itself.
    EXPECT_NEAR(safe, 1.5f - kCatHalf, 1e-4);
    EXPECT_NEAR(X(), safe, 1e-4) << "held against the paddle's end";
    EXPECT_TRUE(cat->IsFacingRight);

    // D is released a frame before Q is pressed, so the letting go is not mixed with a slide.
    ASSERT_TRUE(Script(std::to_string(Time::frameCount() + 1) + " key up D\n" +
                       std::to_string(Time::frameCount() + 2) + " key down Q\n"));
    StepFrames(3);
    EXPECT_NE(cat->MovementState.CurrentState, MovementStates::Dangling);
    EXPECT_TRUE(cat->controller()->GravityActive());
    hang->EnterSticky(paddle);
    EXPECT_NE(cat->MovementState.CurrentState, MovementStates::Dangling) << "0.8 s before the next hang";
    // 0.8 s are 51.2 frames, so 52 are the first whole number past the pause.
    StepFrames(52);
    hang->EnterSticky(paddle);
    EXPECT_EQ(cat->MovementState.CurrentState, MovementStates::Dangling);

    // With a body held below, the toast-jump button lets only that go; pressed again, it floats off.
    auto* grab = cat->FindAbility<KittyCharacterDanglingGrabing>();
    ASSERT_NE(grab, nullptr);
    // 40 frames are 0.625 s, past the new hang's 0.5 s input delay; K pressed earlier would not be
    // read.
    StepFrames(40);
    grab->Grab(toast, 0.5f);
    ASSERT_TRUE(grab->HaveGrabbed());
    const int64_t now = Time::frameCount();
    // The two presses need the release between them to count as separate. The first two steps
    // below play the press and release at now + 1 and now + 2, the next three the second press at
    // now + 4 and one frame after it.
    ASSERT_TRUE(Script(std::to_string(now + 1) + " key down K\n" + std::to_string(now + 2) + " key up K\n" +
                       std::to_string(now + 4) + " key down K\n"));
    StepFrames(2);
    EXPECT_FALSE(grab->HaveGrabbed());
    EXPECT_EQ(cat->MovementState.CurrentState, MovementStates::Dangling) << "still hanging";
    StepFrames(3);
    EXPECT_NE(cat->MovementState.CurrentState, MovementStates::Dangling);
}

} // namespace
