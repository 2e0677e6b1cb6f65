#pragma once
// The base input manager of the game's characters and menus: the framework's input manager bound
// to input player 0 of the mapping layer, with the common action queries and Active/DeActive.
// Player 0 and the mirror outlive scenes: a manager that turned the play maps off gives them back
// when it goes with its scene, and each scene's manager wakes with them on and the mirror off,
// whatever the scene before left (an open console keeps them off until it hides).

#include "engine/input/InputMapping.h"
#include "engine/platformer/InputManager.h"

#include <string>

class VeInputManager : public engine::platformer::InputManager {
public:
    static constexpr const char* FullName = "VeInputManager";
    static constexpr const char* INPUT_MAP = "Playing";
    static constexpr const char* AXIS_HORIZONTAL = "Move Horizontal";
    static constexpr const char* AXIS_VERTICAL = "Move Vertical";
    static constexpr const char* BUTTON_UI_START = "UI Start";
    static constexpr const char* BUTTON_UI_SUBMMIT = "UI Submit";
    static constexpr const char* BUTTON_UI_SELECT = "UI Select";
    static constexpr const char* BUTTON_UI_CANCEL = "UI Cancel";
    static constexpr const char* BUTTON_PLAYER_RESET = "Player Reset";
    static constexpr const char* BUTTON_UI_MOVE_UP = "UI Move Up";
    static constexpr const char* BUTTON_UI_MOVE_DOWN = "UI Move Down";
    static constexpr const char* BUTTON_UI_MOVE_LEFT = "UI Move Left";
    static constexpr const char* BUTTON_UI_MOVE_RIGHT = "UI Move Right";
    static constexpr const char* BUTTON_SE_RESET = "SE Reset";
    static constexpr const char* BUTTON_SE_A11Y = "SE A11y";
    static constexpr const char* BUTTON_SE_KEYBINDING = "SE Key Binding";
    static constexpr const char* BUTTON_INTERACT = "Interact";
    static constexpr float kJoystickDeadZone = 0.3f;

    engine::input::InputPlayer* player = nullptr;
    static float movementXMod;
    bool shouldRestoreInputAfterConsoleHide = false;

    static VeInputManager* GetInstance();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    engine::Vector2 GetMovement() const { return PrimaryMovement; }
    double GetHorizonAxisRawTimeActive() const;
    double GetVerticalAxisRawTimeActive() const;
    bool HaveAxisInput() const;
    bool HaveAxisRawInput() const;
    bool IsJumpButtonDown() const;
    bool IsRestartButtonDown() const;
    bool IsRestartButtonUp() const;
    bool IsRestartButtonHold(float time) const;
    bool IsPauseButtonDown() const;
    bool IsUICancelDown() const;
    bool IsUISelectDown() const;
    bool IsUISubmitDown() const;
    bool IsUISelectUp() const;
    bool IsUIMoveUpHold() const;
    bool IsUIMoveDownHold() const;
    bool IsUIMoveUp() const;
    bool IsUIMoveDown() const;
    bool IsUIMoveLeft() const;
    bool IsUIMoveRight() const;
    bool IsSeResetButtonDown() const;
    bool IsSeA11yButtonDown() const;
    bool IsSeKeyBindingButtonDown() const;
    bool IsInteractButtonDown() const;
    bool AnyButtonDown() const;

    void Active();
    void DeActive();
    void SetActive(bool on) { on ? Active() : DeActive(); }
    static void SetMovementXFlipped(bool flipped);

    // Target of the last-active-controller notification; the game's subclass overrides it.
    virtual void CheckActiveControllerChange(engine::input::Controller& controller);

protected:
    void InitializeButtons() override;
    void GetInputButtons() override;
    void SetMovement() override;
    void SetSecondaryMovement() override {}
    void SetShootAxis() override {}

private:
    bool Down(const char* action) const { return player && player->GetButtonDown(action); }
    void StartFromPlayInput();
    static void CalibrateDeadZone(engine::input::Controller& joystick);
    void OnControllerConnected(engine::input::Controller& controller);
    void OnConsoleShown();
    void OnConsoleHidden();

    int connectedId_ = 0;
    int consoleShownId_ = 0;
    int consoleHiddenId_ = 0;
    int lastActiveId_ = 0;
    // This manager turned the shared play maps off and has not given them back.
    bool heldOff_ = false;
};
