/*
 * Runs the editor's tools: each frame it reads the input into cursor flags, handles touch, lets
 * the active tool act and then looks at the shortcuts. Two states steer it: activedTool is the
 * chosen tool, operatingState what is under way, such as a menu, a move or a canvas drag.
 * SwitchToTool leaves the old tool and its open menu before it enters the new one, and lastTool
 * keeps the tool to go back to. Enter starts a stretch of editing and Exit ends it, with ClearUp
 * undoing what is still open.
 */
#include "Vesk.LD.Runtime/editor/LdToolUpdateLoop.h"

#include "Drumel.Common/GameLauncher.h"
#include "DrumelRunTime/GameUtil.h"
#include "Vesk.LD.Runtime/editor/LdCameraManager.h"
#include "Vesk.LD.Runtime/editor/history/LdEditCommandManager.h"
#include "Vesk.LD.Runtime/editor/menu/MenuRefNode.h"
#include "Vesk.LD.Runtime/editor/menu/ParentRefNode.h"
#include "Vesk.LD.Runtime/editor/tools/GroupSelectTool.h"
#include "Vesk.LD.Runtime/editor/tools/LdResizeCursor.h"
#include "Vesk.LD.Runtime/editor/tools/RefDragTool.h"
#include "Vesk.LD.Runtime/editor/tools/SplineEditTool.h"
#include "Vesk.LD.Runtime/editor/tools/UnitDeleteTool.h"
#include "Vesk.LD.Runtime/editor/tools/UnitMoveTool.h"
#include "Vesk.LD.Runtime/editor/tools/UnitPaintTool.h"
#include "Vesk.LD.Runtime/editor/tools/UnitPlaceTool.h"
#include "Vesk.LD.Runtime/editor/tools/UnitResizeTool.h"
#include "Vesk.LD.Runtime/editor/ui/LdInfoPanel.h"
#include "Vesk.LD.Runtime/model/LDEvent.h"
#include "Vesk.LD.Runtime/model/LayerGridManager.h"
#include "Vesk.LD.Runtime/model/LdCursor.h"
#include "Vesk.LD.Runtime/model/LdDataManager.h"
#include "Vesk.LD.Runtime/model/LdToolControl.h"
#include "Vesk.LD.Runtime/model/Unit.h"
#include "Vesk.LD.Runtime/model/UnitSettings.h"
#include "Vesk.LD.Runtime/model/WorldGrid.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayTrace.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "game/services/LdInputManager.h"

#include <cmath>

using engine::Vector3;

namespace {

// Below this many pixels two touches count as one point, which gives a pinch no scale.
constexpr float kMinPinchDistance = 1e-3f;
// The priority of the loop's undo and redo handler, above the history's.
constexpr int kBeforeHistory = 10;

// Looks the name up in the enum's own table by its number; TraceText copies the view into a
// string.
std::string_view ToolName(ToolType type) {
    return EnumInfoOf(type).NameOf(static_cast<int32_t>(type));
}

} // namespace

const engine::ListenerTable& LdToolUpdateLoop::Listeners() const {
    using L = LdToolUpdateLoop;
    // Built once, on the first call, and shared by every loop: the entries name member functions,
    // not an object.
    static const engine::ListenerTable table{
        engine::On<&L::OnSelectUnitType>("OnSelectUnitType", {LDEvent::SelectUnitType}),
        engine::On<&L::SetUnitEditMode>("SetUnitEditMode", {LDEvent::SelectUnitEditTool}),
        engine::On<&L::SwitchToTool>("SwitchToTool", {LDEvent::SwitchTool}),
        engine::On<&L::OnShowLdQuickAction>("OnShowLdQuickAction", {LDEvent::ShowLdQuickAction}),
        engine::On<&L::OnDeleteUnit>("OnDeleteUnit", {LDEvent::DeleteUnit}),
        engine::On<&L::OnCloneUnit>("OnCloneUnit", {LDEvent::CloneUnit}),
        // Before the history's own handler: the group selection's objects leave this loop's tool
        // before a command moves them.
        engine::On<&L::OnUndoRedoCommand>("OnUndoRedoCommand", {LDEvent::UndoCommand, LDEvent::RedoCommand},
                                          kBeforeHistory),
        engine::On<&L::CheckGroupClone>("CheckGroupClone", {LDEvent::CloneGroup}),
        engine::On<&L::CheckGroupDelete>("CheckGroupDelete", {LDEvent::DeleteGroup}),
        engine::On<&L::RefreshUnitSelection>("RefreshUnitSelection", {LDEvent::RefreshUnitSelection}),
        engine::On<&L::OnDragUnitType>("OnDragUnitType", {LDEvent::DragUnitType}),
        engine::On<&L::OnDropUnitType>("OnDropUnitType", {LDEvent::DropUnitType}),
        engine::On<&L::OnSingleSelectUnit>("OnSingleSelectUnit", {LDEvent::SingleSelectUnit}),
        engine::On<&L::OnDragReference>("OnDragReference", {LDEvent::DragReference}),
        engine::On<&L::OnDropReference>("OnDropReference", {LDEvent::DropReference}),
        engine::On<&L::OnDragParentReference>("OnDragParentReference", {LDEvent::DragParentReference}),
        engine::On<&L::OnDropParentReference>("OnDropParentReference", {LDEvent::DropParentReference}),
    };
    return table;
}

void LdToolUpdateLoop::Awake() {
    // The watch holds a Ref instead of a bare this and tests it on each call, so with the loop
    // gone it gives no text.
    const engine::Ref<LdToolUpdateLoop> self(this);
    engine::PlayTrace::AddWatch("editor tool", engine::Ref<engine::Object>(self),
                                [self]() -> std::optional<std::string> {
                                    const LdToolUpdateLoop* loop = self.Get();
                                    return loop ? loop->TraceText() : std::nullopt;
                                });
}

void LdToolUpdateLoop::Start() {
    // A reference that is already set wins; only the empty ones are taken from the session.
    // BuildLdToolLoop sets the camera and the input itself and leaves the cursor, layers, grid and
    // history to this step.
    if (const LdToolControl* session = tool.Get()) {
        if (!ldCameraManager)
            ldCameraManager = session->ldCameraManager;
        if (!input)
            input = session->input;
        if (!cursor)
            cursor = session->cursor;
        if (!layerManager)
            layerManager = session->layerManager;
        if (!worldGrid)
            worldGrid = session->worldGrid;
        if (!commander)
            commander = session->commander;
    }
    // The last resort when the session is missing or has none: a search of the scene for the
    // input, the static instance for the cursor.
    if (!input)
        input = engine::GameObject::FindObjectOfType<LdInputManager>();
    if (!cursor)
        cursor = LdCursor::instance;
}

// 1. The frame.
void LdToolUpdateLoop::Update() {
    // 1.1
    PullInput();
    // 1.2
    if (!isToolUpdating || GameLauncher::InLoadingState)
        return;
    // 1.3
    UpdateTouchControl();
    // 1.4
    switch (activedTool) {
    case ToolType::UnitPaint:
    case ToolType::UnitPlace:
    case ToolType::SplineEdit:
    case ToolType::UnitPick:
        UpdateUnitCreate();
        break;
    case ToolType::UnitDelete:
        UpdateUnitDeleteTool();
        break;
    case ToolType::GroupSelect:
        UpdateGroupSelect();
        break;
    // Other tools have no step of their own here, but the shortcuts below still run. They come
    // after the tool's step, so a tool chosen by a key has its first step in the next frame.
    default:
        break;
    }
    // 1.5
    ProcessKeyboardShortcut();
}

// The button may be released while another window has the focus, and that release might not be
// seen here. The gesture is therefore cancelled when the focus goes, not left waiting for its end.
void LdToolUpdateLoop::OnApplicationFocus(bool focus) {
    if (!focus && entered_ && inGesture())
        CancelGesture();
}

// Turns on the input, grid and cursor before a tool is chosen, since entering a tool changes the
// cursor's look and the grid's moved state.
void LdToolUpdateLoop::Enter() {
    if (LdInputManager* editor = input.Get())
        editor->SetEnable(true);
    if (WorldGrid* grid = worldGrid.Get())
        grid->gameObject()->SetActive(true);
    if (LdCursor* shown = cursor.Get()) {
        shown->gameObject()->SetActive(true);
        LdCursor::ResetSize();
        LdCursor::ResetBorderColor();
    }
    // The next step puts the cursor under the pointer.
    WorldGrid::ResetCursorMoved();
    if (UnitPlaceTool* place = placeTool.Get())
        place->ClearPreview();
    // The first tool is chosen the same way as by a click: OnSelectUnitType stores the type and
    // its layer mask and switches to the tool that belongs to the type.
    GameUtil::Dispatch(this, LDEvent::SelectUnitType, LdDataManager::GetDefaultSelectTool());
    SetUpdating(true);
    // Exit leaves lastTool at None, and ExitUnitSelectMenu would copy that into activedTool. From
    // here on it names the tool just entered.
    lastTool = activedTool;
    entered_ = true;
}

void LdToolUpdateLoop::Exit() {
    if (LdInputManager* editor = input.Get())
        editor->SetEnable(false);
    // Must come before the resets below: ClearUp reads operatingState and activedTool to know what
    // to end, and with both at None it would leave the selection and the tool as they were.
    ClearUp();
    if (WorldGrid* grid = worldGrid.Get())
        grid->gameObject()->SetActive(false);
    if (LdCursor* shown = cursor.Get())
        shown->gameObject()->SetActive(false);
    // With this false, the next SetUpdating(true) counts as a change and opens the gate again.
    isToolUpdating = false;
    gate_.Clear();
    lastTool = activedTool = lastOperatingState = operatingState = ToolType::None;
}

// Ends things from the inside out: hover, gesture, single selection, then the tool itself and edit
// mode. ExitTool does not reset activedTool, so a caller that wants no tool must do that
// afterwards, as Exit does.
void LdToolUpdateLoop::ClearUp() {
    if (Unit* hovered = hoverUnit.Get())
        hovered->SetHoverHighLight(false);
    hoverUnit = nullptr;
    // No unit stays off its grid: a gesture under way ends as its cancel does.
    CancelGesture();
    if (operatingState == ToolType::UnitSingleSelect)
        ExitSingleSelectOperation();
    ExitTool(activedTool);
    GameUtil::Dispatch(this, LDEvent::SelectUnitEditTool, false);
    if (UnitPlaceTool* place = placeTool.Get())
        place->ClearPreview();
    if (SplineEditTool* spline = splineEditTool.Get())
        spline->ClearSelection();
}

// Opening the gate needs an input manager with a player; without one only the flag changes.
void LdToolUpdateLoop::SetUpdating(bool on) {
    // Only the change to running opens the gate: a resume while running must not hold back a drag.
    if (on && !isToolUpdating)
        if (const LdInputManager* editor = input.Get(); editor && editor->player)
            gate_.Open(*editor->player);
    isToolUpdating = on;
}

// A false value is answered without asking the gate. A true one counts only if the gate lets that
// action through, so input it holds back never reaches the tools or shortcuts that ask by way of
// this method.
bool LdToolUpdateLoop::Fresh(const char* action, bool value) const {
    return value && gate_.Passes(action);
}

// 2.
void LdToolUpdateLoop::PullInput() {
    // The gate is refreshed before the flags are read, because each flag is tested against it.
    // Without an input manager all six flags become false, so no press stays set from an earlier
    // frame.
    const LdInputManager* editor = input.Get();
    if (editor && editor->player)
        gate_.Refresh(*editor->player);
    mainCursorDown = editor && Fresh(LdInputManager::MAIN_CURSOR, editor->MainCursorDown());
    mainCursorUp = editor && Fresh(LdInputManager::MAIN_CURSOR, editor->MainCursorUp());
    mainCursorHold = editor && Fresh(LdInputManager::MAIN_CURSOR, editor->MainCursorHold());
    subCursorDown = editor && Fresh(LdInputManager::SUB_CURSOR, editor->SubCursorDown());
    subCursorUp = editor && Fresh(LdInputManager::SUB_CURSOR, editor->SubCursorUp());
    subCursorHold = editor && Fresh(LdInputManager::SUB_CURSOR, editor->SubCursorHold());
    // Releases and holds stay: they end gestures begun on the grid.
    if ((mainCursorDown || subCursorDown) && IsCursorOverUIs())
        mainCursorDown = subCursorDown = false;
    // Update calls PullInput before it tests isToolUpdating, so the grid is kept up to date even
    // while the tools are paused.
    if (WorldGrid* grid = worldGrid.Get())
        grid->ManualUpdate();
}

// Only the rects in ignoreRects can hold back a press: with the pointer over other UI the answer
// is still false, and an empty list answers false straight away.
bool LdToolUpdateLoop::IsCursorOverUIs() const {
    if (ignoreRects.empty() || !GameUtil::IsPointerOverUI())
        return false;
    for (const auto& rect : ignoreRects)
        if (GameUtil::ContainMousePos(rect.Get()))
            return true;
    return false;
}

// 3.
void LdToolUpdateLoop::SwitchToTool(ToolType newTool) {
    // None is ignored and leaves the current tool running. newTool is a copy, so callers can pass
    // lastTool even though ExitTool writes to it.
    if (newTool == ToolType::None)
        return;
    // ExitTool ends the chosen tool, the switch below ends the menu or edit open on top of it.
    // With UnitPaint active and the unit menu open, ExitTool stores UnitPaint in lastTool,
    // ExitUnitSelectMenu copies it back into activedTool, and EnterTool then sets the new tool.
    ExitTool(activedTool);
    switch (operatingState) {
    case ToolType::UnitSelectMenu:
        ExitUnitSelectMenu();
        break;
    case ToolType::GroupEditMenu:
        ExitGroupEditOperation();
        break;
    case ToolType::UnitEdit:
        // Asking for UnitEdit while a unit is being edited keeps that unit selected.
        if (newTool != ToolType::UnitEdit)
            ExitEditOperation();
        break;
    default:
        break;
    }
    EnterTool(newTool);
}

// Tidies up after a tool and notes it in lastTool, but leaves activedTool alone; EnterTool
// replaces it.
void LdToolUpdateLoop::ExitTool(ToolType type) {
    switch (type) {
    case ToolType::UnitPaint:
    case ToolType::SplineEdit:
        lastTool = type;
        break;
    case ToolType::GroupSelect:
        // A drag under way ends as its cancel does, so no unit is left off its grid.
        if (inGesture())
            CancelGesture();
        if (GroupSelectTool* group = groupSelectTool.Get())
            group->ClearSelection();
        lastTool = type;
        break;
    case ToolType::UnitPlace:
        lastTool = type;
        if (UnitPlaceTool* place = placeTool.Get())
            place->ClearPreview();
        break;
    case ToolType::UnitDelete:
        // Deleting is noted too: after the modifier is held over UnitPaint and let go, activedTool
        // is UnitPaint again and lastTool is UnitDelete.
        lastTool = type;
        if (UnitDeleteTool* eraser = deleteTool.Get())
            eraser->DeSelectLast();
        WorldGrid::ResetCursorMoved();
        LdCursor::ResetBorderColor();
        break;
    // lastTool is left alone on purpose of the return: going from UnitPaint to the picker stored
    // UnitPaint, and leaving the picker must not overwrite it.
    case ToolType::UnitPick:
        WorldGrid::ResetCursorMoved();
        hoverState = HoverState::None;
        break;
    default:
        break;
    }
}

// Tools entered here reset operatingState to None, with two exceptions: UnitPick is an operation
// as well as a tool, and TouchCanvasMove is only an operation and keeps activedTool.
void LdToolUpdateLoop::EnterTool(ToolType type) {
    switch (type) {
    case ToolType::UnitPaint:
        WorldGrid::ResetCursorMoved();
        activedTool = type;
        operatingState = ToolType::None;
        // selectUnitType and selectLayerMask are read here and in the cases below, so they must be
        // set before the switch.
        if (UnitPaintTool* paint = unitPaintTool.Get())
            paint->SelectPrefab(selectUnitType);
        LdCursor::ResetSize();
        break;
    case ToolType::UnitPlace:
        WorldGrid::ResetCursorMoved();
        activedTool = type;
        operatingState = ToolType::None;
        if (UnitPlaceTool* place = placeTool.Get())
            place->UpdatePrefabByUnitType(selectUnitType);
        break;
    case ToolType::GroupSelect:
        WorldGrid::ResetCursorMoved();
        LdCursor::ResetSize();
        LdCursor::ResetBorderColor();
        activedTool = type;
        operatingState = ToolType::None;
        break;
    case ToolType::UnitDelete:
        activedTool = type;
        operatingState = ToolType::None;
        if (UnitDeleteTool* eraser = deleteTool.Get())
            eraser->Enter(selectLayerMask);
        break;
    case ToolType::SplineEdit:
        activedTool = type;
        operatingState = ToolType::None;
        if (SplineEditTool* spline = splineEditTool.Get())
            spline->UseConfig(selectUnitType);
        break;
    case ToolType::UnitPick:
        activedTool = ToolType::UnitPick;
        // Set as the operation too, so ProcessKeyboardShortcut takes its UnitPick case, which
        // waits for the release of the picker key, and not the idle one.
        operatingState = ToolType::UnitPick;
        WorldGrid::ResetCursorMoved();
        LdCursor::SetPickModeBorderColor();
        break;
    case ToolType::TouchCanvasMove:
        EnterTouchMoveOperation();
        break;
    default:
        // UnitEdit among them: a request for it only leaves the current tool.
        break;
    }
}

// Edit mode is switched off first. Then the type and its mask are stored before SwitchToTool,
// because EnterTool hands them to the new tool; the other way round the tool would start with the
// previous type.
void LdToolUpdateLoop::OnSelectUnitType(UnitType type) {
    GameUtil::Dispatch(this, LDEvent::SelectUnitEditTool, false);
    selectUnitType = type;
    selectLayerMask = UnitSettings::GetSelectLayerMask(type);
    SwitchToTool(UnitSettings::GetToolType(type));
    if (LayerGridManager* layers = layerManager.Get())
        layers->PopUpLayers(selectLayerMask);
}

// Switching off acts only while a unit is being edited, so the false sent by OnSelectUnitType and
// ClearUp does not disturb any other operation.
void LdToolUpdateLoop::SetUnitEditMode(bool on) {
    if (on)
        SwitchToTool(ToolType::UnitEdit);
    else if (operatingState == ToolType::UnitEdit)
        SwitchToTool(lastTool);
}

// The selection and the state are cleared before ExitEditUnit goes out, so its listeners find the
// edit already over.
void LdToolUpdateLoop::ExitEditOperation() {
    if (Unit* unit = selectUnit.Get())
        unit->SetHoverHighLight(false);
    selectUnit = nullptr;
    operatingState = ToolType::None;
    GameUtil::Dispatch(this, LDEvent::ExitEditUnit);
    WorldGrid::ResetCursorMoved();
    ClearPopUpUnit();
}

void LdToolUpdateLoop::ExitUnitSelectMenu() {
    operatingState = ToolType::None;
    // Closing the menu falls back to the tool noted in lastTool; when SwitchToTool closes it,
    // EnterTool may then choose another.
    activedTool = lastTool;
    WorldGrid::ResetCursorMoved();
    GameUtil::Dispatch(this, LDEvent::HideSelectUnitMenu);
}

void LdToolUpdateLoop::ExitGroupEditOperation() {
    operatingState = ToolType::None;
    GameUtil::Dispatch(this, LDEvent::ExitEditGroup);
    WorldGrid::ResetCursorMoved();
}

// Brings the layers of the selected type up again and puts the lifted unit back under orgParent.
// With nothing lifted only the layers are set.
void LdToolUpdateLoop::ClearPopUpUnit() {
    if (LayerGridManager* layers = layerManager.Get())
        layers->PopUpLayers(selectLayerMask);
    if (Unit* lifted = popUpUnit.Get())
        lifted->transform()->SetParent(orgParent.Get());
    popUpUnit = nullptr;
}

// 11.
void LdToolUpdateLoop::ProcessKeyboardShortcut() {
    // The blocks below are not one chain, so several can act in one frame. The release of the
    // delete modifier is read without the gate: UnitDelete is left even if the gate would hold
    // that key back.
    const LdInputManager* editor = input.Get();
    if (!editor)
        return;
    // 11.1
    if (Fresh(LdInputManager::DELETE_MODIFIER, editor->DeleteModButtonDown()) &&
        operatingState == ToolType::None && !mainCursorHold && !subCursorHold)
        GameUtil::Dispatch(this, LDEvent::SwitchTool, ToolType::UnitDelete);
    else if (editor->DeleteModButtonUp() && activedTool == ToolType::UnitDelete)
        GameUtil::Dispatch(this, LDEvent::SwitchTool, lastTool);
    // 11.2
    if (Fresh(LdInputManager::DELETE, editor->DeleteButtonDown()) &&
        operatingState == ToolType::UnitSingleSelect) {
        if (Unit* selected = selectUnit.Get()) {
            selected->DeleteEvent();
            ExitSingleSelectOperation();
        }
    } else if (activedTool == ToolType::GroupSelect &&
               Fresh(LdInputManager::DELETE, editor->DeleteButtonDown())) {
        CheckGroupDelete();
    }
    // 11.3
    if (!mainCursorHold && !subCursorHold) {
        // Save, undo and redo wait until neither cursor button is held, so they do not cut into a
        // drag. Undo and redo are also open while a single Tube is selected; saving then is not.
        const bool idle = operatingState == ToolType::None || operatingState == ToolType::GroupSelect;
        if (idle && Fresh(LdInputManager::SAVE, editor->SaveButtonDown()))
            GameUtil::Dispatch(this, LDEvent::SaveLevel);
        const Unit* selected = selectUnit.Get();
        const bool tubeSelected = operatingState == ToolType::UnitSingleSelect && selected &&
                                  UnitTypeExtensions::GetCatalog(selected->type) == UnitType::Tube;
        if (idle || tubeSelected) {
            if (Fresh(LdInputManager::UNDO, editor->UndoButtonDown()))
                GameUtil::Dispatch(this, LDEvent::UndoCommand);
            if (Fresh(LdInputManager::REDO, editor->RedoButtonDown()))
                GameUtil::Dispatch(this, LDEvent::RedoCommand);
        }
    }
    // 11.4
    UpdateCameraNavigation();
    // 11.5
    switch (operatingState) {
    // With nothing under way the keys form one chain, and the first that matches takes the frame.
    case ToolType::None:
        if (Fresh(LdInputManager::GROUP_SELECT, editor->GroupCursorButtonUp())) {
            GameUtil::Dispatch(this, LDEvent::SwitchTool, ToolType::GroupSelect);
        } else if (Fresh(LdInputManager::ENTER_PLAY, editor->EnterPlayButtonDown())) {
            // Holding the delete modifier turns the play key into a request to leave the level.
            if (Fresh(LdInputManager::DELETE_MODIFIER, editor->DeleteModButton()))
                GameUtil::Dispatch(this, LDEvent::TryExitEditLevel);
            else
                GameUtil::Dispatch(this, LDEvent::PlayLevel);
        } else if (Fresh(LdInputManager::ENTER_PLAY_MIRROR, editor->EnterPlayMirrorButtonDown())) {
            GameUtil::Dispatch(this, LDEvent::PlayLevel, 1);
        } else if (Fresh(LdInputManager::EXIT, editor->ExitButtonDown())) {
            GameUtil::Dispatch(this, LDEvent::TryExitEditLevel);
        } else if (Fresh(LdInputManager::INFO, editor->InfoButtonDown())) {
            if (const LdToolControl* session = tool.Get())
                if (LdInfoPanel* panel = session->ldInfoPanel.Get())
                    panel->Toggle();
        } else if (activedTool == ToolType::GroupSelect &&
                   Fresh(LdInputManager::CLONE, editor->CloneButtonUp())) {
            CheckGroupClone();
        } else if (Fresh(LdInputManager::PICKER_MODIFIER, editor->PickerModButtonDown())) {
            GameUtil::Dispatch(this, LDEvent::SwitchTool, ToolType::UnitPick);
        }
        // Outside the chain, so a digit counts even when another key has matched. Tabs can be
        // chosen only in this state.
        SelectToolTab(editor->GetNumInput());
        break;
    case ToolType::UnitMove:
        if (Fresh(LdInputManager::EXIT, editor->ExitButtonDown()))
            ExitUnitMove();
        break;
    case ToolType::UnitSingleSelect:
        if (Fresh(LdInputManager::CLONE, editor->CloneButtonUp()))
            GameUtil::Dispatch(this, LDEvent::CloneUnit, selectUnit.Get());
        else if (Fresh(LdInputManager::EXIT, editor->ExitButtonDown()))
            ExitSingleSelectOperation();
        else if (Fresh(LdInputManager::UNIT_TEXT_EDIT, editor->UnitTextEditButtonDown()))
            CheckEnterTextEdit();
        break;
    case ToolType::UnitClone:
        if (Fresh(LdInputManager::EXIT, editor->ExitButtonDown()))
            ExitUnitClone();
        break;
    case ToolType::UnitPick:
        // Read without the gate, so letting the key go ends the picking in any case.
        if (editor->PickerModButtonUp())
            GameUtil::Dispatch(this, LDEvent::SwitchTool, lastTool);
        break;
    default:
        break;
    }
    // 11.6
    if (activedTool == ToolType::UnitPlace &&
        Fresh(LdInputManager::QUICK_TOGGLE, editor->QuickToggleButtonDown()))
        if (UnitPlaceTool* place = placeTool.Get())
            place->QuickToggle();
}

void LdToolUpdateLoop::SelectToolTab(int digit) {
    static constexpr const char* digits[] = {
        LdInputManager::NUM_0, LdInputManager::NUM_1, LdInputManager::NUM_2, LdInputManager::NUM_3,
        LdInputManager::NUM_4, LdInputManager::NUM_5, LdInputManager::NUM_6, LdInputManager::NUM_7,
        LdInputManager::NUM_8, LdInputManager::NUM_9};
    // The range is tested first because digit is the index into the array.
    if (digit < 0 || digit > 9 || !gate_.Passes(digits[digit]))
        return;
    const int tabs = int(UnitSettings::ToolCatalogueList().size());
    // With 5 catalogues, digits 1 to 5 choose tabs 0 to 4, and both 6 and 0 choose tab 5, one past
    // the catalogues; 7 to 9 are dropped.
    if (digit > tabs + 1)
        return;
    GameUtil::Dispatch(this, LDEvent::SelectToolTab, digit == 0 ? tabs : digit - 1);
}

// Runs in every operating state, since ProcessKeyboardShortcut calls it outside its state tests;
// without an input or a camera it does nothing.
void LdToolUpdateLoop::UpdateCameraNavigation() {
    LdInputManager* editor = input.Get();
    LdCameraManager* camera = ldCameraManager.Get();
    if (!editor || !camera)
        return;
    editor->PullAxis();
    // At most one direction is taken per frame, in the order up, down, left, right: with up and
    // left together the step is {0, 1}.
    engine::Vector2Int step;
    if (Fresh(LdInputManager::CURSOR_UP, editor->CursorMoveUp()))
        step = {0, 1};
    else if (Fresh(LdInputManager::CURSOR_DOWN, editor->CursorMoveDown()))
        step = {0, -1};
    else if (Fresh(LdInputManager::CURSOR_LEFT, editor->CursorMoveLeft()))
        step = {-1, 0};
    else if (Fresh(LdInputManager::CURSOR_RIGHT, editor->CursorMoveRight()))
        step = {1, 0};
    // S is both the pan down and, with Ctrl, the save: a Ctrl chord is a command and does not pan.
    const bool chord = editor->UIModifierButton();
    // Only the two pan axes are silenced by the chord; zoom and the cursor step still go through.
    camera->PanAndZoom(chord ? 0.0f : editor->HorizontalAxis(), chord ? 0.0f : editor->VerticalAxis(),
                       editor->ZoomAxis(), step, engine::Time::deltaTime());
}

// Three or more touches count as well, though UpdateTouchControl uses only the first two.
bool LdToolUpdateLoop::isTwoFingerDrag() const {
    return engine::Input::touchCount() > 1;
}

void LdToolUpdateLoop::UpdateTouchControl() {
    const int touches = engine::Input::touchCount();
    // The positions are stored before the state is looked at, because EnterTouchMoveOperation
    // takes its starting midpoint and distance from them.
    if (touches > 1) {
        const engine::Vector2 first = engine::Input::GetTouch(0).position;
        const engine::Vector2 second = engine::Input::GetTouch(1).position;
        touchPos1 = {first.x, first.y, 0.0f};
        touchPos2 = {second.x, second.y, 0.0f};
    }
    // Once fewer than two fingers are left the move ends with nothing under way, and the remaining
    // finger does not pan.
    if (operatingState == ToolType::TouchCanvasMove) {
        if (touches <= 1) {
            operatingState = ToolType::None;
            return;
        }
    } else if (touches > 1) {
        EnterTouchMoveOperation();
    }
    if (operatingState != ToolType::TouchCanvasMove)
        return;
    LdCameraManager* camera = ldCameraManager.Get();
    if (!camera)
        return;
    // The midpoint of the two touches moves the view, their distance scales it, so one gesture
    // pans and zooms together.
    touchDragPos = (touchPos1 + touchPos2) * 0.5f;
    const float distance = (touchPos1 - touchPos2).magnitude();
    if (zoomStartDist < kMinPinchDistance && distance >= kMinPinchDistance) {
        // Touches that began at one point pinch from where they parted.
        zoomStartDist = distance;
        startLdCamOrthSize = camera->GetLdCamOrthSize();
    }
    // Both distances must reach the minimum, as a tiny divisor would blow the size up. With a
    // start at 100 pixels and a size of 8, fingers 200 apart give 8 * (100 / 200) = 4, which zooms
    // in.
    if (zoomStartDist >= kMinPinchDistance && distance >= kMinPinchDistance)
        camera->SetLdCamOrthSize(startLdCamOrthSize * (zoomStartDist / distance));
    camera->SetLdCamScreenOffsetBy(touchDragPos);
}

// Takes the midpoint, finger distance and camera size the pinch is measured from. Each later frame
// scales this starting size, not the last one, so rounding does not add up. activedTool stays, and
// the tool goes on after the move.
void LdToolUpdateLoop::EnterTouchMoveOperation() {
    operatingState = ToolType::TouchCanvasMove;
    touchDragPos = (touchPos1 + touchPos2) * 0.5f;
    zoomStartDist = (touchPos1 - touchPos2).magnitude();
    LdCameraManager* camera = ldCameraManager.Get();
    if (!camera)
        return;
    startLdCamOrthSize = camera->GetLdCamOrthSize();
    camera->SetLdCamOffsetBy(touchDragPos);
}

// Hands the camera the pointer position the drag starts from; UpdateCanvasMoveOperation then
// passes the current one at each step, the same pairing the touch move uses with its midpoint.
void LdToolUpdateLoop::EnterCanvasMoveOperation() {
    operatingState = ToolType::CanvasMove;
    if (LdCameraManager* camera = ldCameraManager.Get())
        camera->SetLdCamOffsetBy(engine::Input::mousePosition());
}

void LdToolUpdateLoop::UpdateCanvasMoveOperation() {
    if (LdCameraManager* camera = ldCameraManager.Get())
        camera->SetLdCamScreenOffsetBy(engine::Input::mousePosition());
}

// Gives the chosen tool first and the operation second; until Enter has run there is nothing to
// report.
std::optional<std::string> LdToolUpdateLoop::TraceText() const {
    if (!entered_)
        return std::nullopt;
    return std::string(ToolName(activedTool)) + " " + std::string(ToolName(operatingState));
}

// Makes the loop with each tool on an object of its own under "Tools", and links both sides: the
// loop gets the tools, the tools get the session. What is not linked here is left to Start, which
// needs loop->tool for it.
LdToolUpdateLoop* BuildLdToolLoop(engine::Transform* parent, LdToolControl* tool, LdCameraManager* camera,
                                  LdInputManager* input) {
    auto* loop = engine::GameObject::Create("Tool Update Loop", parent)->AddComponent<LdToolUpdateLoop>();
    loop->tool = tool;
    loop->ldCameraManager = camera;
    loop->input = input;
    engine::Transform* tools = engine::GameObject::Create("Tools", loop->transform())->transform();
    auto* place = engine::GameObject::Create("Place Tool", tools)->AddComponent<UnitPlaceTool>();
    auto* paint = engine::GameObject::Create("Paint Tool", tools)->AddComponent<UnitPaintTool>();
    auto* eraser = engine::GameObject::Create("Delete Tool", tools)->AddComponent<UnitDeleteTool>();
    auto* move = engine::GameObject::Create("Move Tool", tools)->AddComponent<UnitMoveTool>();
    auto* resize = engine::GameObject::Create("Resize Tool", tools)->AddComponent<UnitResizeTool>();
    auto* spline = engine::GameObject::Create("Spline Edit Tool", tools)->AddComponent<SplineEditTool>();
    auto* handle = engine::GameObject::Create("Resize Cursor", tools)->AddComponent<LdResizeCursor>();
    auto* refDrag = engine::GameObject::Create("Ref Drag Tool", tools)->AddComponent<RefDragTool>();
    refDrag->tool = tool;
    loop->refDragTool = refDrag;
    place->tool = paint->tool = eraser->tool = move->tool = resize->tool = spline->tool = tool;
    // The resize tool and the loop share one handle, so both act on the same object.
    resize->resizeCursor = handle;
    loop->resizeTool = resize;
    loop->resizeCursor = handle;
    loop->splineEditTool = spline;
    loop->placeTool = place;
    loop->unitPaintTool = paint;
    loop->deleteTool = eraser;
    loop->moveTool = move;
    auto* group = engine::GameObject::Create("Group Select Tool", tools)->AddComponent<GroupSelectTool>();
    group->tool = tool;
    loop->groupSelectTool = group;
    return loop;
}
