#pragma once
// The raw pointer: mouse position and buttons, and touches, fixed once per frame at the input poll
// so that every reader of a frame sees the same state and the same edges.
//
// Positions are screen pixels with the origin at the bottom-left and y up, as everywhere in the
// render layer. The device side (the engine's event pump, or a test) writes the raw state at any
// time; the poll turns it into the frame's state.

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

union SDL_Event;

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;
    TouchPhase phase = TouchPhase::Began;
};

// A finger as the device reports it now.
struct RawTouch {
    int fingerId = 0;
    Vector2 position;
};

// The frame's primary pointer: mouse button 0 on the desktop; on the phone the first finger to touch
// down, followed until it lifts (other fingers meanwhile are not it).
struct PrimaryPointer {
    bool down = false;
    bool held = false;
    bool up = false;
    Vector2 position;
};

class Input {
public:
    Input() = delete;

    static constexpr int kMouseButtons = 3;

    // z is always 0.
    static Vector3 mousePosition();
    // Buttons 0 (left), 1 (right), 2 (middle); any other number answers false.
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    // The wheel's turn since the last frame, in notches (y up: away from the user).
    static Vector2 mouseScrollDelta();

    static PrimaryPointer primaryPointer();

    // Fingers down this frame, plus those lifted since the last frame (phase Ended), by finger id.
    static int touchCount();
    // Throws std::out_of_range outside 0..touchCount()-1.
    static Touch GetTouch(int index);
    // The text typed since the last frame, UTF-8: a '\b' for each backspace and a '\n' for each
    // return, in the order they were typed.
    static const std::string& inputString();

    // Device side. A press and release between two polls still gives both edges in the next frame.
    static void SetMousePosition(Vector2 position);
    static void SetMouseButton(int button, bool down);
    static void AddMouseScroll(Vector2 notches);
    static void SetTouches(std::vector<RawTouch> touches);
    static void AddInputString(std::string_view typed);
    // The event pump's feed; the window size turns SDL's top-left coordinates into screen pixels.
    static void HandleEvent(const SDL_Event& event, int windowWidth, int windowHeight);
};

} // namespace engine
