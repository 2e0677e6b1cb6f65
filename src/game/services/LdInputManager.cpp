/*
 * Turns the editor's input questions into lookups on one input player. Awake fetches that player,
 * and the button methods pass a reader of InputPlayer and an action name to Read, which answers
 * false without a player or while the console window is shown. The axes work differently: PullAxis
 * samples them into fields, and the getters return what the last pull left there. So a button is
 * asked afresh at the call, while an axis is only as new as the last PullAxis.
 */
#include "game/services/LdInputManager.h"

#include "engine/input/InputMapping.h"
#include "engine/services/LogConsole.h"

#include <cmath>

using engine::input::InputPlayer;

// Player 0 is taken only if the mapping is ready at this moment. Otherwise the pointer stays null
// and the manager goes quiet: buttons answer false, the axes keep their zeros and SetEnable does
// nothing.
void LdInputManager::Awake() {
    engine::input::InputMapping& mapping = engine::input::InputMapping::Get();
    if (mapping.isReady())
        player = &mapping.GetPlayer(0);
}

bool LdInputManager::MainCursorDown() const {
    return Read(&InputPlayer::GetButtonDown, MAIN_CURSOR);
}

bool LdInputManager::MainCursorUp() const {
    return Read(&InputPlayer::GetButtonUp, MAIN_CURSOR);
}

bool LdInputManager::MainCursorHold() const {
    return Read(&InputPlayer::GetButton, MAIN_CURSOR);
}

bool LdInputManager::SubCursorDown() const {
    return Read(&InputPlayer::GetButtonDown, SUB_CURSOR);
}

bool LdInputManager::SubCursorUp() const {
    return Read(&InputPlayer::GetButtonUp, SUB_CURSOR);
}

bool LdInputManager::SubCursorHold() const {
    return Read(&InputPlayer::GetButton, SUB_CURSOR);
}

// The press-style questions below read the same action as MainCursorDown, so one physical press
// can answer several of them; the caller decides which one wins.
bool LdInputManager::MainCursorDoublePress() const {
    return Read(&InputPlayer::GetButtonDoublePressDown, MAIN_CURSOR);
}

bool LdInputManager::MainCursorShortPress() const {
    return Read(&InputPlayer::GetButtonShortPress, MAIN_CURSOR);
}

bool LdInputManager::MainCursorShortPressUp() const {
    return Read(&InputPlayer::GetButtonShortPressUp, MAIN_CURSOR);
}

bool LdInputManager::MainCursorSinglePressUp() const {
    return Read(&InputPlayer::GetButtonSinglePressUp, MAIN_CURSOR);
}

bool LdInputManager::MainCursorLongPress() const {
    return Read(&InputPlayer::GetButtonLongPress, MAIN_CURSOR);
}

bool LdInputManager::MoveCursorHold() const {
    return Read(&InputPlayer::GetButton, MOVE_MODIFIER);
}

// Asks exactly what MoveModButtonUp asks, so both turn true on the same release. A change to one
// alone would split callers that count on them agreeing.
bool LdInputManager::MoveCursorUp() const {
    return Read(&InputPlayer::GetButtonUp, MOVE_MODIFIER);
}

bool LdInputManager::MoveModButtonDown() const {
    return Read(&InputPlayer::GetButtonDown, MOVE_MODIFIER);
}

bool LdInputManager::MoveModButtonUp() const {
    return Read(&InputPlayer::GetButtonUp, MOVE_MODIFIER);
}

bool LdInputManager::GroupCursorButtonUp() const {
    return Read(&InputPlayer::GetButtonUp, GROUP_SELECT);
}

// "Up" is a direction here, not a release: the four CursorMove methods read the press of their own
// action, so holding the key does not repeat the step by itself.
bool LdInputManager::CursorMoveUp() const {
    return Read(&InputPlayer::GetButtonDown, CURSOR_UP);
}

bool LdInputManager::CursorMoveDown() const {
    return Read(&InputPlayer::GetButtonDown, CURSOR_DOWN);
}

bool LdInputManager::CursorMoveLeft() const {
    return Read(&InputPlayer::GetButtonDown, CURSOR_LEFT);
}

bool LdInputManager::CursorMoveRight() const {
    return Read(&InputPlayer::GetButtonDown, CURSOR_RIGHT);
}

bool LdInputManager::QuickToggleButtonDown() const {
    return Read(&InputPlayer::GetButtonDown, QUICK_TOGGLE);
}

bool LdInputManager::DeleteButtonDown() const {
    return Read(&InputPlayer::GetButtonDown, DELETE);
}

bool LdInputManager::SaveButtonDown() const {
    return Read(&InputPlayer::GetButtonDown, SAVE);
}

bool LdInputManager::RedoButtonDown() const {
    return Read(&InputPlayer::GetButtonDown, REDO);
}

bool LdInputManager::UndoButtonDown() const {
    return Read(&InputPlayer::GetButtonDown, UNDO);
}

bool LdInputManager::ExitButtonDown() const {
    return Read(&InputPlayer::GetButtonDown, EXIT);
}

bool LdInputManager::UnitTextEditButtonDown() const {
    return Read(&InputPlayer::GetButtonDown, UNIT_TEXT_EDIT);
}

bool LdInputManager::QuickCommitButtonDown() const {
    return Read(&InputPlayer::GetButtonDown, QUICK_COMMIT);
}

bool LdInputManager::InfoButtonDown() const {
    return Read(&InputPlayer::GetButtonDown, INFO);
}

bool LdInputManager::EnterPlayButtonDown() const {
    return Read(&InputPlayer::GetButtonDown, ENTER_PLAY);
}

bool LdInputManager::EnterEditButtonDown() const {
    return Read(&InputPlayer::GetButtonDown, ENTER_EDIT);
}

bool LdInputManager::EnterPlayMirrorButtonDown() const {
    return Read(&InputPlayer::GetButtonDown, ENTER_PLAY_MIRROR);
}

bool LdInputManager::DeleteModButtonDown() const {
    return Read(&InputPlayer::GetButtonDown, DELETE_MODIFIER);
}

// The held state, between the press and release questions on either side of it; use it for work
// that lasts as long as the modifier is down.
bool LdInputManager::DeleteModButton() const {
    return Read(&InputPlayer::GetButton, DELETE_MODIFIER);
}

bool LdInputManager::DeleteModButtonUp() const {
    return Read(&InputPlayer::GetButtonUp, DELETE_MODIFIER);
}

bool LdInputManager::PickerModButtonDown() const {
    return Read(&InputPlayer::GetButtonDown, PICKER_MODIFIER);
}

bool LdInputManager::PickerModButtonUp() const {
    return Read(&InputPlayer::GetButtonUp, PICKER_MODIFIER);
}

bool LdInputManager::CloneButtonDown() const {
    return Read(&InputPlayer::GetButtonDown, CLONE);
}

bool LdInputManager::CloneButtonUp() const {
    return Read(&InputPlayer::GetButtonUp, CLONE);
}

bool LdInputManager::MoveAlignButton() const {
    return Read(&InputPlayer::GetButton, MOVE_ALIGN);
}

bool LdInputManager::MoveAlignButtonDown() const {
    return Read(&InputPlayer::GetButtonDown, MOVE_ALIGN);
}

bool LdInputManager::MoveAlignButtonUp() const {
    return Read(&InputPlayer::GetButtonUp, MOVE_ALIGN);
}

bool LdInputManager::UIModifierButton() const {
    return Read(&InputPlayer::GetButton, UI_MODIFIER);
}

bool LdInputManager::UIStartButtonDown() const {
    return Read(&InputPlayer::GetButtonDown, UI_START);
}

bool LdInputManager::UIPlayButtonDown() const {
    return Read(&InputPlayer::GetButtonDown, UI_PLAY);
}

// Reads the "UI Submit" action, which is separate from the "Submit" action behind
// SubmitButtonDown.
bool LdInputManager::UISubmmitButtonDown() const {
    return Read(&InputPlayer::GetButtonDown, UI_SUBMIT);
}

bool LdInputManager::UITabButtonDown() const {
    return Read(&InputPlayer::GetButtonDown, UI_TAB);
}

bool LdInputManager::SubmitButtonDown() const {
    return Read(&InputPlayer::GetButtonDown, SUBMIT);
}

bool LdInputManager::CancelButtonDown() const {
    return Read(&InputPlayer::GetButtonDown, CANCEL);
}

// Shares its action with CancelButtonDown, so a caller that uses both has to tell a short cancel
// from a long one itself.
bool LdInputManager::CancelButtonLongPress() const {
    return Read(&InputPlayer::GetButtonLongPress, CANCEL);
}

int LdInputManager::GetNumInput() const {
    // The index in this table is the digit returned, so the order must stay Num0 to Num9.
    static constexpr const char* digits[] = {NUM_0, NUM_1, NUM_2, NUM_3, NUM_4,
                                             NUM_5, NUM_6, NUM_7, NUM_8, NUM_9};
    // The lowest digit wins: with Num3 and Num7 pressed in one frame the result is 3, and the 7 is
    // not reported.
    for (int i = 0; i < 10; ++i)
        if (Read(&InputPlayer::GetButtonDown, digits[i]))
            return i;
    // Also the answer without a player or with the console shown, as Read is then false for all
    // ten.
    return -1;
}

// Asked anew on each call instead of being cached, so input stops and returns as soon as the
// window is shown or hidden.
bool LdInputManager::ConsoleHoldsKeys() {
    return engine::LogConsole::IsWindowShown();
}

// Refreshes the three stored axes. Movement is snapped to full steps once past AxisTH, while zoom
// keeps a graded value.
void LdInputManager::PullAxis() {
    if (!player)
        return;
    // The axes are cleared, not just left alone: otherwise a direction held when the console
    // opened would keep its last value and go on moving the view.
    if (ConsoleHoldsKeys()) {
        horizontalAxis_ = verticalAxis_ = zoomAxis_ = 0;
        return;
    }
    horizontalAxis_ = player->GetAxisRaw(LD_HORIZONTAL);
    verticalAxis_ = player->GetAxisRaw(LD_VERTICAL);
    float rawZoom = player->GetAxisRaw(LD_ZOOM);
    zoomAxis_ = rawZoom;
    // Past the threshold only the sign counts: 0.25 becomes 1 and -0.6 becomes -1. A reading of
    // 0.15 is not cut to zero but passes through as 0.15.
    if (std::fabs(horizontalAxis_) > AxisTH)
        horizontalAxis_ = horizontalAxis_ > 0 ? 1.0f : -1.0f;
    if (std::fabs(verticalAxis_) > AxisTH)
        verticalAxis_ = verticalAxis_ > 0 ? 1.0f : -1.0f;
    // The raw reading only decides whether there is zoom at all. When it is zero the axis is zero
    // at once, whatever GetAxis would return; otherwise the GetAxis value replaces it.
    if (rawZoom != 0)
        zoomAxis_ = player->GetAxis(LD_ZOOM);
}

// Switches the player's "Level Edit" maps on or off. The stored axes are not touched here, so they
// hold their old values until the next PullAxis.
void LdInputManager::SetEnable(bool state) {
    if (player)
        player->SetMapsEnabled(state, LD_MAP);
}
