/*
 * Tracks which kind of controller the player used last and sets up the game's buttons on top of
 * the base input manager. The first Awake of a run picks a starting kind from the connected pads
 * and the platform; after that, CheckActiveControllerChange corrects it from real activity and
 * dispatches an event when the kind or the pad layout changes. The prompt lookups read the same
 * static state, so they follow the last switch. InitializeButtons ties the buttons to setters that
 * write their State, while the direct queries ask the player object instead.
 */
#include "game/characters/ZuriInputManager.h"

#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/GameUtil.h"
#include "engine/core/Application.h"
#include "engine/core/StaticReset.h"
#include "engine/input/Cursor.h"
#include "engine/input/InputPlayer.h"

using engine::input::Controller;
using engine::input::ControllerKind;
using engine::input::InputMapping;
using engine::platformer::InputButton;

ButtonPromptType ZuriInputManager::ActiveControllerType = ButtonPromptType::Keyboard;
engine::input::PadLayout ZuriInputManager::ActivePadLayout = engine::input::PadLayout::Generic;
bool ZuriInputManager::HaveInitCheckControllerType = false;
bool ZuriInputManager::CheckCursorVisible = true;

namespace {
// The variable exists to make the registration run during static initialization. The values in the
// callback repeat the definitions above and must stay equal to them, or a reset would leave a
// different state than a fresh start.
const bool gResetRegistered = engine::StaticReset::Register([] {
    ZuriInputManager::ActiveControllerType = ButtonPromptType::Keyboard;
    ZuriInputManager::ActivePadLayout = engine::input::PadLayout::Generic;
    ZuriInputManager::HaveInitCheckControllerType = false;
    ZuriInputManager::CheckCursorVisible = true;
});
} // namespace

ZuriInputManager* ZuriInputManager::GetInstance() {
    return dynamic_cast<ZuriInputManager*>(InputManager::Instance());
}

const engine::input::ElementMap* ZuriInputManager::GetFirstElementMapWithAction(std::string_view action) {
    if (!GetInstance())
        return nullptr;
    return GetFirstElementMapWithAction(action, ActiveControllerType);
}

const engine::input::ElementMap* ZuriInputManager::GetFirstElementMapWithAction(std::string_view action,
                                                                                ButtonPromptType kind) {
    ZuriInputManager* manager = GetInstance();
    if (!manager || !manager->player)
        return nullptr;
    // The catalog turns the action's name into the id that element maps are searched by; an
    // unknown name ends the lookup with null.
    const engine::input::InputAction* found = manager->player->catalog().Find(action);
    if (!found)
        return nullptr;
    const ControllerKind controllerKind = GetInputControllerType(kind);
    // With several pads the prompt names the button on the pad in the player's hands.
    if (controllerKind == ControllerKind::Joystick && InputMapping::Get().isReady())
        if (Controller* pad = InputMapping::Get().lastActiveJoystick()) {
            // A pad that has no map for this action falls through to the search over the whole
            // controller kind below.
            auto onPad = manager->player->ElementMapsWithAction(*pad, found->id);
            if (!onPad.empty())
                return onPad.front();
        }
    return manager->player->GetFirstElementMapWithAction(controllerKind, found->id);
}

ControllerKind ZuriInputManager::GetInputControllerType(ButtonPromptType kind) {
    switch (kind) {
    case ButtonPromptType::Controller:
        return ControllerKind::Joystick;
    case ButtonPromptType::Touch:
        return ControllerKind::Custom;
    default:
        return ControllerKind::Keyboard;
    }
}

void ZuriInputManager::Awake() {
    VeInputManager::Awake();
    // The flag is static, so the manager of a later scene keeps the kind the player last used
    // instead of picking a starting kind again.
    if (HaveInitCheckControllerType)
        return;
    HaveInitCheckControllerType = true;
    // A connected pad wins over the platform: a phone with a pad attached starts with Controller,
    // not Touch. No event is dispatched here.
    const bool anyPad = InputMapping::Get().isReady() && !InputMapping::Get().joysticks().empty();
    if (anyPad) {
        ActiveControllerType = ButtonPromptType::Controller;
        if (Controller* pad = InputMapping::Get().lastActiveJoystick())
            ActivePadLayout = pad->padLayout;
    } else
        ActiveControllerType =
            engine::Application::isPhone() ? ButtonPromptType::Touch : ButtonPromptType::Keyboard;
}

void ZuriInputManager::CheckActiveControllerChange(Controller& controller) {
    if (!(controller.lastActiveTime > 0))
        return;
    ButtonPromptType kind = ButtonPromptType::Keyboard;
    switch (controller.type()) {
    case ControllerKind::Joystick:
        kind = ButtonPromptType::Controller;
        break;
    case ControllerKind::Custom:
        kind = ButtonPromptType::Touch;
        break;
    case ControllerKind::Mouse:
        // A finger on a touch screen also moves the mouse: it must not pull the prompts away from touch.
        kind = ActiveControllerType == ButtonPromptType::Touch ? ButtonPromptType::Touch
                                                               : ButtonPromptType::Keyboard;
        break;
    default:
        break;
    }
    // Must be computed before ActivePadLayout is overwritten below, since afterwards the two
    // layouts would be equal and a swap of pads would go unnoticed.
    const bool padChanged =
        controller.type() == ControllerKind::Joystick && controller.padLayout != ActivePadLayout;
    if (controller.type() == ControllerKind::Joystick)
        ActivePadLayout = controller.padLayout;
    // Going from one pad layout to another sends the event with an unchanged kind and leaves the
    // cursor alone; repeated input from the same device ends here silently.
    if (kind == ActiveControllerType) {
        if (padChanged && kind == ButtonPromptType::Controller)
            GameUtil::Dispatch(this, GameEvent::ActiveControllerChanged, int(kind));
        return;
    }
    // Stored before the dispatch, so a listener that looks up a prompt while handling the event
    // gets the new kind.
    ActiveControllerType = kind;
    if (CheckCursorVisible)
        engine::Cursor::SetVisible(kind != ButtonPromptType::Controller);
    GameUtil::Dispatch(this, GameEvent::ActiveControllerChanged, int(kind));
}

void ZuriInputManager::InitializeButtons() {
    VeInputManager::InitializeButtons();
    auto add = [this](std::shared_ptr<InputButton>& slot, const char* action, InputButton::Callback down,
                      InputButton::Callback pressed, InputButton::Callback up) {
        slot = std::make_shared<InputButton>(PlayerID, action, std::move(down), std::move(pressed),
                                             std::move(up));
        // The member and the list share one InputButton, so a State written through the member is
        // also what a reader of ButtonList sees.
        ButtonList.push_back(slot);
        slot->ButtonID = action;
    };
// Pasting the name onto Down, Pressed and Up selects the setters that the header's button list
// generates: SwapButton gets SwapButtonDown, which writes SwapButton->State. A button added to
// that list also needs a line below, or this method never fills its pointer.
#define ZURI_ADD(name, action)                                                                               \
    add(                                                                                                     \
        name, action, [this] { name##Down(); }, [this] { name##Pressed(); }, [this] { name##Up(); })
    add(
        JumpButton, BUTTON_JUMP, [this] { JumpButtonDown(); }, [this] { JumpButtonPressed(); },
        [this] { JumpButtonUp(); });
    ZURI_ADD(DisassembleButton, BUTTON_DISASSEMBLE);
    ZURI_ADD(SwapButton, BUTTON_SWAP);
    ZURI_ADD(ToastDirectionLeftButton, BUTTON_TOAST_DIRECTION_LEFT);
    ZURI_ADD(ToastDirectionRightButton, BUTTON_TOAST_DIRECTION_RIGHT);
    ZURI_ADD(ToastJumpLeftButton, BUTTON_TOAST_JUMP_LEFT);
    ZURI_ADD(ToastJumpButton, BUTTON_TOAST_JUMP);
    ZURI_ADD(ToastJumpRightButton, BUTTON_TOAST_JUMP_RIGHT);
    ZURI_ADD(ToastDirectionToggleButton, BUTTON_TOAST_DIRECTION_TOGGLE);
#undef ZURI_ADD
    add(
        InteractButton, BUTTON_INTERACT, [this] { InteractButtonDown(); },
        [this] { InteractButtonPressed(); }, [this] { InteractButtonUp(); });
}

// Without a player the query answers false, so the header's inline checks can be polled before one
// is assigned.
bool ZuriInputManager::Down(const char* action) const {
    return player && player->GetButtonDown(action);
}

bool ZuriInputManager::LongPress(const char* action) const {
    return player && player->GetButtonLongPress(action);
}

bool ZuriInputManager::ButtonA11ySlowMotion() const {
    return player && player->GetButton(BUTTON_A11Y_SLOWMOTION);
}

float ZuriInputManager::ZoomAxis() const {
    return player ? player->GetAxis(LD_ZOOM) : 0.0f;
}
