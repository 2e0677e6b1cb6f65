// The ride's rider on a fixture course built in code: a straight track along z, the cat's box of 1 at
// its start, the toast's box beside it, and course objects placed around the cat on their layers.
// The rider stands still (speed 0) unless a case moves it; presses come from the input script.

#include "src/game/services/ProgressFixture.h"

#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/Flicker.h"
#include "DrumelRunTime/GameUtil.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayTrace.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics3d/BoxCollider.h"
#include "engine/render/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/hub/ride/RollerAwards.h"
#include "game/hub/ride/course/RollerBooster.h"
#include "game/hub/ride/course/RollerBoosterEnd.h"
#include "game/hub/ride/course/RollerCamManager.h"
#include "game/hub/ride/course/RollerCamTrigger.h"
#include "game/hub/ride/course/RollerCheckPointTrigger.h"
#include "game/hub/ride/course/RollerEnding.h"
#include "game/hub/ride/course/RollerPaddle.h"
#include "game/hub/ride/course/RollerPathBreak.h"
#include "game/hub/ride/course/RollerTrackRenderer.h"
#include "game/hub/ride/course/RollerTutorialTrigger.h"
#include "game/hub/ride/rider/RollerPlayerSplash.h"
#include "game/hub/ride/rider/RollerSFX.h"
#include "game/hub/ride/rider/RollerZuriAnimation.h"
#include "game/hub/ride/rider/RollerZuriPlayer.h"
#include "game/services/GameProgress.h"
#include "support/LevelPlay.h"

#include <fmt/format.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using engine::GameObject;
using engine::Vector3;
using engine::phys3d::BoxCollider;
using namespace progresstest;

namespace {

// Builds a rider with its follower, animation, sounds and two boxes, then lets frames run so that
// it meets objects placed on the obstacle, item and trigger layers. Presses go through the input
// script; the course's and the screen's answers are sent as game events. Results are read from the
// rider's flags and state, recorded events, sound posts and logs. The later fixtures add a world
// map, a worm hole or the parts of the rider's looks. Item count, camera number and load list are
// static and outlive a scene, so cases start from a fresh SetUp.
constexpr int kObstacles = 10;
constexpr int kCollect = 11;
constexpr int kTriggers = 12;
// 0.125 × (2 × 2 − 1): 24 frames of 1/64 s.
constexpr int kImmuneFrames = 24;

// Rider() only wires the parts together, while Riding() also starts the ride. A test that must
// change something before the start uses the first.
class RollerZuriPlayerTest : public engine::testing::LevelPlayTest {
protected:
    // The base comes first because the objects made here need its engine. The logs are cleared
    // last, so what the set-up itself logs is not counted by a test.
    void SetUp() override {
        LevelPlayTest::SetUp();
        RecordingLoadingManager::Loads().clear();
        GameObject::Create("Loading")->AddComponent<RecordingLoadingManager>();
        InstallSkins({});
        InstallProgressSettings(std::make_shared<GameProgressSettings>());
        // A value a started ride does not leave behind: the start sets the count to 0.
        RollerAwards::Collected = -1;
        ClearLogs();
    }
    // The list of loads is static, so it is emptied here too and does not reach the next test.
    void TearDown() override {
        RecordingLoadingManager::Loads().clear();
        LevelPlayTest::TearDown();
    }

    static engine::Spline* Track(const char* name, Vector3 from, Vector3 to) {
        auto* track = GameObject::Create(name)->AddComponent<engine::Spline>();
        track->SetPoints(std::vector<Vector3>{from, to});
        return track;
    }

    // The rider at the start of `track` (a fresh main track when none), not yet started.
    RollerZuriPlayer* Rider(bool intro = false, engine::Spline* track = nullptr) {
        input();
        if (!track)
            track = Track("Main", {0, 0, 0}, {0, 0, 100});
        // The follower moves this root, and the cat and the toast ride along as its children.
        // Parenting without keeping the world pose leaves both at the root's own place.
        GameObject* root = GameObject::Create("Rider");
        follower = root->AddComponent<engine::SplineFollower>();
        follower->spline = track;
        follower->SetPercent(0);
        GameObject* cat = GameObject::Create("Cat");
        cat->transform()->SetParent(root->transform(), false);
        GameObject* toast = GameObject::Create("Toast");
        toast->transform()->SetParent(root->transform(), false);
        animation = root->AddComponent<RollerZuriAnimation>();
        auto* sfx = root->AddComponent<RollerSFX>();
        sfx->hurt = "Play_ride_hurt";
        sfx->collect1 = "Play_ride_collect";
        animation->sfx = sfx;
        animation->zuriTF = cat->transform();
        animation->toastTF = toast->transform();
        flicker = GameObject::Create("Blink")->AddComponent<Flicker>();
        // These two numbers set how long the rider is immune, so kImmuneFrames has to change with
        // them.
        flicker->duration = 0.125f;
        flicker->times = 2;
        animation->immuteFlicker = flicker;
        rider = root->AddComponent<RollerZuriPlayer>();
        rider->zuriTF = cat->transform();
        rider->toastTF = toast->transform();
        rider->zuriAnimation = animation;
        rider->splineFollower = follower;
        rider->zuriCollider = cat->AddComponent<BoxCollider>();
        rider->toastCollider = toast->AddComponent<BoxCollider>();
        // The masks are built from the same constants that Thing and Trigger place objects with; a
        // thing on another layer is not found by that test.
        rider->obstacleLayer = engine::LayerMask::Of(kObstacles);
        rider->collectLayer = engine::LayerMask::Of(kCollect);
        rider->triggerLayer = engine::LayerMask::Of(kTriggers);
        // Standing still keeps each placed object at the distance the test gave it, however many
        // frames pass.
        rider->normalSpeed = 0;
        rider->playIntroOnAwake = intro;
        // The rider already holds the animation; this closes the circle, since the animation calls
        // back into the rider when a jump, a fall or the ending is over.
        animation->player = rider;
        return rider;
    }
    // The rider started and riding (without an intro).
    RollerZuriPlayer* Riding() {
        // The frame before the event lets the rider start and listen, and the one after it lets
        // the started ride run once before the test places anything.
        Rider();
        StepFrames(1);
        GameUtil::Dispatch(nullptr, GameEvent::MiniGameStart);
        StepFrames(1);
        return rider;
    }

    // A box of 0.2 reaches 0.1 to each side of its place, which the limits in TheTestsSizes count
    // on.
    static BoxCollider* Thing(const char* name, Vector3 at, int layer, float size = 0.2f) {
        GameObject* object = GameObject::Create(name);
        object->SetLayer(layer);
        object->transform()->SetPosition(at);
        auto* box = object->AddComponent<BoxCollider>();
        box->size = Vector3(size, size, size);
        box->isTrigger = true;
        return box;
    }
    // Puts the component on the same object as its box and hands it the box where the type has a
    // mainCollider field, so that it can switch itself off once used.
    template <class T>
    static T* Trigger(const char* name, Vector3 at, float size = 0.2f) {
        BoxCollider* box = Thing(name, at, kTriggers, size);
        T* trigger = box->gameObject()->template AddComponent<T>();
        if constexpr (requires { trigger->mainCollider; })
            trigger->mainCollider = box;
        return trigger;
    }

    // Scripts the key down for the next frame and up for the one after, then steps both: called at
    // frame 10, it presses at 11 and releases at 12. The key is up again on return, so two calls
    // in a row count as two presses. The action is one frame old by then, which the timing tests
    // subtract.
    void Press(const char* key) {
        const int64_t at = engine::Time::frameCount() + 1;
        ASSERT_TRUE(Script(fmt::format("{} key down {}\n{} key up {}\n", at, key, at + 1, key)));
        StepFrames(2);
    }
    int Damages() const { return EventCount("GameEvent.RollerZuriDamage"); }
    int Overs() const { return EventCount("GameEvent.MiniGameGameOver"); }
    std::vector<std::string> ArgsOf(const std::string& name) const {
        std::vector<std::string> out;
        for (const EventRecord& record : events())
            if (record.name == name)
                out.push_back(record.args);
        return out;
    }

    RollerZuriPlayer* rider = nullptr;
    RollerZuriAnimation* animation = nullptr;
    engine::SplineFollower* follower = nullptr;
    Flicker* flicker = nullptr;
};

// State and start are separate: without an intro the rider is InGame before it has started, and
// with one it has started while its state is still None. Each row sends its events after the first
// frame, then eight frames show whether the rider moves.
TEST_F(RollerZuriPlayerTest, TheStateTableFromTheStartOnward) {
    using S = RollerGameState;
    struct Case {
        const char* name;
        bool intro;
        std::vector<GameEvent> events;
        S state;
        bool started;
    };
    const std::vector<Case> cases{
        {"without intro, at once", false, {}, S::InGame, false},
        {"without intro, started", false, {GameEvent::MiniGameStart}, S::InGame, true},
        {"with intro, waiting", true, {}, S::None, true},
        {"with intro, its end", true, {GameEvent::RollerIntroEnd}, S::InGame, true},
        {"launch",
         false,
         {GameEvent::MiniGameStart, GameEvent::RollerBoosterLaunch},
         S::PathTransition,
         true},
        {"transition end",
         false,
         {GameEvent::MiniGameStart, GameEvent::RollerBoosterLaunch, GameEvent::RollerPathTransitionEnd},
         S::InGame,
         true},
        // The intro's own start ignores the frame's jump check.
        {"with intro, the frame's start", true, {GameEvent::MiniGameStart}, S::None, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Rider(c.intro);
        // This test needs movement, so it gives the rider a speed before the start.
        rider->normalSpeed = 4;
        StepFrames(1);
        for (GameEvent event : c.events)
            GameUtil::Dispatch(nullptr, event);
        // Taken after the events and before the frames, so the comparison sees the movement of
        // those eight frames alone.
        const double before = follower->percent();
        StepFrames(8);
        EXPECT_EQ(rider->gameState, c.state);
        EXPECT_EQ(rider->isGameStart, c.started);
        // Nothing moves before the start.
        EXPECT_EQ(follower->percent() > before, c.started);
        // The first scheme sent is 0 in each case, whatever the events did afterwards.
        EXPECT_EQ(ArgsOf("GameEvent.SetTouchControlScheme").front(), "0");
    }
}

TEST_F(RollerZuriPlayerTest, TheFramesJumpCheckStartsTheRideAndItsTouchControls) {
    RollerAwards::Collected = 7;
    Rider();
    StepFrames(1);
    // Being set up does not touch the count; the start does. A 7 left from an earlier ride
    // survives the first frame and is cleared by the event.
    EXPECT_EQ(RollerAwards::Collected, 7);
    GameUtil::Dispatch(nullptr, GameEvent::MiniGameStart);
    EXPECT_EQ(RollerAwards::Collected, 0);
    EXPECT_EQ(EventCount("GameEvent.MiniGameCheckTouchControl"), 1);
    // No frame passes between the dispatch and this check, so the start has to send its events
    // straight from the handler.
    EXPECT_EQ(ArgsOf("GameEvent.SetTouchControlScheme"), (std::vector<std::string>{"0", "8"}));
    EXPECT_TRUE(rider->isSurfing && rider->isAssembled);
}

// Walks through the presses with the hand-backs called directly, so no waiting is needed: the few
// frames used stay well within the 0.4 s of a jump. The first Space jumps, the second turns the
// jump into a float, and a third changes nothing.
TEST_F(RollerZuriPlayerTest, JumpFloatAndThrowPresses) {
    Riding();
    Press("Space");
    EXPECT_TRUE(rider->isJumping && !rider->isSurfing && !rider->isFloating);
    Press("Space");
    EXPECT_TRUE(rider->isFloating && !rider->isJumping);
    Press("Space");
    EXPECT_TRUE(rider->isFloating);
    // Called in place of the animation, which would report this when the fall is over.
    rider->OnFloatFallEnd();
    EXPECT_TRUE(rider->isSurfing && !rider->isFloating);
    Press("Q");
    EXPECT_FALSE(rider->isAssembled);
    EXPECT_EQ(EventCount("GameEvent.RollerZuriDisassemble"), 1);
    // No jump nor second throw without the toast on board.
    Press("Space");
    Press("Q");
    EXPECT_TRUE(rider->isSurfing);
    EXPECT_EQ(EventCount("GameEvent.RollerZuriDisassemble"), 1);
    // The catch brings the presses back: the same Space that was ignored above now jumps.
    rider->OnToastFallComplete();
    EXPECT_TRUE(rider->isAssembled);
    EXPECT_EQ(EventCount("GameEvent.RollerZuriAssemble"), 1);
    Press("Space");
    EXPECT_TRUE(rider->isJumping);
    rider->OnJumpComplete();
    EXPECT_TRUE(rider->isSurfing && !rider->isJumping);
}

// The same booster has two outcomes, chosen by whether the rider surfs or is in the air when they
// meet. Its collider is switched off and the follower stopped in both.
TEST_F(RollerZuriPlayerTest, ABoosterMetSurfingKillsAndInTheAirStartsTheCharge) {
    for (const bool airborne : {false, true}) {
        SCOPED_TRACE(airborne ? "in the air" : "surfing");
        TearDown();
        SetUp();
        Riding();
        if (airborne)
            Press("Space");
        auto* booster = Trigger<RollerBooster>("Booster", {0, 0, 0.3f});
        GameObject* anchor = GameObject::Create("Anchor");
        booster->anchor = anchor->transform();
        // A marker value: starting a charge resets it to 0, and a death leaves the 0.5 as it was.
        animation->boosterValue = 0.5f;
        StepFrames(1);
        EXPECT_FALSE(booster->mainCollider->enabled());
        EXPECT_EQ(booster->inBooster, airborne);
        EXPECT_EQ(Overs(), airborne ? 0 : 1);
        // Dying on a booster does not change the state, so isGameOver is what tells the two cases
        // apart from a plain ride.
        EXPECT_EQ(rider->gameState, airborne ? RollerGameState::InBooster : RollerGameState::InGame);
        EXPECT_EQ(rider->isGameOver, !airborne);
        EXPECT_EQ(animation->boosterValue, airborne ? 0.0f : 0.5f);
        EXPECT_FALSE(follower->follow);
    }
}

TEST_F(RollerZuriPlayerTest, APathBreakTakesOnlyASurfingRider) {
    for (const bool airborne : {false, true}) {
        SCOPED_TRACE(airborne ? "jumping" : "surfing");
        TearDown();
        SetUp();
        Riding();
        if (airborne)
            Press("Space");
        BoxCollider* gap = Thing("Gap", {0, 0, 0}, kTriggers);
        gap->gameObject()->AddComponent<RollerPathBreak>();
        // Press has used two frames already, so the jump is about five frames old at the end, far
        // from its 25.6, and the rider is still in the air over the gap.
        StepFrames(3);
        // Unlike a booster, a gap is not used up by the meeting; a rider who lands while still
        // over it can yet fall.
        EXPECT_TRUE(gap->enabled());
        EXPECT_EQ(Overs(), airborne ? 0 : 1);
        EXPECT_EQ(rider->gameState, airborne ? RollerGameState::InGame : RollerGameState::PathTransition);
        EXPECT_EQ(HasLog("Falling"), !airborne);
    }
}

// The rock stays on the rider all along, so a second damage can only wait for the immunity to end.
// The first hit comes in frame 1, the next 23 frames bring none, and the 24th brings the second.
TEST_F(RollerZuriPlayerTest, ImmunityLastsTheWholeBlinkAndAnInstantKillIgnoresIt) {
    Riding();
    Thing("Rock", {0, 0, 0}, kObstacles);
    StepFrames(1);
    ASSERT_EQ(Damages(), 1);
    EXPECT_TRUE(rider->isImmute);
    StepFrames(kImmuneFrames - 1);
    EXPECT_EQ(Damages(), 1);
    StepFrames(1);
    EXPECT_EQ(Damages(), 2);
    EXPECT_EQ(SoundPosts("Play_ride_hurt"), 2);

    // The second hit has just made the rider immune again, and the rider is surfing, so this
    // booster must kill through the immunity.
    Trigger<RollerBooster>("Booster", {0, 0, 0});
    StepFrames(1);
    EXPECT_EQ(Overs(), 1);
    EXPECT_TRUE(rider->isGameOver);
}

// The immunity from the first hit must not swallow the other one in the same frame: both bodies
// are tested before it takes effect.
TEST_F(RollerZuriPlayerTest, TheCatAndTheThrownToastBothHitInOneFrame) {
    Riding();
    Press("Q");
    // Three above the cat, so that the rock is within reach of the cat alone and the bird within
    // reach of the toast alone.
    rider->toastTF->SetLocalPosition({0, 3, 0});
    Thing("Rock", {0, 0, 0}, kObstacles);
    Thing("Bird", {0, 3, 0}, kObstacles);
    StepFrames(1);
    EXPECT_EQ(Damages(), 2);
    std::vector<int64_t> frames;
    for (const EventRecord& record : events())
        if (record.name == "GameEvent.RollerZuriDamage")
            frames.push_back(record.frame);
    // With exactly two damages, equal first and last frames mean that both fell in one.
    EXPECT_EQ(frames.front(), frames.back());
}

TEST_F(RollerZuriPlayerTest, TheTestsSizes) {
    // The cat's box is 1 wide: obstacles within half of it, items within 1, wide triggers within 3;
    // the things are 0.2 wide.
    struct Case {
        const char* name;
        int layer;
        float x;
        bool met;
    };
    const std::vector<Case> cases{
        {"obstacle inside half the box", kObstacles, 0.55f, true},
        {"obstacle beyond half the box", kObstacles, 0.65f, false},
        {"item inside the box's width", kCollect, 1.05f, true},
        {"item beyond the box's width", kCollect, 1.15f, false},
        {"camera trigger inside three widths", kTriggers, 3.05f, true},
        {"camera trigger beyond three widths", kTriggers, 3.15f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Riding();
        BoxCollider* thing = Thing("Thing", {c.x, 0, 0}, c.layer);
        if (c.layer == kTriggers)
            thing->gameObject()->AddComponent<RollerCamTrigger>()->index = 2;
        StepFrames(1);
        // Each layer leaves a different trace, and all three read 0 once the ride has started, so
        // a single number can serve for the comparison.
        const int seen = c.layer == kObstacles ? Damages()
                         : c.layer == kCollect ? RollerAwards::Collected
                                               : EventCount("GameEvent.RollerCamActive");
        EXPECT_EQ(seen, c.met ? 1 : 0);
    }
}

// One frame takes ten items at most. The two left over are not lost, since they are still there
// for the next frame's test, and each item is counted, heard and traced once.
TEST_F(RollerZuriPlayerTest, TwelveItemsInOnePlaceAreTenThenTwo) {
    Riding();
    std::vector<BoxCollider*> items;
    for (int i = 0; i < 12; ++i)
        items.push_back(Thing("Item", {0, 0, 0}, kCollect));
    engine::PlayTrace::OpenMemory();
    StepFrames(1);
    EXPECT_EQ(RollerAwards::Collected, 10);
    StepFrames(1);
    EXPECT_EQ(RollerAwards::Collected, 12);
    EXPECT_EQ(SoundPosts("Play_ride_collect"), 12);
    // An item taken is counted at once but leaves the scene a little later, so this check waits.
    StepSeconds(0.25);
    for (BoxCollider* item : items)
        EXPECT_FALSE(item->gameObject()->activeSelf());
    const std::vector<std::string> lines = engine::PlayTrace::Lines();
    engine::PlayTrace::Close();
    int traced = 0;
    // The comparison gives true or false, which adds 1 or 0.
    for (const std::string& line : lines)
        traced += line.find("ride collected") != std::string::npos;
    EXPECT_EQ(traced, 12);
}

// Follows one fall from end to end: the checkpoint is saved on the lower track with camera 2, a
// paddle moves the rider to the upper track with camera 4, and the fall has to undo both.
TEST_F(RollerZuriPlayerTest, AFallComesBackToTheCheckpointsTrackAndCamera) {
    engine::Spline* main = Track("Main", {0, 0, 0}, {0, 0, 100});
    engine::Spline* upper = Track("Upper", {50, 20, 0}, {50, 20, 100});
    Rider(false, main);
    // A quarter of a track of 100 is z 25, where the triggers below are placed.
    follower->SetPercent(0.25);
    StepFrames(1);
    GameUtil::Dispatch(nullptr, GameEvent::MiniGameStart);
    Trigger<RollerCamTrigger>("Cam", {0, 0, 25})->index = 2;
    Trigger<RollerCheckPointTrigger>("Check", {0, 0, 25});
    auto* manager = GameObject::Create("Cams")->AddComponent<RollerCamManager>();
    StepFrames(1);
    // The camera trigger and the checkpoint are met in the same frame, and the checkpoint still
    // saves the new camera rather than the one before.
    EXPECT_EQ(rider->checkPointCam, 2);
    EXPECT_EQ(EventCount("GameEvent.RollerCheckPointActive"), 1);
    // A paddle puts the rider on the upper track, where a camera trigger switches to 4.
    RollerPaddle* paddle = Trigger<RollerPaddle>("Paddle", {0, 0, 25});
    paddle->newCPU = upper;
    paddle->switchEndCamIndex = 4;
    StepFrames(1);
    EXPECT_EQ(rider->gameState, RollerGameState::PathTransition);
    // Enough for the paddle's bounce, its flight and the second after the landing, at which the
    // state returns to InGame.
    StepSeconds(3.5);
    ASSERT_EQ(follower->spline.Get(), upper);
    EXPECT_EQ(rider->gameState, RollerGameState::InGame);
    EXPECT_EQ(RollerCamManager::ActiveIndex, 4);
    EXPECT_FALSE(paddle->mainCollider->enabled());

    rider->GameOver();
    EXPECT_EQ(EventCount("GameEvent.BlankOutShow"), 0);
    // Half a second in frames of 1/64 s: the blackout is asked for after a pause, not at the
    // moment of the fall.
    StepFrames(32);
    EXPECT_EQ(ArgsOf("GameEvent.BlankOutShow"), std::vector<std::string>{"0.2000"});
    // Nothing in this scene plays the blackout, so the test reports its end. The rider is moved
    // back in answer to this event, and the checks below need no frame.
    GameUtil::Dispatch(nullptr, GameEvent::BlankOutShowEnd);
    EXPECT_EQ(follower->spline.Get(), main);
    EXPECT_DOUBLE_EQ(follower->percent(), 0.25);
    EXPECT_EQ(ArgsOf("GameEvent.RollerCamActive").back(), "2");
    EXPECT_EQ(manager->ActiveIndex, 2);
    EXPECT_TRUE(rider->isGameStart && rider->isSurfing && !rider->isGameOver);
    EXPECT_EQ(rider->gameState, RollerGameState::InGame);
    // The paddle was switched off by its use; the respawn makes it usable for the second try.
    EXPECT_TRUE(paddle->mainCollider->enabled());
    EXPECT_FALSE(manager->cams.size());
    // The picture is uncovered after another half second, once the rider is already back in place.
    StepFrames(32);
    EXPECT_EQ(ArgsOf("GameEvent.BlankOutHide"), std::vector<std::string>{"0.2000"});
}

// The second call falls within the pause before the blackout, and 40 frames are enough for that
// pause to end. A rider already over must not queue another respawn.
TEST_F(RollerZuriPlayerTest, TwoGameOversMakeOneBlackout) {
    Riding();
    rider->GameOver();
    rider->GameOver();
    StepFrames(40);
    EXPECT_EQ(EventCount("GameEvent.BlankOutShow"), 1);
    EXPECT_EQ(EventCount("GameEvent.RollerHideTutorial"), 1);
}

TEST_F(RollerZuriPlayerTest, ARideStartsOnItsFirstCameraWhateverTheLastRideLeft) {
    // The number is static, so a ride that ended on camera 4 would hand it to the next one's first
    // checkpoint if the start did not set it back to 1.
    RollerCamManager::ActiveIndex = 4;
    Riding();
    EXPECT_EQ(RollerCamManager::ActiveIndex, 1);
    Trigger<RollerCheckPointTrigger>("Check", {0, 0, 0});
    StepFrames(1);
    EXPECT_EQ(rider->checkPointCam, 1);
}

// All triggers lie within reach and are met in one frame, so a tutorial can be shown, another
// hidden and the ending begun together.
TEST_F(RollerZuriPlayerTest, TheEndingAndTheCourseTriggers) {
    Riding();
    auto* tutorial = Trigger<RollerTutorialTrigger>("Tutorial", {0, 0, 0});
    auto* hide = Trigger<RollerTutorialTrigger>("Hide", {0, 0, 0.1f});
    // A trigger without a key hides the tutorial instead of showing one.
    hide->tutorialKey.clear();
    auto* end = Trigger<RollerEnding>("Ending", {0, 0, 0.2f});
    end->jumpPad = GameObject::Create("Pad")->transform();
    StepFrames(1);
    EXPECT_EQ(ArgsOf("GameEvent.RollerShowTutorial"),
              std::vector<std::string>{"\"" + tutorial->tutorialKey + "\""});
    EXPECT_EQ(EventCount("GameEvent.RollerHideTutorial"), 1);
    EXPECT_EQ(rider->gameState, RollerGameState::EndingStart);
    EXPECT_EQ(rider->ending.Get(), end);
    EXPECT_EQ(ArgsOf("GameEvent.RollerCamActive"), std::vector<std::string>{"3"});
    // The pad is moved over time, and 1.5 s is enough for it to come to rest at its full distance
    // of 5.
    StepSeconds(1.5);
    EXPECT_NEAR(end->jumpPad->localPosition().z, 5, 1e-4);
    // Called in place of the ending's jump, whose landing would make this call.
    rider->EnterEndingState();
    EXPECT_EQ(rider->gameState, RollerGameState::InEnding);
}

TEST_F(RollerZuriPlayerTest, ABoosterEndTakesItsSpeedAndFloats) {
    Riding();
    // In the air first, since a surfing rider would be killed by the booster.
    Press("Space");
    Trigger<RollerBooster>("Booster", {0, 0, 0})->anchor = GameObject::Create("Anchor")->transform();
    StepFrames(1);
    ASSERT_EQ(rider->gameState, RollerGameState::InBooster);
    // Sent directly to spare the ten presses; what the rider does on a launch hangs on the event.
    GameUtil::Dispatch(nullptr, GameEvent::RollerBoosterLaunch);
    EXPECT_EQ(follower->followSpeed, rider->boostSpeed);
    EXPECT_EQ(ArgsOf("GameEvent.RollerCamActive"), std::vector<std::string>{"5"});
    Trigger<RollerBoosterEnd>("End", {0, 0, 0})->speed = 7;
    StepFrames(1);
    // The end's own speed wins over boostSpeed and over the rider's normal speed of 0.
    EXPECT_EQ(follower->followSpeed, 7);
    EXPECT_EQ(rider->gameState, RollerGameState::InGame);
    EXPECT_TRUE(rider->isFloating && !rider->isSurfing);
    EXPECT_EQ(EventCount("GameEvent.RollerBoosterEnd"), 1);
    EXPECT_TRUE(HasLog("RollerBoosterLaunch"));
}

// The world W01 at L03, the last level, already finished or not.
class RollerFinishTest : public RollerZuriPlayerTest {
protected:
    // Installs a map with one level and makes it the current one. ShouldSave is cleared last,
    // after a possible finish, so that finding it set later is the rider's doing.
    void World(bool finished) {
        // The name is written out in full because this method is also called World and hides the
        // helper.
        InstallWorlds({{"W01", progresstest::World("W01", "W02", {Node("L03", true, "")})}});
        GameProgress::SetCurrentWorld("W01");
        GameProgress::SetCurrentLevel("L03");
        if (finished)
            GameProgress::FinishCurrentLevel();
        GameProgress::ShouldSave = false;
    }
    static bool Finished() { return GameProgress::IsCurrentLevelFinished(); }
    static EnterWorldBaseReason Reason() { return GameProgress::GetEnterWorldBaseReason(); }
    const std::vector<std::string>& loads() const { return RecordingLoadingManager::Loads(); }
};

// Whether the level was finished has to be looked up before it is marked; asked afterwards, a
// first finish would look like a later one and tell the end reason. The save is asked for in both
// cases.
TEST_F(RollerFinishTest, TheFirstFinishMarksTheLevelAndALaterOneTellsTheEndReason) {
    for (const bool before : {false, true}) {
        SCOPED_TRACE(before ? "finished before" : "first finish");
        TearDown();
        SetUp();
        World(before);
        Riding();
        rider->FinishRoller();
        EXPECT_TRUE(Finished());
        EXPECT_EQ(Reason(), before ? EnterWorldBaseReason::RollerEnd_W01 : EnterWorldBaseReason::Finish_W01);
        EXPECT_TRUE(GameProgress::ShouldSave);
        // The load is requested a little after the finish, so the list is read two frames on.
        StepFrames(2);
        EXPECT_EQ(loads(), std::vector<std::string>{"World Base|whole"});
    }
}

// A skipped ride goes back with the same reason as a first finish, although the level stays
// unfinished.
TEST_F(RollerFinishTest, ASkipTellsTheFinishReasonAndMarksNothing) {
    World(false);
    Riding();
    GameUtil::Dispatch(nullptr, GameEvent::SkipLevel);
    EXPECT_FALSE(Finished());
    EXPECT_EQ(Reason(), EnterWorldBaseReason::Finish_W01);
    EXPECT_TRUE(GameProgress::ShouldSave);
    StepFrames(2);
    EXPECT_EQ(loads(), std::vector<std::string>{"World Base|whole"});
}

// Whichever way out comes first decides, and what follows is ignored. If a second finish were let
// through, it would find the level already marked and change the reason to RollerEnd_W01, and a
// second load would join the list.
TEST_F(RollerFinishTest, AFinishAfterASkipOrASecondFinishAsksForNothingMore) {
    struct Case {
        const char* name;
        bool skipFirst;
    };
    for (const Case c : {Case{"skip in the launch's two seconds", true}, Case{"finish twice", false}}) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        World(false);
        Riding();
        if (c.skipFirst)
            GameUtil::Dispatch(nullptr, GameEvent::SkipLevel);
        else
            rider->FinishRoller();
        StepFrames(1);
        // Both ways out are tried after the first one, so each order is covered with the same
        // lines.
        rider->FinishRoller();
        GameUtil::Dispatch(nullptr, GameEvent::SkipLevel);
        StepFrames(2);
        EXPECT_EQ(Finished(), !c.skipFirst);
        EXPECT_EQ(Reason(), EnterWorldBaseReason::Finish_W01);
        EXPECT_EQ(loads(), std::vector<std::string>{"World Base|whole"});
    }
}

// A finish or a skip during another load is dropped, not kept for later: nothing is marked, no
// reason is changed and no save is asked for.
TEST_F(RollerFinishTest, AFinishWhileAnotherLoadRunsWaitsForNothing) {
    World(false);
    Riding();
    const EnterWorldBaseReason before = Reason();
    LoadingManager::LoadingScreenRequested = true;
    rider->FinishRoller();
    GameUtil::Dispatch(nullptr, GameEvent::SkipLevel);
    // A static flag, put back before the checks so that it does not stay set for the tests that
    // follow.
    LoadingManager::LoadingScreenRequested = false;
    EXPECT_FALSE(Finished());
    EXPECT_EQ(Reason(), before);
    EXPECT_FALSE(GameProgress::ShouldSave);
}

// With no world installed there is no level to mark, yet the ride must still lead back to the hub
// rather than leave the player in it.
TEST_F(RollerFinishTest, AFinishWithoutAWorldMapMarksNothingWithOneWarning) {
    Riding();
    rider->FinishRoller();
    EXPECT_EQ(CountLogs("The ride ended without a world map's level to finish; nothing is marked",
                        engine::LogLevel::Warning),
              1);
    StepFrames(2);
    EXPECT_EQ(loads(), std::vector<std::string>{"World Base|whole"});
}

// Nine presses and ten stand on either side of the limit. The value must be exactly 1 at the
// launch, and at nine the follower is still held at the booster.
TEST_F(RollerZuriPlayerTest, TenPressesLaunchABoosterAndNineLeaveTheRiderWaiting) {
    for (const int presses : {9, 10}) {
        SCOPED_TRACE(presses);
        TearDown();
        SetUp();
        Riding();
        // This press makes the rider airborne and belongs to the jump; it is not one of the
        // presses that charge.
        Press("Space");
        Trigger<RollerBooster>("Booster", {0, 0, 0})->anchor = GameObject::Create("Anchor")->transform();
        StepFrames(1);
        ASSERT_EQ(rider->gameState, RollerGameState::InBooster);
        for (int i = 0; i < presses; ++i)
            Press("Space");
        EXPECT_EQ(EventCount("GameEvent.RollerBoosterLaunch"), presses == 10 ? 1 : 0);
        if (presses == 10)
            EXPECT_EQ(animation->boosterValue, 1.0f);
        else
            EXPECT_LT(animation->boosterValue, 1.0f);
        EXPECT_EQ(rider->gameState,
                  presses == 10 ? RollerGameState::PathTransition : RollerGameState::InBooster);
        EXPECT_EQ(follower->follow, presses == 10);
    }
}

// The pace counts as well as the number. Presses 13 frames apart are 13/64 s, about 0.2 s, and six
// of them launch; at 80 frames, 1.25 s, even ten do not, so earlier presses must lose their weight
// with time.
TEST_F(RollerZuriPlayerTest, SixQuickPressesLaunchTheEndingAndSlowerOnesNever) {
    struct Case {
        const char* name;
        int presses;
        int apart;
        bool launched;
    };
    for (const Case c :
         {Case{"a fifth of a second apart", 6, 13, true}, Case{"five quick ones", 5, 13, false},
          Case{"a second and a quarter apart", 10, 80, false}}) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Riding();
        rider->SetState(RollerGameState::InEnding);
        for (int i = 0; i < c.presses; ++i) {
            Press("Space");
            // Press itself takes two frames, so the rest of the distance is stepped here.
            StepFrames(c.apart - 2);
        }
        StepSeconds(0.25);
        EXPECT_EQ(EventCount("GameEvent.RollerEndingLaunch"), c.launched ? 1 : 0);
        EXPECT_EQ(rider->gameState, c.launched ? RollerGameState::EndingFinish : RollerGameState::InEnding);
        // The hub is loaded two seconds after the launch, and without a launch it is not loaded at
        // all.
        StepSeconds(2);
        EXPECT_EQ(RecordingLoadingManager::Loads().size(), c.launched ? 1u : 0u);
    }
}

// Here the animation hands back by itself. Each wait is checked from both sides: after Press and
// 23 frames the jump is 24 frames old, 0.375 s, and three frames later 27, about 0.42 s.
TEST_F(RollerZuriPlayerTest, TheJumpTheFloatAndTheThrowHandBackInTheirTimes) {
    Riding();
    Press("Space");
    // The press acted a frame ago; the jump lasts 0.4 s, 25.6 frames.
    StepFrames(23);
    EXPECT_TRUE(rider->isJumping);
    StepFrames(3);
    EXPECT_TRUE(rider->isSurfing && !rider->isJumping);

    // The toast is back 0.5 s after the throw.
    Press("Q");
    // One frame from the press and these 29 make 30, about 0.47 s; three more make 33, about 0.52
    // s.
    StepFrames(29);
    EXPECT_FALSE(rider->isAssembled);
    StepFrames(3);
    EXPECT_TRUE(rider->isAssembled);
    EXPECT_EQ(EventCount("GameEvent.RollerZuriAssemble"), 1);

    // A float lasts 0.7 s; a throw from it brings the cat down in the 0.4 s of the fall.
    Press("Space");
    Press("Space");
    ASSERT_TRUE(rider->isFloating);
    Press("Q");
    StepFrames(23);
    EXPECT_TRUE(rider->isFloating);
    // The float has lasted about 0.45 s by the end of this step, well short of its 0.7 s, so it is
    // the throw that has brought the cat down.
    StepFrames(3);
    EXPECT_TRUE(rider->isSurfing && !rider->isFloating && !rider->isJumping);
    EXPECT_NEAR(rider->zuriTF->localPosition().y, 0, 1e-5);
}

} // namespace

// The poses run one after another on the same rider, so each must also hide what the one before it
// showed. Putting the toast back on board shows both the board and the back; it is a pose such as
// surf or float that narrows them to one.
TEST_F(RollerZuriPlayerTest, ThePosesShowTheBoardTheBackOrTheThrownToast) {
    // No frame is stepped: the poses switch the objects at once and need no started ride.
    Rider();
    GameObject* board = GameObject::Create("Board");
    GameObject* back = GameObject::Create("Back");
    GameObject* thrown = GameObject::Create("Thrown");
    animation->surfToast = board;
    animation->backToast = back;
    animation->playerToast = thrown;
    struct Case {
        const char* name;
        // The lambdas below capture nothing, so they convert to this plain function pointer.
        void (*pose)(RollerZuriAnimation&);
        bool board, back, thrown;
    };
    const Case cases[] = {
        {"surf", [](RollerZuriAnimation& a) { a.PlaySurfPose(); }, true, false, false},
        {"float", [](RollerZuriAnimation& a) { a.PlayFloat(); }, false, true, false},
        {"thrown", [](RollerZuriAnimation& a) { a.SetAssemble(false); }, false, false, true},
        {"assembled", [](RollerZuriAnimation& a) { a.SetAssemble(true); }, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.pose(*animation);
        EXPECT_EQ(board->activeSelf(), c.board);
        EXPECT_EQ(back->activeSelf(), c.back);
        EXPECT_EQ(thrown->activeSelf(), c.thrown);
    }
}

TEST_F(RollerZuriPlayerTest, TheIntroEndsInItsOrderAndTheEndingJumpLandsInTheEnding) {
    Rider(true);
    GameObject* intro = GameObject::Create("Intro");
    GameObject* riding = GameObject::Create("Riding");
    animation->introPlayerGO = intro;
    animation->inGamePlayerGO = riding;
    StepFrames(1);
    EXPECT_TRUE(intro->activeSelf());
    EXPECT_FALSE(riding->activeSelf());
    // 2 s of 1/64 s from the start's frame.
    StepFrames(126);
    EXPECT_EQ(EventCount("GameEvent.RollerIntroEnd"), 0);
    // With the start's own frame this is the 128th, and 128/64 s make the intro's 2 s.
    StepFrames(1);
    // The scheme is counted just for the value 8, because a 0 is already sent when the rider is
    // set up and would stand in front of the order looked for.
    std::vector<std::string> order;
    for (const EventRecord& record : events())
        if (record.name == "GameEvent.RollerIntroEnd" ||
            record.name == "GameEvent.MiniGameCheckTouchControl" ||
            (record.name == "GameEvent.SetTouchControlScheme" && record.args == "8"))
            order.push_back(record.name);
    // An assertion, because the slice below reads three entries and would run past the end of a
    // shorter list.
    ASSERT_GE(order.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(order.begin(), order.begin() + 3),
              (std::vector<std::string>{"GameEvent.RollerIntroEnd", "GameEvent.MiniGameCheckTouchControl",
                                        "GameEvent.SetTouchControlScheme"}));
    EXPECT_FALSE(intro->activeSelf());
    EXPECT_TRUE(riding->activeSelf());
    EXPECT_EQ(rider->gameState, RollerGameState::InGame);

    rider->SetState(RollerGameState::EndingStart);
    animation->PlayEnding();
    // The ending's jump also takes 128 frames, counted here from the call: at 127 the rider is
    // still in the air.
    StepFrames(127);
    EXPECT_EQ(rider->gameState, RollerGameState::EndingStart);
    StepFrames(1);
    EXPECT_EQ(rider->gameState, RollerGameState::InEnding);
    EXPECT_FALSE(follower->follow);
}

// The worm hole at its maximum of 2: a press grows it a twentieth of that in 0.1 s; short of the
// maximum it closes again in 0.2 s, at it the ride is finished, the hole closes in 0.5 s, and from
// 0.6 s the path is drawn in 1.5 s, its clipped stretch keeping its length, before the star blinks.
class RollerWormHoleTest : public RollerZuriPlayerTest {
protected:
    // Goes straight to InEnding without the jump, then fills in the parts that Rider() leaves
    // unset. The path and the star begin hidden, so finding them active shows that the ending
    // brought them up.
    void SetUp() override {
        RollerZuriPlayerTest::SetUp();
        Riding();
        rider->SetState(RollerGameState::InEnding);
        hole = GameObject::Create("Hole")->transform();
        animation->wormHoleTF = hole;
        animation->wormHoleScaleMax = 2;
        look = GameObject::Create("Look")->transform();
        animation->lookAtTF = look;
        engine::Transform* end = GameObject::Create("End")->transform();
        // Away from the origin, where the look target starts, so that its move can be seen.
        end->SetPosition({0, 5, 40});
        animation->lookTargetEndPose = end;
        GameObject* pathObject = GameObject::Create("Path");
        path = pathObject->AddComponent<RollerTrackRenderer>();
        pathObject->SetActive(false);
        animation->pathGenerator = path;
        animation->pathGeneratorClipLength = 0.25f;
        star = GameObject::Create("Star")->transform();
        star->gameObject()->SetActive(false);
        animation->starNode = star;
    }
    void SetHole(float size) { hole->SetLocalScale({size, size, size}); }

    engine::Transform* hole = nullptr;
    engine::Transform* look = nullptr;
    engine::Transform* star = nullptr;
    RollerTrackRenderer* path = nullptr;
};

// The size is first brought into the range from 0 to the maximum, then a twentieth is added and
// the sum capped. So -1 of 2 grows to 0.1 and not to -0.9, 1.95 stops at 2 instead of 2.05, and a
// maximum of 0 gives 0.
TEST_F(RollerWormHoleTest, APressGrowsTheHoleByATwentiethOfItsMaximum) {
    struct Case {
        float size, maximum, grown;
    };
    const Case cases[] = {
        {0, 2, 0.1f}, {1, 2, 1.1f}, {1.95f, 2, 2}, {3, 2, 2}, {-1, 2, 0.1f}, {1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("{} of {}", c.size, c.maximum));
        animation->wormHoleScaleMax = c.maximum;
        SetHole(c.size);
        animation->ExpandWormHole();
        // The target is read from the tween itself, so no frame has to be stepped for any case.
        const engine::Tween* grow = animation->expandTween.tween();
        ASSERT_NE(grow, nullptr);
        EXPECT_NEAR(grow->to().x, c.grown, 1e-5);
        EXPECT_FLOAT_EQ(grow->time(), 0.1f);
        // Stopped before the next case sets its own size, which a running tween would overwrite.
        animation->expandTween.Cancel();
    }
}

// From 1 the press leads to 1.1, short of 2, so the ride must not finish.
TEST_F(RollerWormHoleTest, ShortOfItsMaximumTheHoleClosesAndTheRideGoesOn) {
    SetHole(1);
    animation->ExpandWormHole();
    // Two frames beyond the growth, the closing has just begun and the hole is still more than
    // half a unit wide.
    StepSeconds(0.1 + 2 / 64.0);
    EXPECT_GT(hole->localScale().x, 0.5f);
    StepSeconds(0.2);
    EXPECT_NEAR(hole->localScale().x, 0, 1e-5);
    EXPECT_EQ(rider->gameState, RollerGameState::InEnding);
    EXPECT_FALSE(path->gameObject()->activeSelf());
}

TEST_F(RollerWormHoleTest, AtItsMaximumTheHoleGivesWayToThePathAndItsStar) {
    SetHole(1.95f);
    animation->ExpandWormHole();
    // Six frames are about 0.094 s, just short of the growth's 0.1 s; the seventh passes it, and
    // the ride is finished at that point rather than at the press.
    StepFrames(6);
    EXPECT_EQ(rider->gameState, RollerGameState::InEnding);
    StepFrames(1);
    EXPECT_EQ(rider->gameState, RollerGameState::EndingFinish);
    // Just under 0.6 s: the rider gone, the look target at its end, the hole closing, no path yet.
    StepSeconds(0.45);
    EXPECT_GT(hole->localScale().x, 0);
    EXPECT_NEAR(rider->zuriTF->localScale().x, 0, 1e-5);
    EXPECT_NEAR(look->position().z, 40, 1e-4);
    EXPECT_FALSE(path->gameObject()->activeSelf());
    // Mid-way along the path.
    StepSeconds(0.6);
    EXPECT_NEAR(hole->localScale().x, 0, 1e-5);
    ASSERT_TRUE(path->gameObject()->activeSelf());
    // The stretch comes in from before the path's start, so its lower end begins one clip length
    // below 0, at -0.25.
    EXPECT_GT(path->clipFrom, -0.25);
    EXPECT_LT(path->clipFrom, 1);
    EXPECT_NEAR(path->clipTo - path->clipFrom, 0.25, 1e-5);
    EXPECT_FALSE(star->gameObject()->activeSelf());
    // The path ends at 2.1 s; the star grows and shrinks back over the next 0.6 s.
    StepSeconds(1.15);
    // With the lower end at 1 the upper one is at 1.25: the whole stretch has run off the path's
    // far end.
    EXPECT_NEAR(path->clipFrom, 1, 1e-5);
    ASSERT_TRUE(star->gameObject()->activeSelf());
    EXPECT_GT(star->localScale().x, 0.5f);
    StepSeconds(0.6);
    EXPECT_NEAR(star->localScale().x, 0, 1e-5);
    EXPECT_EQ(rider->gameState, RollerGameState::EndingFinish);
}

// In the ending each press swells the hole a step and lets it close again; the launch opens it to its
// maximum, where it takes the rider in and the way out is drawn, while the hub still loads 2 s after
// the launch.
TEST_F(RollerWormHoleTest, TheEndingsPressesSwellTheHoleAndTheLaunchOpensIt) {
    // From closed, so that one press leads to exactly a twentieth of the maximum of 2.
    SetHole(0);
    Press("Space");
    const engine::Tween* grow = animation->expandTween.tween();
    ASSERT_NE(grow, nullptr);
    EXPECT_NEAR(grow->to().x, 0.1f, 1e-5) << "a twentieth of the maximum";
    // Longer than the 0.1 s of growing and the 0.2 s of closing together.
    StepSeconds(0.35);
    EXPECT_NEAR(hole->localScale().x, 0, 1e-5);
    EXPECT_EQ(rider->gameState, RollerGameState::InEnding);
    for (int i = 0; i < 6; ++i) {
        Press("Space");
        // With the two frames of Press this makes 13 frames from one press to the next, quick
        // enough to launch.
        StepFrames(11);
    }
    StepSeconds(0.1);
    ASSERT_EQ(EventCount("GameEvent.RollerEndingLaunch"), 1);
    EXPECT_EQ(rider->gameState, RollerGameState::EndingFinish);
    // Still within the two seconds before the load: the hole has taken the rider in and the path
    // is already drawn, but the hub is not yet asked for.
    StepSeconds(0.7);
    EXPECT_NEAR(rider->zuriTF->localScale().x, 0, 1e-5) << "taken in by the hole";
    EXPECT_TRUE(path->gameObject()->activeSelf());
    EXPECT_EQ(RecordingLoadingManager::Loads().size(), 0u);
    StepSeconds(1.4);
    EXPECT_EQ(RecordingLoadingManager::Loads().size(), 1u);
}

// The rider's looks with their holder, stretch, spins, animator and spray in place.
class RollerLooksTest : public RollerZuriPlayerTest {
protected:
    // Nests spin, stretch and holder inside one another under the cat, so that turning, scaling
    // and shifting each have a transform of their own and do not disturb one another. The frame
    // comes last, when the parts are wired, because the poses go back to the values they had at
    // the start.
    void SetUp() override {
        RollerZuriPlayerTest::SetUp();
        Rider();
        engine::Transform* cat = rider->zuriTF.Get();
        spin = GameObject::Create("Spin", cat)->transform();
        stretch = GameObject::Create("Stretch", spin)->transform();
        holder = GameObject::Create("Holder", stretch)->transform();
        // The resting height that the surf and jump poses must bring back.
        holder->SetLocalPosition({0, 0.5f, 0});
        toastSpin = GameObject::Create("Toast Spin", rider->toastTF.Get())->transform();
        animator = holder->gameObject()->AddComponent<engine::Animator>();
        GameObject* spray = GameObject::Create("Spray", stretch);
        splash = spray->AddComponent<RollerPlayerSplash>();
        splash->mainMesh = spray->AddComponent<engine::MeshRenderer>();
        splash->material = std::make_shared<engine::Material>();
        animation->visualRotationTF = spin;
        animation->stretchTF = stretch;
        animation->zuriVisualTF = holder;
        animation->toastRotationTF = toastSpin;
        animation->mainAnimator = animator;
        animation->splash = splash;
        animation->runAnimatonOffset = Vector3(0, 0.05f, 0);
        animation->spinAnimatonOffset = Vector3(0, -0.4f, 0);
        StepFrames(1);
    }
    // The product of the three scales, which stays 1 when a stretch on one axis is made up for on
    // the other two.
    static float Volume(Vector3 scale) { return scale.x * scale.y * scale.z; }

    engine::Transform* spin = nullptr;
    engine::Transform* stretch = nullptr;
    engine::Transform* holder = nullptr;
    engine::Transform* toastSpin = nullptr;
    engine::Animator* animator = nullptr;
    RollerPlayerSplash* splash = nullptr;
};

// Run and spin put the holder at their own offset, replacing the resting height instead of adding
// to it: run gives 0.05, not 0.55. The order of the rows matters, since the second surf must not
// start the sound again and the last one must undo what run, jump and spin changed.
TEST_F(RollerLooksTest, ThePosesSetTheAnimatorTheHolderAndTheSpray) {
    struct Case {
        const char* name;
        void (*pose)(RollerZuriAnimation&);
        const char* state;
        float speed;
        float holderY;
        bool spray;
    };
    const Case cases[] = {
        {"surf", [](RollerZuriAnimation& a) { a.PlaySurfPose(); }, "Roller Sit", 1, 0.5f, true},
        {"surf again", [](RollerZuriAnimation& a) { a.PlaySurfPose(); }, "Roller Sit", 1, 0.5f, true},
        {"run", [](RollerZuriAnimation& a) { a.PlayRun(); }, "Roller Run", 3, 0.05f, false},
        {"jump", [](RollerZuriAnimation& a) { a.PlayJump(); }, "Roller Flying", 1, 0.5f, false},
        {"spin", [](RollerZuriAnimation& a) { a.PlaySpin(); }, "Roller Flying", 1, -0.4f, false},
        {"surf after", [](RollerZuriAnimation& a) { a.PlaySurfPose(); }, "Roller Sit", 1, 0.5f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.pose(*animation);
        EXPECT_EQ(animator->currentState(), c.state);
        EXPECT_EQ(animator->speed, c.speed);
        EXPECT_FLOAT_EQ(holder->localPosition().y, c.holderY);
        EXPECT_EQ(splash->shown(), c.spray);
    }
    // The spray's looping sound started once per stretch of surfing, stopped once between.
    EXPECT_EQ(SoundPosts("Play_sfx_roller_ski"), 2);
    EXPECT_EQ(SoundPosts("Stop_sfx_roller_ski"), 1);
}

// The stretched axis takes the factor and the other two take one over its root: a jump scales y by
// 2.3 and x and z by about 0.659, and 2.3 × 0.659 × 0.659 is 1. The spin stretches x instead, and
// the landing squashes y to 0.5.
TEST_F(RollerLooksTest, EachStretchKeepsTheVolumeAndSpringsBackInItsTime) {
    struct Case {
        const char* name;
        void (*motion)(RollerZuriAnimation&);
        float x, y;
        double stillAt, backAt;
    };
    const Case cases[] = {
        {"jump", [](RollerZuriAnimation& a) { a.JumpTween(); }, 1 / std::sqrt(2.3f), 2.3f, 0, 0.75},
        {"spin", [](RollerZuriAnimation& a) { a.AntiGravitySpin(); }, 2.4f, 1 / std::sqrt(2.4f), 0, 0.75},
        {"land", [](RollerZuriAnimation& a) { a.LandStretch(); }, 1 / std::sqrt(0.5f), 0.5f, 0.08, 1.15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.motion(*animation);
        // Read with no frame in between, so the motion has to set its first scale directly and not
        // reach it by a tween.
        EXPECT_NEAR(stretch->localScale().x, c.x, 1e-4);
        EXPECT_NEAR(stretch->localScale().y, c.y, 1e-4);
        EXPECT_NEAR(Volume(stretch->localScale()), 1, 1e-4);
        // The landing alone holds its squash, for 0.08 s, before it springs back.
        if (c.stillAt > 0) {
            StepSeconds(c.stillAt);
            EXPECT_NEAR(stretch->localScale().y, c.y, 1e-4);
        }
        StepSeconds(c.backAt - c.stillAt);
        EXPECT_NEAR(stretch->localScale().x, 1, 1e-4);
        EXPECT_NEAR(stretch->localScale().y, 1, 1e-4);
        // Lets whatever else the motion started, such as the spin's turn, run out before the next
        // case.
        StepSeconds(3);
    }
    // A reset puts the bound scale back at once and the cancelled spring moves nothing later.
    animation->JumpTween();
    animation->ResetStretch();
    EXPECT_NEAR(stretch->localScale().y, 1, 1e-6);
    // Time enough for a spring that was not cancelled to pull the scale away from 1 again.
    StepSeconds(0.3);
    EXPECT_NEAR(stretch->localScale().y, 1, 1e-6);
}

TEST_F(RollerLooksTest, TheThrownToastSpinsAfterTheCatsSpinIsPutAtItsEnd) {
    animation->AntiGravitySpin();
    // Partway through the cat's spin, which the next line confirms, so the throw has something to
    // interrupt.
    StepSeconds(0.2);
    ASSERT_TRUE(animation->visualRotationTween.isTweening());
    animation->ToastSpin();
    EXPECT_FALSE(animation->visualRotationTween.isTweening());
    // The spin is put at its end and not merely stopped, or the cat would stay tilted at the angle
    // it had reached.
    EXPECT_NEAR(engine::Quaternion::Angle(spin->localRotation(), engine::Quaternion::identity()), 0, 0.01f);
    StepSeconds(0.4);
    EXPECT_GT(engine::Quaternion::Angle(toastSpin->localRotation(), engine::Quaternion::identity()), 1);
    // By now 1.7 s have passed since the throw; the toast has finished turning and is upright
    // again.
    StepSeconds(1.3);
    EXPECT_FALSE(animation->toastRotationTween.isTweening());
    EXPECT_NEAR(engine::Quaternion::Angle(toastSpin->localRotation(), engine::Quaternion::identity()), 0,
                0.01f);
}

TEST_F(RollerZuriPlayerTest, TheLaunchEffectsFollowTheEndingHiddenShownAndIntense) {
    Rider();
    auto first = std::make_shared<engine::Material>();
    auto second = std::make_shared<engine::Material>();
    animation->endingVFXMat1 = first;
    animation->endingVFXMat2 = second;
    // Reads one value from each of the two materials, so that a single comparison covers both.
    const auto effects = [&] {
        return std::pair{first->GetFloat("_size"), second->GetFloat("_EffectValue")};
    };
    // These are set values, not points on a fade, so the pairs below can be compared exactly.
    const std::pair hidden{1.0f, 1.0f};
    const std::pair shown{0.45f, 0.63f};
    const std::pair intense{0.24f, 0.22f};
    StepFrames(1);
    GameUtil::Dispatch(nullptr, GameEvent::MiniGameStart);
    StepFrames(1);
    EXPECT_EQ(effects(), hidden);

    rider->SetState(RollerGameState::EndingStart);
    animation->PlayEnding();
    // A little more than the 2 s of the ending's jump, so that the rider has landed.
    StepSeconds(2.05);
    ASSERT_EQ(rider->gameState, RollerGameState::InEnding);
    EXPECT_EQ(effects(), shown);
    Press("Space");
    EXPECT_EQ(effects(), intense);
    // The stretch's 0.2 s over, the decay shows them again.
    StepSeconds(0.25);
    EXPECT_EQ(effects(), shown);
    for (int i = 0; i < 6; ++i) {
        Press("Space");
        StepFrames(11);
    }
    // After the launch the effects go back to hidden, and the decay that followed the single press
    // must not show them again.
    StepSeconds(0.25);
    ASSERT_EQ(rider->gameState, RollerGameState::EndingFinish);
    EXPECT_EQ(effects(), hidden);
}
