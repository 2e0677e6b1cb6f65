#pragma once
// The game's input manager of the characters and menus, the scene's registered framework input
// manager: the game's buttons, its direct action queries and the controller kind the player used
// last, which picks the prompts' glyphs and the cursor's visibility for the whole run.

#include "game/services/VeInputManager.h"

#include <memory>

namespace engine::input {
struct ElementMap;
}

enum class ButtonPromptType { Keyboard = 0, Controller = 1, Touch = 2, Xbox = 3 };

// The game's buttons beside the framework's jump and interact: property, action.
#define ZURI_INPUT_BUTTONS(X)                                                                                \
    X(DisassembleButton, BUTTON_DISASSEMBLE)                                                                 \
    X(SwapButton, BUTTON_SWAP)                                                                               \
    X(ToastDirectionLeftButton, BUTTON_TOAST_DIRECTION_LEFT)                                                 \
    X(ToastDirectionRightButton, BUTTON_TOAST_DIRECTION_RIGHT)                                               \
    X(ToastDirectionToggleButton, BUTTON_TOAST_DIRECTION_TOGGLE)                                             \
    X(ToastJumpButton, BUTTON_TOAST_JUMP)                                                                    \
    X(ToastJumpLeftButton, BUTTON_TOAST_JUMP_LEFT)                                                           \
    X(ToastJumpRightButton, BUTTON_TOAST_JUMP_RIGHT)

class ZuriInputManager : public VeInputManager {
public:
    static constexpr const char* FullName = "ZuriInputManager";
    static constexpr const char* BUTTON_JUMP = "Jump";
    static constexpr const char* BUTTON_DISASSEMBLE = "Disassemble";
    static constexpr const char* BUTTON_SWAP = "Swap";
    static constexpr const char* BUTTON_TOAST_DIRECTION_LEFT = "Toast Direction Left";
    static constexpr const char* BUTTON_TOAST_DIRECTION_RIGHT = "Toast Direction Right";
    static constexpr const char* BUTTON_TOAST_JUMP = "Toast Jump";
    static constexpr const char* BUTTON_TOAST_JUMP_LEFT = "Toast Jump Left";
    static constexpr const char* BUTTON_TOAST_JUMP_RIGHT = "Toast Jump Right";
    static constexpr const char* BUTTON_TOAST_DIRECTION_TOGGLE = "Toast Direction Toggle";
    static constexpr const char* BUTTON_MEOW = "Meow";
    static constexpr const char* BUTTON_KITTY_FREE_MOVE = "Duvev Free Move";
    static constexpr const char* BUTTON_TOAST_FREE_MOVE = "Toast Free Move";
    static constexpr const char* BUTTON_CHEAT_NEXT_LEVEL = "Cheat Next Level";
    static constexpr const char* BUTTON_CHEAT_LAST_LEVEL = "Cheat Last Level";
    static constexpr const char* BUTTON_TOGGLE_CONSOLE = "Toggle Console";
    static constexpr const char* BUTTON_A11Y_SLOWMOTION = "A11y Slow Motion";
    static constexpr const char* BUTTON_A11Y_SLOW_MOTION = BUTTON_A11Y_SLOWMOTION;
    static constexpr const char* BUTTON_ZOOM_TOGGLE = "Toggle Zoom";
    static constexpr const char* BUTTON_MOVE_UP = "Move Up";
    static constexpr const char* BUTTON_MOVE_DOWN = "Move Down";
    static constexpr const char* BUTTON_MOVE_LEFT = "Move Left";
    static constexpr const char* BUTTON_MOVE_RIGHT = "Move Right";
    static constexpr const char* LD_ZOOM = "LD Zoom";

    // Kept for the whole run, across scenes.
    static ButtonPromptType ActiveControllerType;
    // The layout of the pad used last: a switch to a pad of another maker changes the prompts' glyphs
    // though the kind stays Controller.
    static engine::input::PadLayout ActivePadLayout;
    static bool HaveInitCheckControllerType;
    static bool CheckCursorVisible;

#define ZURI_BUTTON_MEMBER(name, action)                                                                     \
    std::shared_ptr<engine::platformer::InputButton> name;                                                   \
    void name##Down() {                                                                                      \
        name->State = ButtonStates::ButtonDown;                                                              \
    }                                                                                                        \
    void name##Pressed() {                                                                                   \
        name->State = ButtonStates::ButtonPressed;                                                           \
    }                                                                                                        \
    void name##Up() {                                                                                        \
        name->State = ButtonStates::ButtonUp;                                                                \
    }
    ZURI_INPUT_BUTTONS(ZURI_BUTTON_MEMBER)
#undef ZURI_BUTTON_MEMBER

    // The framework's registered input manager when it is a ZuriInputManager, else null.
    static ZuriInputManager* GetInstance();
    // Player 0's first element map carrying the action for the kind (the active one when not
    // given), disabled maps included; null without an input manager or a bound element.
    static const engine::input::ElementMap* GetFirstElementMapWithAction(std::string_view action);
    static const engine::input::ElementMap* GetFirstElementMapWithAction(std::string_view action,
                                                                         ButtonPromptType kind);
    // The mapping layer's controller kind for a prompt kind.
    static engine::input::ControllerKind GetInputControllerType(ButtonPromptType kind);

    void Awake() override;
    void CheckActiveControllerChange(engine::input::Controller& controller) override;

    bool IsDisassembleButtonDown() const {
        return IsDown(DisassembleButton);
    }
    bool IsToastJumpButtonDown() const {
        return IsDown(ToastJumpButton);
    }
    bool IsToastDirectionalJumpButtonDown() const {
        return IsDown(ToastJumpLeftButton) || IsDown(ToastJumpRightButton);
    }

    bool IsMoveUp() const {
        return Down(BUTTON_MOVE_UP);
    }
    bool IsMoveDown() const {
        return Down(BUTTON_MOVE_DOWN);
    }
    bool IsMoveLeft() const {
        return Down(BUTTON_MOVE_LEFT);
    }
    bool IsMoveRight() const {
        return Down(BUTTON_MOVE_RIGHT);
    }
    bool ButtonMeowDown() const {
        return Down(BUTTON_MEOW);
    }
    bool ButtonZoomToggleDown() const {
        return Down(BUTTON_ZOOM_TOGGLE);
    }
    bool ButtonA11ySlowMotion() const;
    bool ButtonA11ySlowMotionDown() const {
        return Down(BUTTON_A11Y_SLOWMOTION);
    }
    float ZoomAxis() const;
    bool CheatKittyFreeMoveToggle() const {
        return Down(BUTTON_KITTY_FREE_MOVE);
    }
    bool CheatToastFreeMoveToggle() const {
        return Down(BUTTON_TOAST_FREE_MOVE);
    }
    bool CheatButtonNextLevel() const {
        return LongPress(BUTTON_CHEAT_NEXT_LEVEL);
    }
    bool CheatButtonLastLevel() const {
        return LongPress(BUTTON_CHEAT_LAST_LEVEL);
    }
    bool CheatButtonToggleConsole() const {
        return Down(BUTTON_TOGGLE_CONSOLE);
    }

protected:
    void InitializeButtons() override;

private:
    static bool IsDown(const std::shared_ptr<engine::platformer::InputButton>& button) {
        return button && button->State == ButtonStates::ButtonDown;
    }
    bool Down(const char* action) const;
    bool LongPress(const char* action) const;
};
