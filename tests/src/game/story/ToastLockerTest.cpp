// The toast locker on a straight path of 10 units at 10 units a second: the lock hides and holds the
// toast, the gates and the fire act once at their marks in order, the toast comes out at the path's
// end and a finished ride does not lock again; jump presses shake the locked toast only before the
// fire; a respawn in mid-ride brings the cage back empty, ready for another lock.

#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/GameUtil.h"
#include "DrumelRunTime/Vibrator.h"
#include "Vesk.LD.Runtime/model/TriggerTarget.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/spline/Spline.h"
#include "engine/spline/SplineFollower.h"
#include "game/characters/PlayerToast.h"
#include "game/characters/ZuriInputManager.h"
#include "game/gadgets/gates/FollowPath.h"
#include "game/story/PfSlideOne05ToastLocker.h"
#include "support/LevelPlay.h"

#include <fmt/format.h>

#include <string>

namespace {

using engine::Vector3;

// Builds a small stage in code, with a path, a follower, two gates, two fake toasts and a real
// one, and sends the locker over it. The fixture wires all of the locker's references by hand, and
// Lock sends the scene event that starts a ride. While the follower travels, its percent along the
// path decides when the gates and the fire act; the tests step time and read the states back.
class ToastLockerTest : public engine::testing::LevelPlayTest {
protected:
    void SetUp() override {
        LevelPlayTest::SetUp();
        engine::GameObject* pathObject = engine::GameObject::Create("Path");
        auto* spline = pathObject->AddComponent<engine::Spline>();
        // Ten units at the follower's speed of 10 make a ride of one second, so the percent equals
        // the seconds since the lock: 0.4 s in, it is 0.4.
        spline->SetPoints(std::vector<Vector3>{{0, 10, 0}, {10, 10, 0}});
        engine::GameObject* node = engine::GameObject::Create("Follower", pathObject->transform());
        follower = node->AddComponent<engine::SplineFollower>();
        follower->spline = spline;
        // The follower waits at the start until a lock sets it going.
        follower->follow = false;
        follower->followSpeed = 10;
        follower->applyRotation = false;
        auto* path = pathObject->AddComponent<FollowPath>();
        path->follower = follower;
        follower->SetPercent(0);

        // Spawned away from the path, so finding it at x = 10 after the ride shows that it came
        // out at the path's end.
        toast = SpawnToast({3, 1, 0});
        locker = engine::GameObject::Create("Locker")->AddComponent<PfSlideOne05ToastLocker>();
        locker->toast = toast;
        locker->inputManager = input();
        locker->followPath = path;
        locker->follower = follower;
        gate1 = engine::GameObject::Create("Gate 1")->AddComponent<TriggerTarget>();
        gate2 = engine::GameObject::Create("Gate 2")->AddComponent<TriggerTarget>();
        locker->gate1 = gate1;
        locker->gate2 = gate2;
        // The marks are fractions of the path and must rise in this order: gate 1 at 0.2, the fire
        // at 0.5, gate 2 at 0.7.
        locker->gate1At = 0.2f;
        locker->fireAt = 0.5f;
        locker->gate2At = 0.7f;
        // The fake toasts are children of the follower's node and so travel with it, while the
        // real toast is hidden and held in place.
        fake1 = engine::GameObject::Create("Fake Toast 1", node->transform());
        fake2 = engine::GameObject::Create("Fake Toast 2", node->transform());
        // Only the first fake toast, the one shown before the fire, has a vibrator, and it is set
        // to shake along x.
        vibrator = fake1->AddComponent<Vibrator>();
        vibrator->_x = true;
        fake1->SetActive(false);
        fake2->SetActive(false);
        locker->fakeToast1 = fake1;
        locker->fakeToast2 = fake2;
        locker->fakeToast1Vibrator = vibrator;
        StepFrames(2);
    }

    // Goes through the event system, as a trigger in a level would. The cast gives the null
    // argument its pointer type, since a bare nullptr has a type of its own.
    void Lock() {
        GameUtil::Dispatch(nullptr, GameEvent::TriggerTargetEvent, std::string("lock toast"),
                           static_cast<TriggerTarget*>(nullptr));
    }

    engine::SplineFollower* follower = nullptr;
    PlayerToast* toast = nullptr;
    PfSlideOne05ToastLocker* locker = nullptr;
    TriggerTarget* gate1 = nullptr;
    TriggerTarget* gate2 = nullptr;
    engine::GameObject* fake1 = nullptr;
    engine::GameObject* fake2 = nullptr;
    Vibrator* vibrator = nullptr;
};

TEST_F(ToastLockerTest, TheRideOpensTheGatesPassesTheFireAndLetsTheToastOutAtTheEnd) {
    // Another scene event names nothing the locker knows.
    GameUtil::Dispatch(nullptr, GameEvent::TriggerTargetEvent, std::string("unlock zizeri"),
                       static_cast<TriggerTarget*>(nullptr));
    EXPECT_FALSE(locker->locked());
    Lock();
    EXPECT_TRUE(locker->locked());
    EXPECT_FALSE(toast->isVisible);
    EXPECT_TRUE(fake1->activeSelf());
    EXPECT_FALSE(fake2->activeSelf());
    // Taken after the lock, as the place the hidden toast has to keep for the whole ride.
    const Vector3 heldAt = toast->transform()->position();
    struct Mark {
        double after;
        bool gate1, fire, gate2;
    };
    // Percent along the path after each step of 0.1 s (one unit): the marks act once they are passed.
    for (const Mark& mark : {Mark{0.1, false, false, false}, Mark{0.3, true, false, false},
                             Mark{0.6, true, true, false}, Mark{0.8, true, true, true}}) {
        // The stops at 0.1, 0.3, 0.6 and 0.8 each lie 0.1 from the nearest mark, so overshooting
        // by part of a frame's travel does not reach the next one. At 0.3 only gate 1 has acted;
        // at 0.6 the fire has too.
        while (follower->percent() < mark.after)
            StepFrames(1);
        EXPECT_EQ(gate1->State(), mark.gate1) << mark.after;
        EXPECT_EQ(fake2->activeSelf(), mark.fire) << mark.after;
        // The fire swaps the fake toasts: the first goes off in the same step as the second comes
        // on.
        EXPECT_EQ(fake1->activeSelf(), !mark.fire) << mark.after;
        EXPECT_EQ(gate2->State(), mark.gate2) << mark.after;
        EXPECT_TRUE(locker->locked());
        EXPECT_FLOAT_EQ(toast->transform()->position().x, heldAt.x) << "the locked toast is held";
    }
    // From 0.8 the ride needs another 0.2 s, so 0.3 s are enough to reach the end.
    StepSeconds(0.3);
    EXPECT_FALSE(locker->locked());
    EXPECT_TRUE(toast->isVisible);
    EXPECT_FALSE(fake1->activeSelf());
    EXPECT_FALSE(fake2->activeSelf());
    EXPECT_NEAR(toast->transform()->position().x, 10, 0.01);
    // The cage stays at the end: a second lock would only let the toast out again.
    Lock();
    EXPECT_FALSE(locker->locked());
    EXPECT_TRUE(toast->isVisible);
}

TEST_F(ToastLockerTest, JumpPressesShakeTheLockedToastOnlyBeforeTheFire) {
    // Script lines carry absolute frame numbers, so each press is placed relative to this frame.
    // If it is 100, press(2, "K") gives key down at 102 and key up at 103.
    const int64_t now = engine::Time::frameCount();
    const auto press = [&](int64_t frame, const char* key) {
        return fmt::format("{} key down {}\n{} key up {}\n", now + frame, key, now + frame + 1, key);
    };
    // The presses fall at frames 2, 10, 40 and 60. The steps below add up to 5, 12, 37, 42, 53 and
    // 62, so each look comes a few frames after a press or in the quiet between two.
    ASSERT_TRUE(Script(press(2, "K") + press(10, "K") + press(40, "O") + press(60, "U")));
    // Unlocked, a press shakes nothing.
    StepFrames(5);
    EXPECT_FLOAT_EQ(fake1->transform()->localPosition().x, 0);
    // At 0.01 units a second the cage hardly moves during the test, so it does not reach a mark by
    // itself.
    follower->followSpeed = 0.01f;
    Lock();
    StepFrames(7);
    EXPECT_NE(fake1->transform()->localPosition().x, 0) << "the struggle on Toast Jump";
    // Leads to frame 37, where the shake from frame 10 has died out and the fake toast is back at
    // 0.
    StepFrames(25);
    EXPECT_FLOAT_EQ(fake1->transform()->localPosition().x, 0);
    StepFrames(5);
    EXPECT_NE(fake1->transform()->localPosition().x, 0) << "the struggle on the right jump";
    StepFrames(11);
    // Called directly, because the slowed cage would not get to the fire in time.
    locker->PassFire();
    ASSERT_FALSE(fake1->activeSelf());
    StepFrames(9);
    // The tween is asked as well as the position, so a shake that happens to stand at 0 would
    // still be noticed.
    EXPECT_FALSE(vibrator->shakeTweenX.isTweening()) << "past the fire a press shakes nothing";
    EXPECT_FLOAT_EQ(fake1->transform()->localPosition().x, 0);
}

TEST_F(ToastLockerTest, ARespawnInMidRideBringsTheCageBackEmptyAndReadyToLockAgain) {
    Lock();
    // 0.4 s bring the cage to about 0.4, past gate 1 at 0.2 and short of the fire at 0.5.
    StepSeconds(0.4);
    ASSERT_GT(follower->percent(), 0.3);
    ASSERT_TRUE(gate1->State());
    GameUtil::Dispatch(nullptr, GameEvent::RespawnPlayer);
    EXPECT_FALSE(locker->locked());
    EXPECT_EQ(follower->percent(), 0);
    EXPECT_FALSE(fake1->activeSelf());
    // A follower still running would be at about 0.2 after this wait.
    StepSeconds(0.2);
    EXPECT_EQ(follower->percent(), 0) << "the cage waits at the start";
    Lock();
    EXPECT_TRUE(locker->locked());
    EXPECT_TRUE(fake1->activeSelf());
}

} // namespace
