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
    EXPECT_FALSE(Input::GetMouseButton(5));
}

TEST_F(InputTest, TouchPhases) {
    SetTouches({{3, {1, 1}}});
    StepFrames(1);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    StepFrames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    SetTouches({{3, {2, 1}}});
    StepFrames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    SetTouches({});
    StepFrames(1);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    StepFrames(1);
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_THROW(Input::GetTouch(0), std::out_of_range);
}

TEST_F(InputTest, SdlEventsUseTheBottomLeftOrigin) {
    SDL_Event event{};
    event.type = SDL_MOUSEBUTTONDOWN;
    event.button.button = SDL_BUTTON_RIGHT;
    event.button.x = 30;
    event.button.y = 0;
    Input::HandleEvent(event, 640, 480);
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 9;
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
