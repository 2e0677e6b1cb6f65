#pragma once
// The level editor's per-frame input machine: it reads the cursor buttons, keeps the active tool and
// the gesture under way (one `ToolType` serves as both), navigates the editor camera and turns the
// keyboard shortcuts into editor events. Dormant until `Enter`, again after `Exit`; between them
// `isToolUpdating` is the switch that pauses it.
//
// Each time it becomes active (`Enter`, `Resume`, the quick actions closing) it acts only on presses
// begun afterwards: the key that handed the editor back (Escape or F5 ending a play-test, read earlier
// in the same frame by the game's flow) is held back until released.
//
// Frame: 1 `PullInput` (also while paused); 2 stop while paused or loading; 3 two-finger pan and
// pinch; 4 the active tool's step; 5 the keyboard shortcuts, with pan and zoom.

#include "Vesk.LD.Runtime/model/GridRect.h"
#include "Vesk.LD.Runtime/model/LdEnums.h"
#include "Vesk.LD.Runtime/model/UnitLayer.h"
#include "Vesk.LD.Runtime/model/UnitType.h"
#include "engine/core/Object.h"
#include "engine/events/EventListener.h"
#include "engine/input/PressGate.h"
#include "engine/math/Vector3.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class LayerGridManager;
class LdCameraManager;
class LdCursor;
class LdEditCommandManager;
class GroupSelectTool;
class LdInputManager;
class LdToolControl;
class MenuRefNode;
class ParentRefNode;
class RefDragTool;
class Unit;
class LdResizeCursor;
class SplineEditTool;
class SplineHeadUnit;
class SplineBaseUnit;
class UnitDeleteTool;
class UnitResizeTool;
class UnitMoveTool;
class UnitPaintTool;
class UnitPlaceTool;
class WorldGrid;

namespace engine {
class Transform;
namespace ui {
class RectTransform;
}
} // namespace engine

class LdToolUpdateLoop : public engine::EventListener {
public:
    static constexpr const char* FullName = "LdToolUpdateLoop";

    enum class HoverState { None = 0, Hover = 1, ResizePreview = 2, MovePreview = 3 };

    // Grab distance, in world units, of the selected unit's edges.
    static constexpr float resizeCursorTH = 0.4f;

    // The scene's session; the references below it left unset are copied from it at start.
    engine::Ref<LdToolControl> tool;
    engine::Ref<LdCameraManager> ldCameraManager;
    engine::Ref<LdInputManager> input;
    engine::Ref<LdCursor> cursor;
    engine::Ref<WorldGrid> worldGrid;
    engine::Ref<LayerGridManager> layerManager;
    engine::Ref<LdEditCommandManager> commander;
    engine::Ref<UnitMoveTool> moveTool;
    engine::Ref<UnitPlaceTool> placeTool;
    engine::Ref<UnitDeleteTool> deleteTool;
    engine::Ref<UnitPaintTool> unitPaintTool;
    engine::Ref<UnitResizeTool> resizeTool;
    engine::Ref<LdResizeCursor> resizeCursor;
    engine::Ref<SplineEditTool> splineEditTool;
    engine::Ref<GroupSelectTool> groupSelectTool;
    // Panels over which presses are not the editor's.
    std::vector<engine::Ref<engine::ui::RectTransform>> ignoreRects;

    ToolType activedTool = ToolType::None;
    ToolType lastTool = ToolType::None;
    ToolType operatingState = ToolType::None;
    ToolType lastOperatingState = ToolType::None;
    UnitType selectUnitType = UnitType::Wall;
    UnitLayerMask selectLayerMask = UnitLayerMask::All;
    bool isToolUpdating = false;
    int64_t enterCloneFrameCount = -1;
    int64_t ignoreCursorUpFrame = -1;

    // This frame's buttons, as `PullInput` took them.
    bool mainCursorDown = false;
    bool mainCursorUp = false;
    bool mainCursorHold = false;
    bool subCursorDown = false;
    bool subCursorUp = false;
    bool subCursorHold = false;

    engine::Ref<Unit> hoverUnit;
    HoverState hoverState = HoverState::Hover;
    HoverState justHoverState = HoverState::None;
    bool waitForSingleSelect = false;
    bool waitForMove = false;
    engine::Ref<Unit> selectUnit;
    // The selected unit's second position, or none.
    engine::Ref<Unit> dummyUnit;
    GridRectEdge selectEdge = GridRectEdge::NONE;
    GridRectEdge lastSelectEdge = GridRectEdge::NONE;
    // The lower-left and upper-right world corners of the selected unit, cached when selected.
    engine::Vector3 unitGridRect_StartWorldPos;
    engine::Vector3 unitGridRect_EndWorldPos;
    // The unit lifted in front of every layer, and the parent it came from.
    engine::Ref<Unit> popUpUnit;
    engine::Ref<engine::Transform> orgParent;

    // Two-finger navigation: the first two touches, their midpoint, the distance and size it began at.
    engine::Vector3 touchPos1;
    engine::Vector3 touchPos2;
    engine::Vector3 touchDragPos;
    float zoomStartDist = 0.0f;
    float startLdCamOrthSize = 0.0f;

    void Awake() override;
    void Start() override;
    void Update() override;
    // Focus lost mid-drag ends the gesture as its cancel does: the release may never come.
    void OnApplicationFocus(bool focus) override;

    // Opens the editor's map and the grid and cursor, selects the default unit type and runs.
    void Enter();
    // Closes the map, leaves the tool, hides the grid and cursor and goes dormant.
    void Exit();
    // Before a save, a snapshot or a play-test: hover, tool and edit menu left.
    void ClearUp();
    void Pause() { isToolUpdating = false; }
    void Resume() { SetUpdating(true); }

    void PullInput();
    void SwitchToTool(ToolType newTool);
    void OnSelectUnitType(UnitType type);
    void SetUnitEditMode(bool on);
    // The loop stands still while the quick-action menu shows.
    void OnShowLdQuickAction(bool shown) { SetUpdating(!shown); }
    void ProcessKeyboardShortcut();
    // The first digit pressed picks a tool tab: 1 to n the catalogue's tabs, 0 (and n + 1) the one after.
    void SelectToolTab(int digit);

    // The pan and zoom of the axes and cursor keys, in every operating state.
    void UpdateCameraNavigation();
    // Two touches pan and pinch.
    void UpdateTouchControl();
    void EnterTouchMoveOperation();
    // Dragging the level: the world point under the pointer stays under it.
    void EnterCanvasMoveOperation();
    void UpdateCanvasMoveOperation();

    // The creating tools' frame: press timing, press, release, hold, then the every-frame step.
    void UpdateUnitCreate();
    void UpdateUnitDeleteTool();
    void CursorHoverPreUpdate();
    void EnterHoverState(HoverState state);
    // The secondary cursor and "Move Modifier": the edit request, panning, taking a type.
    void UnitEditInputUpdate();
    void OnUnitPickCursorUp();
    void OnUnitPickSubCursorUp();
    void OnSplineEditCursorUp();

    // Single units: selection, its edges and dummy, editing, cloning and deleting.
    void EnterSingleSelectOperation();
    void OnSingleSelectUnit(int32_t uid);
    void SingleSelectUnit(Unit* unit);
    void CacheSelectUnitGridPos();
    void UnitSingleSelectUpdate();
    GridRectEdge GetHoverGridRectEdge(engine::Vector3 point) const;
    void OnSingleSelectCursorDown();
    void ExitSingleSelectOperation();
    void ExitUnitSingleSelect();
    void ExitUnitMoveDummy();
    void RebuildDummy();
    void DestroyDummy();
    // The head under the cursor that belongs to the selected spline (or is the selection itself).
    SplineHeadUnit* IsSelectOnSplineHead() const;
    SplineBaseUnit* IsSelectOnParentSplineBody() const;
    void EnterEditOperation(Unit* unit);
    void ExitSingleSelectAndEnterEdit();
    void CheckEnterTextEdit();
    void OnCloneUnit(Unit* source);
    void ExitUnitClone();
    void ExitUnitMove();
    void OnDeleteUnit(Unit* unit);
    void OnDragUnitType(UnitType type);
    void OnDropUnitType(UnitType type);
    void OnUndoRedoCommand();
    void RefreshUnitSelection();
    // After an undo or redo: the selection's corners, dummy and highlight again, or left when its
    // unit is gone.
    void RefreshSelectionAfterHistory();
    // A gesture that holds a unit off its grid; undo and redo wait until it ends.
    bool inGesture() const;
    // Ends a running gesture as its cancel does, so that no unit is left off its grid.
    void CancelGesture();

    void SetCollisionHighlight(UnitType type, bool on);
    // The units the collision highlight lit, so that clearing it touches only those.
    std::vector<engine::Ref<Unit>> collisionLit_;
    void SetPopUpUnit(Unit* unit);

    // ---- Links dragged out of the unit edit menu: the cursor's feedback while held, the drop's
    // check (the unit under the cursor taken as its reference unit) and the node's change.
    engine::Ref<RefDragTool> refDragTool;
    void OnDragReference(MenuRefNode* node);
    void OnDropReference(MenuRefNode* node);
    void OnDragParentReference(ParentRefNode* node);
    void OnDropParentReference(ParentRefNode* node);
    void SetTriggerTargetHighlight(bool on);
    void SetParentableHighlight(bool on, const Unit* exclude);
    // The candidates a link drag lit itself; the menu's nodes keep their own targets lit.
    std::vector<engine::Ref<Unit>> dragLit_;
    void LightDragCandidates(const std::function<bool(const Unit&)>& candidate);
    void ClearDragCandidates();
    // A drop on `unit` may link the node's source to it (or, for a parent node, attach to it).
    static bool AcceptsReferenceDrop(const MenuRefNode& node, Unit* unit);
    static bool AcceptsParentDrop(const ParentRefNode& node, Unit* unit);

    void ExitEditOperation();
    void ExitUnitSelectMenu();
    void ExitGroupEditOperation();
    // The group tool's frame: press timing, release, press, hold, then the every-frame step.
    void UpdateGroupSelect();
    // A clone of the selection follows the cursor; the release of the click that asked for it does
    // not drop it.
    void CheckGroupClone();
    void CheckGroupDelete();
    void EnterGroupEditOperation();
    // A secondary press on the selection prepares the group edit menu; its release opens it.
    void CheckPrepareGroupEditOperation();
    void ClearPopUpUnit();
    bool IsCursorOverUIs() const;

    bool inNormalMode() const { return operatingState == activedTool; }
    bool notInMode() const { return operatingState == ToolType::None; }
    bool cursorHovering() const { return !mainCursorHold && !subCursorHold; }
    bool isTwoFingerDrag() const;
    // Entered once; the history asks it before an undo.
    bool isEntered() const { return entered_; }
    bool justEnterCloneMode() const;
    bool cursorOnSelectUnit() const;

    // "editor tool ACTIVE OPERATING", once entered.
    std::optional<std::string> TraceText() const;

protected:
    const engine::ListenerTable& Listeners() const override;

private:
    void ExitTool(ToolType tool);
    void EnterTool(ToolType tool);
    void SetUpdating(bool on);
    // The value, unless the action's press is one held back since the loop became active.
    bool Fresh(const char* action, bool value) const;

    Unit* UnitUnderCursor() const;

    engine::input::PressGate gate_;
    bool entered_ = false;
    bool refreshSelection_ = false;
    // Where the press that waits for a drag took its unit.
    engine::Vector2Int pressCell_;
};

// The editor's tool loop on an object "Tool Update Loop" under `parent`, wired to the session, the
// editor camera and the editor input. Dormant until the session's `Enter`.
LdToolUpdateLoop* BuildLdToolLoop(engine::Transform* parent, LdToolControl* tool, LdCameraManager* camera,
                                  LdInputManager* input);
