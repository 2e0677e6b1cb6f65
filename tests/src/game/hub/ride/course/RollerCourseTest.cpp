// The ride's course objects on their own: the camera manager's numbering, a paddle's path switch and
// its waits, what a respawn makes usable again, the booster's cameras, the cloud wall and its shared
// material, and the track splitter's shares.

#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/GameUtil.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayTrace.h"
#include "engine/core/Transform.h"
#include "engine/physics3d/BoxCollider.h"
#include "engine/render/SplineMeshRenderer.h"
#include "engine/spline/SplineMesh.h"
#include "game/hub/ride/course/RollerBooster.h"
#include "game/hub/ride/course/RollerBoosterEnd.h"
#include "game/hub/ride/course/RollerCamManager.h"
#include "game/hub/ride/course/RollerCamTrigger.h"
#include "game/hub/ride/course/RollerCheckPointTrigger.h"
#include "game/hub/ride/course/RollerCloudWall.h"
#include "game/hub/ride/course/RollerCloudWallVisual.h"
#include "game/hub/ride/course/RollerPaddle.h"
#include "game/hub/ride/course/RollerPathRenderer.h"
#include "support/LevelPlay.h"

#include <string>
#include <vector>

using engine::GameObject;
using engine::Vector3;
using engine::phys3d::BoxCollider;

namespace {

// Builds the course's components one by one on bare game objects, lets a frame pass so they are
// started, then drives them by a dispatched game event or a direct call. The outcome is read from
// active flags, colliders, material values and the events the base fixture recorded.
// RollerPaddleTest adds a rider's follower and two tracks, since a path switch moves a follower
// from one spline to another. The camera number is static in RollerCamManager, so it can be read
// without the manager object.
class RollerCourseTest : public engine::testing::LevelPlayTest {
protected:
    // Gives the arguments in the order the events were sent and keeps repeats, so a comparison
    // with a whole list also catches an event sent twice or out of turn.
    std::vector<std::string> ArgsOf(const std::string& name) const {
        std::vector<std::string> out;
        for (const EventRecord& record : events())
            if (record.name == name)
                out.push_back(record.args);
        return out;
    }
    // Makes an object whose collider is already switched off, as if the rider had used it up. The
    // field mainCollider is wired just for types that have one; the check is made at compile time,
    // so types without it can use the helper too.
    template <class T>
    static T* WithCollider(const char* name) {
        GameObject* object = GameObject::Create(name);
        T* thing = object->AddComponent<T>();
        auto* box = object->AddComponent<BoxCollider>();
        if constexpr (requires { thing->mainCollider; })
            thing->mainCollider = box;
        // Off from the start, so finding it on later proves that the component switched it on.
        box->SetEnabled(false);
        return thing;
    }
};

TEST_F(RollerCourseTest, CamerasAreNumberedFromOneAndAnyOtherNumberHidesThemAll) {
    auto* manager = GameObject::Create("Cams")->AddComponent<RollerCamManager>();
    std::vector<GameObject*> cams;
    for (const char* name : {"Cam 1", "Cam 2", "Cam 3"}) {
        cams.push_back(GameObject::Create(name));
        // The order of adding is the numbering: cams[0] answers to 1 and cams[2] to 3.
        manager->cams.push_back(cams.back());
    }
    StepFrames(1);
    struct Case {
        int index;
        std::vector<bool> shown;
    };
    // Opened after the set-up frame, so the lines gathered begin with the first case's switch.
    engine::PlayTrace::OpenMemory();
    // 1 and 3 are the two ends of the valid range for three cameras; 0 and 4 lie just outside it,
    // and -1 is a negative number.
    for (const Case& c :
         {Case{1, {true, false, false}}, Case{3, {false, false, true}}, Case{0, {false, false, false}},
          Case{4, {false, false, false}}, Case{-1, {false, false, false}}}) {
        SCOPED_TRACE(c.index);
        GameUtil::Dispatch(nullptr, GameEvent::RollerCamActive, c.index);
        // The number is kept as sent, also when no camera has it: after 4 the index reads 4 while
        // all three cameras are hidden.
        EXPECT_EQ(RollerCamManager::ActiveIndex, c.index);
        for (size_t k = 0; k < cams.size(); ++k)
            EXPECT_EQ(cams[k]->activeSelf(), c.shown[k]);
    }
    std::vector<std::string> traced;
    // Each line is cut from the words looked for onward, so whatever stands before them in the
    // trace does not matter to the comparison.
    for (const std::string& line : engine::PlayTrace::Lines())
        if (const size_t at = line.find("ride cam "); at != std::string::npos)
            traced.push_back(line.substr(at));
    engine::PlayTrace::Close();
    EXPECT_EQ(traced, (std::vector<std::string>{"ride cam 1", "ride cam 3", "ride cam 0", "ride cam 4",
                                                "ride cam -1"}));
}

// A follower halfway along a straight track of 100, and a second track of the same length 20 above
// it for the paddle to send it to.
class RollerPaddleTest : public RollerCourseTest {
protected:
    void Build(int endCam) {
        auto* main = GameObject::Create("Main")->AddComponent<engine::Spline>();
        main->SetPoints(std::vector<Vector3>{{0, 0, 0}, {0, 0, 100}});
        upper = GameObject::Create("Upper")->AddComponent<engine::Spline>();
        upper->SetPoints(std::vector<Vector3>{{0, 20, 0}, {0, 20, 100}});
        follower = GameObject::Create("Rider")->AddComponent<engine::SplineFollower>();
        follower->spline = main;
        follower->SetPercent(0.5);
        // Any speed other than 27 would do: the landing must replace it.
        follower->followSpeed = 3;
        paddle = WithCollider<RollerPaddle>("Paddle");
        paddle->newCPU = upper;
        paddle->switchEndCamIndex = endCam;
        paddle->cameraGO = GameObject::Create("Flight Cam");
        paddle->cameraGO->SetActive(false);
        paddle->paddleVisualTF = GameObject::Create("Paddle Visual")->transform();
        StepFrames(1);
    }
    int Ends() const { return EventCount("GameEvent.RollerPathTransitionEnd"); }

    engine::Spline* upper = nullptr;
    engine::SplineFollower* follower = nullptr;
    RollerPaddle* paddle = nullptr;
};

// The steps bracket each phase: at 0.375 s the bounce still runs, by 0.425 s the flight has begun,
// by 2.425 s the rider has landed, and by 3.425 s the end has been told.
TEST_F(RollerPaddleTest, TheSwitchBouncesFliesLandsOnTheNewTrackAndEndsASecondLater) {
    for (const int endCam : {1, 0}) {
        SCOPED_TRACE(endCam);
        // The loop reuses one fixture object, so the engine and its recorded events are renewed by
        // hand for each end camera. The runner's own SetUp and TearDown still pair up around the
        // loop.
        TearDown();
        SetUp();
        Build(endCam);
        // The task is let go and carries on as frames are stepped; the checks right below see what
        // it does before its first wait.
        paddle->SwitchPath(follower, nullptr).Forget();
        EXPECT_FALSE(follower->follow);
        EXPECT_EQ(paddle->paddleVisualTF->localScale().y, 2);
        EXPECT_EQ(SoundPosts("Play_sfx_butter_paddle_bounce"), 1);
        StepSeconds(0.375);
        EXPECT_FALSE(paddle->cameraGO->activeSelf());
        StepSeconds(0.05);
        // After the bounce: the flight under its camera.
        EXPECT_TRUE(paddle->cameraGO->activeSelf());
        // An end camera of 0 asks for no switch at all, so the list must be empty rather than hold
        // a 0.
        EXPECT_EQ(ArgsOf("GameEvent.RollerCamActive"),
                  endCam ? std::vector<std::string>{"1"} : std::vector<std::string>{});
        EXPECT_NEAR(paddle->paddleVisualTF->localScale().y, 1, 1e-5);
        StepSeconds(2);
        EXPECT_EQ(follower->spline.Get(), upper);
        EXPECT_FALSE(paddle->cameraGO->activeSelf());
        EXPECT_EQ(follower->followSpeed, 27);
        EXPECT_TRUE(follower->follow);
        // Following again is not yet the end of the switch: the event comes a second after the
        // landing.
        EXPECT_EQ(Ends(), 0);
        StepSeconds(1);
        EXPECT_EQ(Ends(), 1);
    }
}

// A second in, the flight has begun and the landing is still ahead. The 3 s stepped afterwards
// reach past the time an undisturbed switch would have ended, so a task that outlived its paddle
// would show up.
TEST_F(RollerPaddleTest, APaddleGoneMidFlightEndsItsSwitch) {
    Build(1);
    paddle->SwitchPath(follower, nullptr).Forget();
    StepSeconds(1);
    engine::Destroy(paddle->gameObject());
    StepSeconds(3);
    EXPECT_EQ(Ends(), 0);
    EXPECT_NE(follower->spline.Get(), upper);
}

TEST_F(RollerCourseTest, ARespawnMakesBoostersTheirEndsCameraTriggersAndPaddlesUsableAgain) {
    auto* booster = WithCollider<RollerBooster>("Booster");
    booster->inBooster = true;
    auto* end = WithCollider<RollerBoosterEnd>("Booster End");
    auto* cam = WithCollider<RollerCamTrigger>("Cam");
    auto* paddle = WithCollider<RollerPaddle>("Paddle");
    auto* check = WithCollider<RollerCheckPointTrigger>("Check");
    StepFrames(1);
    // One event reaches all of them; nothing calls the objects directly.
    GameUtil::Dispatch(nullptr, GameEvent::RollerPlayerRespawn);
    EXPECT_TRUE(booster->mainCollider->enabled());
    EXPECT_FALSE(booster->inBooster);
    EXPECT_TRUE(end->mainCollider->enabled());
    EXPECT_TRUE(cam->mainCollider->enabled());
    EXPECT_TRUE(paddle->mainCollider->enabled());
    // The odd one out: a checkpoint that has been used stays used after a respawn.
    EXPECT_FALSE(check->GetComponent<BoxCollider>()->enabled());
}

TEST_F(RollerCourseTest, ABoostersCameraShowsWhileChargingAndHandsOverToTheLaunchCamera) {
    auto* booster = WithCollider<RollerBooster>("Booster");
    booster->boosterCam = GameObject::Create("Booster Cam");
    booster->boosterCam->SetActive(false);
    // Never activated, yet it answers the launch as well, which is why camera 5 is asked for twice
    // below.
    auto* other = WithCollider<RollerBooster>("Other");
    StepFrames(1);
    booster->Active();
    EXPECT_TRUE(booster->boosterCam->activeSelf());
    GameUtil::Dispatch(nullptr, GameEvent::RollerBoosterLaunch);
    EXPECT_FALSE(booster->boosterCam->activeSelf());
    // Every booster hands over.
    EXPECT_EQ(ArgsOf("GameEvent.RollerCamActive"), (std::vector<std::string>{"5", "5"}));
    GameUtil::Dispatch(nullptr, GameEvent::RollerBoosterEnd);
    EXPECT_FALSE(booster->inBooster);
    EXPECT_FALSE(other->inBooster);
    // Two boosters heard the launch, but the log holds a single line for it.
    EXPECT_EQ(CountLogs("RollerBoosterLaunch"), 1);
}

TEST_F(RollerCourseTest, ACloudWallOpensWhileTheToastIsThrownAndItsSharedMaterialIsPutBack) {
    auto material = std::make_shared<engine::Material>();
    material->SetFloat("_WallValue", 0.5f);
    GameObject* object = GameObject::Create("Cloud Wall");
    auto* wall = object->AddComponent<RollerCloudWall>();
    wall->wallGo = GameObject::Create("Wall");
    // Hidden beforehand, so seeing it after one frame shows that the component itself put it up.
    wall->wallGo->SetActive(false);
    auto* visual = object->AddComponent<RollerCloudWallVisual>();
    visual->cloudWallMat = material;
    StepFrames(1);
    EXPECT_TRUE(wall->wallGo->activeSelf());

    GameUtil::Dispatch(nullptr, GameEvent::RollerZuriDisassemble);
    EXPECT_FALSE(wall->wallGo->activeSelf());
    StepSeconds(0.15);
    // Halfway through a fade of about 0.3 s, so 0.5 has fallen to about 0.25; the tolerance allows
    // for time moving in whole frames.
    EXPECT_NEAR(material->GetFloat("_WallValue"), 0.25f, 0.02f);
    StepSeconds(0.2);
    EXPECT_NEAR(material->GetFloat("_WallValue"), 0, 1e-5);
    GameUtil::Dispatch(nullptr, GameEvent::RollerZuriAssemble);
    // The wall itself is back at once, while the material takes its time to fade in.
    EXPECT_TRUE(wall->wallGo->activeSelf());
    StepSeconds(0.4);
    EXPECT_NEAR(material->GetFloat("_WallValue"), 0.5f, 1e-5);

    // Gone halfway through a fade: the next scene's walls start from the value the scene began with.
    GameUtil::Dispatch(nullptr, GameEvent::RollerZuriDisassemble);
    StepSeconds(0.15);
    // Destroyed at once rather than at the frame's end, so the restored value can be read on the
    // next line with no frame between.
    engine::DestroyImmediate(object);
    EXPECT_EQ(material->GetFloat("_WallValue"), 0.5f);
    // Longer than the rest of the fade, so a tween still writing to the material would be noticed.
    StepSeconds(0.3);
    EXPECT_EQ(material->GetFloat("_WallValue"), 0.5f);
}

// Piece i of 4 is clipped from i/4 to (i + 1)/4, so piece 1 runs from 0.25 to 0.5 and neighbours
// meet without a gap. Clearing empties the ranges and hides the pieces.
TEST_F(RollerCourseTest, TheTrackSplitterGivesEachPieceItsShare) {
    auto* splitter = GameObject::Create("Track Renderer")->AddComponent<RollerPathRenderer>();
    std::vector<engine::SplineMeshRenderer*> pieces;
    for (int i = 0; i < 4; ++i) {
        GameObject* object = GameObject::Create("Piece");
        object->AddComponent<engine::SplineMesh>();
        pieces.push_back(object->AddComponent<engine::SplineMeshRenderer>());
        object->SetActive(false);
        splitter->splineMeshes.push_back(pieces.back());
    }
    splitter->Generate();
    for (int i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(pieces[size_t(i)]->clipFrom, i / 4.0);
        EXPECT_DOUBLE_EQ(pieces[size_t(i)]->clipTo, (i + 1) / 4.0);
        EXPECT_TRUE(pieces[size_t(i)]->gameObject()->activeSelf());
    }
    splitter->Clear();
    for (engine::SplineMeshRenderer* piece : pieces) {
        EXPECT_EQ(piece->clipFrom, 0);
        EXPECT_EQ(piece->clipTo, 0);
        EXPECT_FALSE(piece->gameObject()->activeSelf());
    }
    // With no segments there is nothing to share out, and a piece that Clear hid must stay hidden.
    splitter->segmentCount = 0;
    splitter->Generate();
    EXPECT_FALSE(pieces[0]->gameObject()->activeSelf());
}

} // namespace
