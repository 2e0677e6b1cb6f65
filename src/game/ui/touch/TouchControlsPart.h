#pragma once
// The on-screen touch controls as a part of every level scene: the joystick and buttons bound to the
// touch controller's elements, the handler that shows them and picks the scheme, the pressed-picture
// mirror, and the layout loader with its editor panel (opened from the settings screen).
#include "engine/core/GameObject.h"

class MainGameTouchButtonsLoader;
class TouchControllerHandler;

namespace TouchControlsPart {
constexpr const char* kPartName = "Touch Controls";
// After the pause menu, whose settings screen opens the layout editor.
constexpr int kOrder = 110;

// The custom controller's elements the controls hold (see the touch maps in "actions.json").
enum Element : int {
    kJump = 0,
    kInteract = 1,
    kDisassemble = 2,
    kSwap = 3,
    kPlayerReset = 5,
    kMenu = 6,
    kToastJumpLeft = 7,
    kToastJumpRight = 8,
    kMeow = 9,
    kSlowMotion = 10,
};

struct Built {
    TouchControllerHandler* handler = nullptr;
    MainGameTouchButtonsLoader* loader = nullptr;
};
Built Build(engine::GameObject* canvas);
void Register();
} // namespace TouchControlsPart
