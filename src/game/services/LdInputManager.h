/*
 * Declares the editor's input front: the action names, the button questions, and three axis values
 * kept between pulls. The button questions go through the private Read, which holds the two
 * conditions for any input to count: a player exists and the console is not shown. The axes need
 * PullAxis to run before the getters are read in a frame, or they still show the previous pull.
 * Awake must have found a player before any of it reports input.
 */
#pragma once
// The level editor's input manager: questions about the editor's actions ("Level Edit") of input
// player 0 for the tool loop and the browse screen, and the editor's snapped movement axes.

#include "engine/core/Component.h"
#include "engine/input/InputPlayer.h"

// Callers ask by method and need not know action names; a new question should go through Read too,
// so that it obeys the console rule like the rest.
class LdInputManager : public engine::Behaviour {
public:
    static constexpr const char* FullName = "LdInputManager";
    static constexpr const char* LD_Map = "Level Edit";
    // The map name SetEnable passes on; LD_Map above holds the same text, so the two must change
    // together.
    static constexpr const char* LD_MAP = "Level Edit";
    // These strings are handed to the input player as they stand, so each has to match its action
    // in the input mapping, including spaces and letter case as written there.
    static constexpr const char* LD_HORIZONTAL = "LD Horizontal";
    static constexpr const char* LD_VERTICAL = "LD Vertical";
    static constexpr const char* CURSOR_HORIZONTAL = "Cursor Horizontal";
    static constexpr const char* CURSOR_UP = "Cursor Up";
    static constexpr const char* CURSOR_DOWN = "Cursor Down";
    static constexpr const char* CURSOR_LEFT = "Cursor Left";
    static constexpr const char* CURSOR_RIGHT = "Cursor Right";
    static constexpr const char* LD_ZOOM = "LD Zoom";
    static constexpr const char* SAVE = "Save";
    static constexpr const char* CLONE = "Clone";
    static constexpr const char* REDO = "Redo";
    static constexpr const char* UNDO = "Undo";
    static constexpr const char* EXIT = "Exit";
    static constexpr const char* UNIT_TEXT_EDIT = "Unit Text Edit";
    static constexpr const char* INFO = "Info panel";
    static constexpr const char* DELETE = "Delete";
    static constexpr const char* ENTER_PLAY = "Enter Play";
    static constexpr const char* ENTER_EDIT = "Enter Edit";
    static constexpr const char* ENTER_PLAY_MIRROR = "Enter Play Mirror";
    // One action serves both the MoveCursor and the MoveModButton questions.
    static constexpr const char* MOVE_MODIFIER = "Move Modifier";
    static constexpr const char* MOVE_ALIGN = "Move Align";
    static constexpr const char* DELETE_MODIFIER = "Delete Modifier";
    static constexpr const char* MAIN_CURSOR = "Main Cursor";
    static constexpr const char* SUB_CURSOR = "Sub Cursor";
    static constexpr const char* QUICK_TOGGLE = "Quick Toggle";
    static constexpr const char* PICKER_MODIFIER = "Unit Picker";
    static constexpr const char* SUBMIT = "Submit";
    static constexpr const char* CANCEL = "Cancel";
    static constexpr const char* GROUP_SELECT = "group select";
    static constexpr const char* UI_START = "UI Start";
    static constexpr const char* UI_PLAY = "UI Play";
    static constexpr const char* UI_SUBMIT = "UI Submit";
    static constexpr const char* UI_TAB = "UI Tab";
    static constexpr const char* UI_MODIFIER = "UI Modifier";
    static constexpr const char* QUICK_COMMIT = "Quick Commit";
    // GetNumInput lists these ten in digit order.
    static constexpr const char* NUM_0 = "Num0";
    static constexpr const char* NUM_1 = "Num1";
    static constexpr const char* NUM_2 = "Num2";
    static constexpr const char* NUM_3 = "Num3";
    static constexpr const char* NUM_4 = "Num4";
    static constexpr const char* NUM_5 = "Num5";
    static constexpr const char* NUM_6 = "Num6";
    static constexpr const char* NUM_7 = "Num7";
    static constexpr const char* NUM_8 = "Num8";
    static constexpr const char* NUM_9 = "Num9";
    // Dead zone limit for snapping the movement axes. The comparison is strict, so a reading of
    // exactly 0.2 is not snapped. Zoom does not use it.
    static constexpr float AxisTH = 0.2f;

    // Not owned: it points at the player held by the input mapping and is never deleted here. Null
    // means the mapping was not ready in Awake.
    engine::input::InputPlayer* player = nullptr;

    void Awake() override;

    // Usually -1, 0 or 1 for a key, but readings within AxisTH come through unsnapped, so test
    // against a range and not for equality with zero.
    float HorizontalAxis() const { return horizontalAxis_; }
    float VerticalAxis() const { return verticalAxis_; }
    // Not snapped, so it can take values between the full steps.
    float ZoomAxis() const { return zoomAxis_; }

    // For the main and sub cursor, Down and Up ask about the press and the release, Hold about the
    // state in between.
    bool MainCursorDown() const;
    bool MainCursorUp() const;
    bool MainCursorHold() const;
    bool SubCursorDown() const;
    bool SubCursorUp() const;
    bool SubCursorHold() const;
    bool MainCursorDoublePress() const;
    bool MainCursorShortPress() const;
    bool MainCursorShortPressUp() const;
    bool MainCursorSinglePressUp() const;
    bool MainCursorLongPress() const;
    bool MoveCursorHold() const;
    bool MoveCursorUp() const;
    bool MoveModButtonDown() const;
    bool MoveModButtonUp() const;
    bool GroupCursorButtonUp() const;
    // Up, Down, Left and Right in the CursorMove names are directions; all four report a press.
    bool CursorMoveUp() const;
    bool CursorMoveDown() const;
    bool CursorMoveLeft() const;
    bool CursorMoveRight() const;
    bool QuickToggleButtonDown() const;
    bool DeleteButtonDown() const;
    bool SaveButtonDown() const;
    bool RedoButtonDown() const;
    bool UndoButtonDown() const;
    bool ExitButtonDown() const;
    bool UnitTextEditButtonDown() const;
    bool QuickCommitButtonDown() const;
    bool InfoButtonDown() const;
    bool EnterPlayButtonDown() const;
    bool EnterEditButtonDown() const;
    bool EnterPlayMirrorButtonDown() const;
    bool DeleteModButtonDown() const;
    bool DeleteModButton() const;
    bool DeleteModButtonUp() const;
    bool PickerModButtonDown() const;
    bool PickerModButtonUp() const;
    bool CloneButtonDown() const;
    bool CloneButtonUp() const;
    bool MoveAlignButton() const;
    bool MoveAlignButtonDown() const;
    bool MoveAlignButtonUp() const;
    bool UIModifierButton() const;
    bool UIStartButtonDown() const;
    bool UIPlayButtonDown() const;
    bool UISubmmitButtonDown() const;
    bool UITabButtonDown() const;
    bool SubmitButtonDown() const;
    bool CancelButtonDown() const;
    bool CancelButtonLongPress() const;
    // The digit of the first of "Num0".."Num9" pressed this frame, else -1.
    int GetNumInput() const;

    // Once per frame from the editor's tool loop.
    void PullAxis();
    // Affects only the "Level Edit" maps of this player, and does nothing without one.
    void SetEnable(bool state);

private:
    // The reader is a pointer to an InputPlayer member, which lets one guard serve every kind of
    // button question. The order matters: the null test comes first, so the player is never
    // dereferenced when missing. The action becomes a string_view and therefore must not be null.
    bool Read(bool (engine::input::InputPlayer::*reader)(std::string_view) const, const char* action) const {
        return player && !ConsoleHoldsKeys() && (player->*reader)(action);
    }
    // An open console takes every key, in whichever scene it was opened.
    static bool ConsoleHoldsKeys();
    // Written only by PullAxis; zero until its first run with a player.
    float horizontalAxis_ = 0;
    float verticalAxis_ = 0;
    float zoomAxis_ = 0;
};
