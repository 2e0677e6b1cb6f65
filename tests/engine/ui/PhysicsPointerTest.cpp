/*
 * Drives a mouse or fingers over two box colliders seen by an orthographic camera and notes which
 * objects are told of a release. A press and its release must meet the same collider for the
 * handlers to run, and a press that starts over a UI image does not reach the colliders. Input is
 * set first and takes effect in the next stepped frame, so press and release each need a frame of
 * their own.
 */
#include "engine/ui/PhysicsPointer.h"

#include "engine/core/Application.h"
#include "engine/physics3d/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/EngineTest.h"

#include <string>
#include <vector>

namespace engine::ui {
namespace {

// Notes each release over its object's collider; a second one on the same object counts apart.
class ReleaseProbe : public Behaviour, public PointerReleasedOverHandler {
public:
    // Points to the fixture's list, which the probe does not own; it must be set before a release
    // can reach the probe.
    std::vector<std::string>* calls = nullptr;
    void OnPointerReleasedOver() override { calls->push_back(gameObject()->name); }
};

class PhysicsPointerTest : public testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        GameObject* eye = GameObject::Create("Main Camera");
        eye->tag = "MainCamera";
        eye->transform()->SetPosition({0, 0, -10});
        auto* camera = eye->AddComponent<Camera>();
        camera->orthographic = true;
        // Half the height of the view in world units: 20 units over 720 pixels give the 36 pixels
        // a unit that Pixel uses. Change one and the other must follow.
        camera->orthographicSize = 10;
        PhysicsPointer::Ensure();
        left_ = Box("Left", {-5, 0, 0});
        Box("Right", {5, 0, 0});
        StepFrames(1);
    }
    GameObject* Box(const char* name, Vector3 at) {
        GameObject* object = GameObject::Create(name);
        object->transform()->SetPosition(at);
        // Each box reaches one unit from its centre, so "Left" covers x -6 to -4, and a release at
        // -5.5 still lies on it.
        object->AddComponent<phys3d::BoxCollider>()->size = {2, 2, 2};
        object->AddComponent<ReleaseProbe>()->calls = &calls_;
        return object;
    }
    // The screen pixel of a world point in the 1280 x 720 view: 36 pixels a unit.
    static Vector2 Pixel(float x, float y) { return {640 + x * 36, 360 + y * 36}; }
    // The pointer moves in the same frame as the release, so the release is judged at the new
    // place and no frame shows a drag in between.
    void Click(Vector2 down, Vector2 up) {
        SetMouse(down);
        SetMouseButton(0, true);
        StepFrames(1);
        SetMouse(up);
        SetMouseButton(0, false);
        StepFrames(1);
    }

    GameObject* left_ = nullptr;
    std::vector<std::string> calls_;
};

TEST_F(PhysicsPointerTest, APressReleasedOverTheSameColliderCallsItsHandlersOnce) {
    Click(Pixel(-5, 0), Pixel(-5.5f, 0.5f));
    EXPECT_EQ(calls_, std::vector<std::string>{"Left"});
    // Released over another collider, or over nothing: no call.
    Click(Pixel(-5, 0), Pixel(5, 0));
    Click(Pixel(-5, 0), Pixel(0, 0));
    Click(Pixel(0, 0), Pixel(-5, 0));
    EXPECT_EQ(calls_.size(), 1u);
    // Two handlers on one object are each called; a disabled one is not.
    left_->AddComponent<ReleaseProbe>()->calls = &calls_;
    left_->AddComponent<ReleaseProbe>()->calls = &calls_;
    // The object now holds three probes with the last one disabled, so the next click adds two
    // calls to the one already noted, making three.
    left_->GetComponents<ReleaseProbe>().back()->SetEnabled(false);
    Click(Pixel(-5, 0), Pixel(-5, 0));
    EXPECT_EQ(calls_.size(), 3u);
    // Button 1 is not the primary pointer.
    SetMouse(Pixel(-5, 0));
    SetMouseButton(1, true);
    StepFrames(1);
    SetMouseButton(1, false);
    StepFrames(1);
    EXPECT_EQ(calls_.size(), 3u);
}

TEST_F(PhysicsPointerTest, APressThatStartsOverTheUiIsNotPassedOn) {
    EventSystem::Get();
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* panel = GameObject::Create("Panel", canvas->transform());
    panel->AddComponent<Image>();
    auto* rect = panel->GetComponent<RectTransform>();
    rect->anchorMin = {0, 0};
    // The panel covers the left half of the screen, x 0 to 640. The left box's centre is at pixel
    // 640 - 5 x 36 = 460, so the click lands on both. With the panel inactive the same click
    // reaches the box.
    rect->anchorMax = {0.5f, 1};
    rect->sizeDelta = {0, 0};
    StepFrames(1);
    Click(Pixel(-5, 0), Pixel(-5, 0));
    EXPECT_TRUE(calls_.empty());
    panel->SetActive(false);
    Click(Pixel(-5, 0), Pixel(-5, 0));
    EXPECT_EQ(calls_, std::vector<std::string>{"Left"});
}

class PhysicsPointerPhoneTest : public PhysicsPointerTest {
protected:
    // Starts from the base configuration and changes the platform alone, so the scene and camera
    // stay as in the mouse tests.
    EngineConfig MakeConfig() override {
        EngineConfig config = EngineTest::MakeConfig();
        config.platform = Platform::Phone;
        return config;
    }
};

TEST_F(PhysicsPointerPhoneTest, OnThePhoneTheFirstFingerIsThePointer) {
    SetTouches({{3, Pixel(-5, 0)}});
    StepFrames(1);
    // A second finger over the other box neither presses nor releases.
    SetTouches({{3, Pixel(-5, 0)}, {4, Pixel(5, 0)}});
    StepFrames(1);
    SetTouches({{3, Pixel(-5, 0)}});
    StepFrames(1);
    EXPECT_TRUE(calls_.empty());
    // An empty list lifts the finger and brings no position with it, so the release counts where
    // finger 3 last was, over the left box.
    SetTouches({});
    StepFrames(1);
    EXPECT_EQ(calls_, std::vector<std::string>{"Left"});
}

} // namespace
} // namespace engine::ui
