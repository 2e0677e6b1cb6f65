/*
 * Drives mouse, touch and SDL input through whole frames and checks what the Input queries report.
 * Values given to the fixture's setters or passed in as SDL events wait until StepFrames polls
 * them, so a change has to be followed by a step before it can be seen. Down, up and the touch
 * phases last for one frame, which is why the tests step again to see them go. A second fixture
 * runs the same engine configured as a phone, where the primary pointer comes from touches.
 */
#include "engine/input/Input.h"
#include "support/EngineTest.h"

#include <SDL.h>

#include <stdexcept>

namespace engine {
namespace {

class InputTest : public testing::EngineTest {};

TEST_F(InputTest, ButtonEdgesAgainstThePreviousFrame) {
    SetMouse({10, 20});
    SetMouseButton(0, true);
    EXPECT_FALSE(Input::GetMouseButton(0)) << "fixed at the frame's poll";
    StepFrames(1);
    EXPECT_EQ(Input::mousePosition(), (Vector3{10, 20, 0}));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    StepFrames(1);
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    SetMouseButton(0, false);
    StepFrames(1);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    SetMouseButton(1, true);
    SetMouseButton(1, false);
    StepFrames(1);
    EXPECT_TRUE(Input::GetMouseButtonDown(1) && Input::GetMouseButtonUp(1)) << "a click between two polls";
    // An index no button was set for reads as not pressed.
    EXPECT_FALSE(Input::GetMouseButton(5));
}

TEST_F(InputTest, TouchPhases) {
    // A touch is given as finger id and position; the id ties it to the same finger in the
    // previous frame.
    SetTouches({{3, {1, 1}}});
    StepFrames(1);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    StepFrames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    SetTouches({{3, {2, 1}}});
    StepFrames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // An empty list lifts the finger. The touch is still counted for one more frame, as Ended, and
    // is gone in the frame after.
    SetTouches({});
    StepFrames(1);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    StepFrames(1);
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_THROW(Input::GetTouch(0), std::out_of_range);
}

TEST_F(InputTest, ThePrimaryPointerIsMouseButtonZeroOnTheDesktop) {
    SetMouse({10, 20});
    SetMouseButton(1, true);
    StepFrames(1);
    EXPECT_FALSE(Input::primaryPointer().down || Input::primaryPointer().held);
    SetMouseButton(0, true);
    StepFrames(1);
    EXPECT_TRUE(Input::primaryPointer().down && Input::primaryPointer().held);
    EXPECT_EQ(Input::primaryPointer().position, (Vector2{10, 20}));
    SetMouseButton(0, false);
    StepFrames(1);
    EXPECT_TRUE(Input::primaryPointer().up && !Input::primaryPointer().held);
}

class PhoneInputTest : public testing::EngineTest {
protected:
    // Changes the platform on top of the base configuration, so the other settings stay those of
    // the shared fixture.
    EngineConfig MakeConfig() override {
        EngineConfig config = EngineTest::MakeConfig();
        config.platform = Platform::Phone;
        return config;
    }
};

TEST_F(PhoneInputTest, ThePrimaryPointerFollowsTheFirstFingerUntilItLifts) {
    SetTouches({{7, {1, 1}}});
    StepFrames(1);
    EXPECT_TRUE(Input::primaryPointer().down);
    SetTouches({{7, {2, 1}}, {4, {9, 9}}});
    StepFrames(1);
    EXPECT_FALSE(Input::primaryPointer().down);
    EXPECT_TRUE(Input::primaryPointer().held);
    EXPECT_EQ(Input::primaryPointer().position, (Vector2{2, 1})) << "the second finger is not it";
    // Finger 7 is gone while finger 4 stays down. The pointer reports its release at finger 7's
    // last position, {2, 1}, instead of jumping to {9, 9}.
    SetTouches({{4, {9, 9}}});
    StepFrames(1);
    EXPECT_TRUE(Input::primaryPointer().up);
    EXPECT_EQ(Input::primaryPointer().position, (Vector2{2, 1}));
    // A finger already down does not become the pointer; the next one to touch down does.
    StepFrames(1);
    EXPECT_FALSE(Input::primaryPointer().down || Input::primaryPointer().held || Input::primaryPointer().up);
    SetTouches({{4, {9, 9}}, {5, {3, 3}}});
    StepFrames(1);
    EXPECT_TRUE(Input::primaryPointer().down);
    EXPECT_EQ(Input::primaryPointer().position, (Vector2{3, 3}));
}

TEST_F(InputTest, SdlEventsUseTheBottomLeftOrigin) {
    SDL_Event event{};
    event.type = SDL_MOUSEBUTTONDOWN;
    event.button.button = SDL_BUTTON_RIGHT;
    event.button.x = 30;
    event.button.y = 0;
    // The window size is needed to flip y: SDL counts from the top, so y = 0 in a 480 high window
    // becomes 480. SDL's right button reads as button 1 here.
    Input::HandleEvent(event, 640, 480);
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 9;
    // SDL gives finger positions as fractions of the window: 0.5 * 640 = 320 across, and (1 -
    // 0.25) * 480 = 360 up from the bottom.
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.25f;
    Input::HandleEvent(finger, 640, 480);
    StepFrames(1);
    EXPECT_EQ(Input::mousePosition(), (Vector3{30, 480, 0}));
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).position, (Vector2{320, 360}));
}

} // namespace
} // namespace engine
