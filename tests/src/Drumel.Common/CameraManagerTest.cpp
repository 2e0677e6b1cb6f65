/*
 * Drives the camera through CameraManager's static calls in a small scene built anew for each
 * test: an agent transform, a virtual camera that follows it, and a real camera with a brain. Hard
 * moves change the agent at once and are read directly. Tweens, following, framing and impulses
 * need stepped frames, so those tests step before they read. The current manager and the tweening
 * flag are static, so a manager made later takes both over. The frame counts rest on 64 frames to
 * the second.
 */
#include "Drumel.Common/CameraManager.h"
#include "Drumel.Common/GameEvent.h"
#include "engine/events/EventBus.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/ImpulseSource.h"
#include "engine/render/VirtualCamera.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// A component, so that it can be added to an object and registered on the event bus like game
// code.
class EndCounter : public Behaviour {
public:
    int ends = 0;
    void OnEnd() { ++ends; }
};

class CameraManagerTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        agent = GameObject::Create("agent")->transform();
        GameObject* rig = GameObject::Create("rig");
        vcam = rig->AddComponent<VirtualCamera>();
        vcam->follow = agent;
        GameObject* cameraObject = GameObject::Create("Main Camera");
        camera = cameraObject->AddComponent<Camera>();
        brain = cameraObject->AddComponent<CameraBrain>();
        manager = MakeManager();
    }
    // Puts a manager on an object of its own, wired to the same agent, virtual camera and brain,
    // so a test can add a second one that drives the same scene.
    CameraManager* MakeManager() {
        auto* made = GameObject::Create("manager")->AddComponent<CameraManager>();
        made->cameraAgent = agent;
        made->normalCam = vcam;
        made->brain = brain;
        return made;
    }
    Transform* agent = nullptr;
    VirtualCamera* vcam = nullptr;
    Camera* camera = nullptr;
    CameraBrain* brain = nullptr;
    CameraManager* manager = nullptr;
};

TEST_F(CameraManagerTest, OnlyTheCompletingMoveAnnouncesItsEnd) {
    auto* counter = GameObject::Create("counter")->AddComponent<EndCounter>();
    EventBus::Get().Register(*counter, GameEvent::CameraPositionTweenEnd,
                             MakeHandler<&EndCounter::OnEnd>("OnEnd"));
    // A reference into the component, so later reads see the current count.
    const int& ends = counter->ends;
    CameraManager::SmoothLookAt({10, 0, 0}, 0.5f);
    StepFrames(4);
    // Replaces the first move after 4 frames. At the first check 0.25 s of its 0.5 s have passed.
    // By the second check both moves would be over, so a count of 1 shows that the replaced one
    // stayed silent.
    CameraManager::SmoothLookAt({0, 10, 0}, 0.5f);
    StepSeconds(0.25);
    EXPECT_TRUE(CameraManager::isPosTweening);
    EXPECT_EQ(ends, 0);
    StepSeconds(0.5);
    EXPECT_FALSE(CameraManager::isPosTweening);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(CameraManager::CamAgentPos(), (Vector3{0, 10, 0}));
}

TEST_F(CameraManagerTest, FollowLandsOnTopOfATweenAndStopsWithTheBody) {
    GameObject* body = GameObject::Create("body");
    body->transform()->SetPosition({1, 2, 3});
    CameraManager::SmoothLookAt({50, 50, 50}, 1);
    CameraManager::Follow(body->transform(), {0, 1, 0});
    StepFrames(3);
    // The body's (1, 2, 3) plus the offset (0, 1, 0). The one-second tween towards (50, 50, 50) is
    // still within its time but does not show.
    EXPECT_EQ(agent->position(), (Vector3{1, 3, 3}));
    Destroy(body);
    StepFrames(2); // the body reads as none after the first frame's deferred destruction
    EXPECT_FALSE(manager->followMode);
    EXPECT_EQ(manager->followOffset, Vector3::zero());

    // Set by hand while nothing is followed, to show that Freeze then leaves the offset as it is.
    manager->followOffset = {5, 5, 5};
    CameraManager::Freeze();
    EXPECT_EQ(manager->followOffset, (Vector3{5, 5, 5})) << "Freeze acts only while following";
}

TEST_F(CameraManagerTest, TwoDimensionalFormsKeepZ) {
    agent->SetPosition({0, 0, -7});
    // The 99 is dropped and the agent keeps its own z of -7.
    CameraManager::HardLookAt2D({3, 4, 99});
    EXPECT_EQ(agent->position(), (Vector3{3, 4, -7}));
    CameraManager::SmoothLookAt2D({8, 9, 99}, 0.25f);
    StepSeconds(0.5);
    EXPECT_EQ(agent->position(), (Vector3{8, 9, -7}));
}

TEST_F(CameraManagerTest, NewestManagerTakesOver) {
    // Set by hand, so that the check below can see the new manager clear it.
    CameraManager::isPosTweening = true;
    CameraManager* second = MakeManager();
    EXPECT_EQ(CameraManager::instance(), second);
    EXPECT_FALSE(CameraManager::isPosTweening);
    GameObject* oldObject = manager->gameObject();
    // The old component is gone after a frame, so the step must come before the lookup.
    StepFrames(1);
    EXPECT_FALSE(oldObject->removed()) << "only the component goes";
    EXPECT_EQ(oldObject->GetComponent<CameraManager>(), nullptr);
    CameraManager::HardLookAt({1, 1, 1});
    EXPECT_EQ(agent->position(), (Vector3{1, 1, 1}));
}

TEST_F(CameraManagerTest, DistanceTweenAndSet) {
    CameraManager::TweenMainCamDistance(20, 0.5f);
    StepFrames(2);
    CameraManager::SetMainCamDistance(5);
    EXPECT_EQ(vcam->body.cameraDistance, 5);
    EXPECT_TRUE(manager->camDistTween.isTweening()) << "setting at once leaves the tween running";
    // The set value lasts until the tween's next step writes over it. After 2 frames and 0.6 s the
    // 0.5 s tween has ended on its target.
    StepSeconds(0.6);
    EXPECT_EQ(vcam->body.cameraDistance, 20);
}

TEST_F(CameraManagerTest, BrainFramesTheAgentInTheSameFrame) {
    vcam->body.cameraDistance = 10;
    CameraManager::HardLookAt({3, 4, 0});
    StepFrames(1);
    // The camera stands 10 in front of the agent's plane along z: 0 - 10 = -10.
    EXPECT_EQ(camera->transform()->position(), (Vector3{3, 4, -10}));

    vcam->body.screenX = 0.75f;
    StepFrames(1);
    EXPECT_NEAR(camera->WorldToViewportPoint(agent->position()).x, 0.75f, 1e-4f);
    // Back to the centre with damping still off, so the damped move below starts from x = 3.
    vcam->body.screenX = 0.5f;
    StepFrames(1);

    vcam->body.xDamping = 1;
    CameraManager::HardLookAt({13, 4, 0});
    StepFrames(64);
    // 64 frames are one second, the damping time set above. Of the gap of 10, 9.9 is covered,
    // which gives 12.9.
    EXPECT_NEAR(camera->transform()->position().x, 3 + 10 * 0.99f, 1e-2f)
        << "99 % of the gap in the damping time";
}

TEST_F(CameraManagerTest, ImpulseEndsExactlyAtItsDuration) {
    vcam->body.cameraDistance = 10;
    // One frame lets the brain place the camera, so that `rest` is its settled position.
    StepFrames(1);
    const Vector3 rest = camera->transform()->position();
    auto* source = GameObject::Create("shake")->AddComponent<ImpulseSource>();
    source->duration = 0.25f;
    source->frequency = 3;
    source->GenerateImpulse({1, 0, 0});
    StepFrames(5);
    EXPECT_NE(camera->transform()->position(), rest);
    // 5 + 11 frames reach the duration exactly. The comparison allows no tolerance, so no trace of
    // the shake may remain.
    StepFrames(11); // 16 frames = 0.25 s
    EXPECT_TRUE(Vector3::ExactlyEquals(camera->transform()->position(), rest));
    EXPECT_TRUE(Vector3::ExactlyEquals(CurrentImpulse(), Vector3::zero()));
}

} // namespace
