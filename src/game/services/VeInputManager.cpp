#include "game/services/VeInputManager.h"

#include "engine/core/Application.h"
#include "engine/core/StaticReset.h"
#include "engine/input/Input.h"
#include "engine/services/LogConsole.h"

using engine::input::Controller;
using engine::input::ControllerKind;
using engine::input::InputMapping;

float VeInputManager::movementXMod = 1;

namespace {
const bool registered = engine::StaticReset::Register([] { VeInputManager::movementXMod = 1; });
} // namespace

VeInputManager* VeInputManager::GetInstance() {
    return dynamic_cast<VeInputManager*>(InputManager::Instance());
}

void VeInputManager::Awake() {
    InputManager::Awake();
    InputMapping& mapping = InputMapping::Get();
    if (mapping.isReady())
        player = &mapping.GetPlayer(0);
    for (Controller* joystick : mapping.joysticks())
        CalibrateDeadZone(*joystick);
    // Only the phone gives up the keyboard and mouse: on desktop they are how the game is played.
    if (engine::Application::isPhone()) {
        mapping.keyboard().enabled = false;
        mapping.mouse().enabled = false;
    }
    StartFromPlayInput();
}

void VeInputManager::StartFromPlayInput() {
    // The mapping layer's player and the mirror outlive every scene, and whatever left the scene
    // before (an exit, a menu, a dialog, a respawn cut short) may have left them off: a new scene
    // starts with play input on, and its own flows turn off what they need as they start. Only an
    // open console keeps it off, until its hide gives it back.
    movementXMod = 1;
    Active();
    if (engine::LogConsole::IsWindowShown())
        OnConsoleShown();
}

void VeInputManager::CalibrateDeadZone(Controller& joystick) {
    engine::input::AxisCalibration calibration = joystick.GetCalibration(0);
    calibration.deadZone = kJoystickDeadZone;
    joystick.SetCalibration(0, calibration);
}

void VeInputManager::OnEnable() {
    InputMapping& mapping = InputMapping::Get();
    connectedId_ = mapping.controllerConnected.Add([this](Controller& c) { OnControllerConnected(c); });
    // Heard whether or not the console is made yet: the first scene is built before it.
    consoleShownId_ = engine::LogConsole::AddWindowShown([this] { OnConsoleShown(); });
    consoleHiddenId_ = engine::LogConsole::AddWindowHidden([this] { OnConsoleHidden(); });
    if (mapping.isReady())
        lastActiveId_ = mapping.lastActiveControllerChanged.Add(
            [this](Controller& c) { CheckActiveControllerChange(c); });
}

void VeInputManager::OnDisable() {
    InputMapping* mapping = InputMapping::TryGet();
    if (mapping) {
        mapping->controllerConnected.Remove(connectedId_);
        if (mapping->isReady())
            mapping->lastActiveControllerChanged.Remove(lastActiveId_);
    }
    engine::LogConsole::RemoveWindowShown(consoleShownId_);
    engine::LogConsole::RemoveWindowHidden(consoleHiddenId_);
    connectedId_ = consoleShownId_ = consoleHiddenId_ = lastActiveId_ = 0;
}

void VeInputManager::OnControllerConnected(Controller& controller) {
    if (controller.type() == ControllerKind::Joystick)
        CalibrateDeadZone(controller);
}

void VeInputManager::OnConsoleShown() {
    shouldRestoreInputAfterConsoleHide = InputDetectionActive;
    if (shouldRestoreInputAfterConsoleHide)
        DeActive();
}

void VeInputManager::OnConsoleHidden() {
    if (shouldRestoreInputAfterConsoleHide)
        Active();
}

void VeInputManager::CheckActiveControllerChange(Controller&) {}

void VeInputManager::InitializeButtons() {
    ButtonList.clear();
    PauseButton = std::make_shared<engine::platformer::InputButton>(
        PlayerID, BUTTON_UI_START, [this] { PauseButtonDown(); }, [this] { PauseButtonPressed(); },
        [this] { PauseButtonUp(); });
    ButtonList.push_back(PauseButton);
    PauseButton->ButtonID = BUTTON_UI_START;
    RestartButton = std::make_shared<engine::platformer::InputButton>(
        PlayerID, BUTTON_PLAYER_RESET, [this] { RestartButtonDown(); }, [this] { RestartButtonPressed(); },
        [this] { RestartButtonUp(); });
    ButtonList.push_back(RestartButton);
    RestartButton->ButtonID = BUTTON_PLAYER_RESET;
}

void VeInputManager::GetInputButtons() {
    if (!player)
        return;
    // By index, without a copy of the list: the pass runs every frame and must not allocate, and a
    // callback that rebuilds the list only shortens what is left to poll.
    for (size_t i = 0; i < ButtonList.size(); ++i) {
        const std::shared_ptr<engine::platformer::InputButton> button = ButtonList[i];
        // Names are looked up once, not three times a button and frame.
        if (button->ResolvedFor != player || button->ResolvedID != button->ButtonID) {
            button->ActionIndex = player->ActionIndex(button->ButtonID);
            button->ResolvedID = button->ButtonID;
            button->ResolvedFor = player;
        }
        const int action = button->ActionIndex;
        if (player->GetButtonAt(action))
            button->TriggerButtonPressed();
        if (player->GetButtonDownAt(action))
            button->TriggerButtonDown();
        if (player->GetButtonUpAt(action))
            button->TriggerButtonUp();
    }
}

void VeInputManager::SetMovement() {
    if (!player)
        return;
    PrimaryMovement.x = player->GetAxisRaw(AXIS_HORIZONTAL) * movementXMod;
    PrimaryMovement.y = player->GetAxisRaw(AXIS_VERTICAL);
}

double VeInputManager::GetHorizonAxisRawTimeActive() const {
    return player ? player->GetAxisRawTimeActive(AXIS_HORIZONTAL) : 0;
}

double VeInputManager::GetVerticalAxisRawTimeActive() const {
    return player ? player->GetAxisRawTimeActive(AXIS_VERTICAL) : 0;
}

bool VeInputManager::HaveAxisInput() const {
    return player &&
           player->GetAxisTimeActive(AXIS_HORIZONTAL) + player->GetAxisTimeActive(AXIS_VERTICAL) > 0;
}

bool VeInputManager::HaveAxisRawInput() const {
    return GetHorizonAxisRawTimeActive() + GetVerticalAxisRawTimeActive() > 0;
}

bool VeInputManager::IsJumpButtonDown() const {
    return JumpButton && JumpButton->State == ButtonStates::ButtonDown;
}

bool VeInputManager::IsRestartButtonDown() const {
    return RestartButton && RestartButton->State == ButtonStates::ButtonDown;
}

bool VeInputManager::IsRestartButtonUp() const {
    return RestartButton && RestartButton->State == ButtonStates::ButtonUp;
}

bool VeInputManager::IsRestartButtonHold(float time) const {
    return player && player->GetButton(BUTTON_PLAYER_RESET) &&
           player->GetButtonTimePressed(BUTTON_PLAYER_RESET) > double(time);
}

bool VeInputManager::IsPauseButtonDown() const {
    return Down(BUTTON_UI_START);
}
bool VeInputManager::IsUICancelDown() const {
    return Down(BUTTON_UI_CANCEL);
}
bool VeInputManager::IsUISelectDown() const {
    return Down(BUTTON_UI_SELECT);
}
bool VeInputManager::IsUISubmitDown() const {
    return Down(BUTTON_UI_SUBMMIT);
}
bool VeInputManager::IsUISelectUp() const {
    return player && player->GetButtonUp(BUTTON_UI_SELECT);
}
bool VeInputManager::IsUIMoveUpHold() const {
    return player && player->GetButton(BUTTON_UI_MOVE_UP);
}
bool VeInputManager::IsUIMoveDownHold() const {
    return player && player->GetButton(BUTTON_UI_MOVE_DOWN);
}
bool VeInputManager::IsUIMoveUp() const {
    return Down(BUTTON_UI_MOVE_UP);
}
bool VeInputManager::IsUIMoveDown() const {
    return Down(BUTTON_UI_MOVE_DOWN);
}
bool VeInputManager::IsUIMoveLeft() const {
    return Down(BUTTON_UI_MOVE_LEFT);
}
bool VeInputManager::IsUIMoveRight() const {
    return Down(BUTTON_UI_MOVE_RIGHT);
}
bool VeInputManager::IsSeResetButtonDown() const {
    return Down(BUTTON_SE_RESET);
}
bool VeInputManager::IsSeA11yButtonDown() const {
    return Down(BUTTON_SE_A11Y);
}
bool VeInputManager::IsSeKeyBindingButtonDown() const {
    return Down(BUTTON_SE_KEYBINDING);
}
bool VeInputManager::IsInteractButtonDown() const {
    return Down(BUTTON_INTERACT);
}

bool VeInputManager::AnyButtonDown() const {
    if (player && player->GetAnyButtonDown())
        return true;
    // The engine's own device state, whatever the maps say.
    InputMapping& mapping = InputMapping::Get();
    for (int key = 0; key < mapping.keyboard().buttonCount(); ++key)
        if (mapping.keyboard().GetButton(key))
            return true;
    for (int button = 0; button < engine::Input::kMouseButtons; ++button)
        if (engine::Input::GetMouseButton(button))
            return true;
    return false;
}

void VeInputManager::Active() {
    if (player)
        player->SetMapsEnabled(true, INPUT_MAP);
    InputDetectionActive = true;
    heldOff_ = false;
}

void VeInputManager::DeActive() {
    if (player)
        for (auto& button : std::vector(ButtonList))
            if (player->GetButton(button->ButtonID))
                button->TriggerButtonUp();
    if (player)
        player->SetMapsEnabled(false, INPUT_MAP);
    InputDetectionActive = false;
    PrimaryMovement = {0, 0};
    heldOff_ = true;
}

void VeInputManager::OnDestroy() {
    // The scene that turned play input off (an exit, the pause menu, a respawn) is going: whatever
    // way it was left, the maps it took go back, unless the console still holds the keys.
    movementXMod = 1;
    if (!heldOff_ || engine::LogConsole::IsWindowShown())
        return;
    if (engine::input::InputMapping* mapping = InputMapping::TryGet(); mapping && mapping->isReady())
        mapping->GetPlayer(0).SetMapsEnabled(true, INPUT_MAP);
    heldOff_ = false;
}

void VeInputManager::SetMovementXFlipped(bool flipped) {
    if (!GetInstance())
        return;
    movementXMod = flipped ? -1.0f : 1.0f;
}
