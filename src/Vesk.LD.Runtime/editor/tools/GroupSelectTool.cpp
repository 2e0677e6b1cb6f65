/*
 * Keeps a set of selected units and carries it through a drag. Enter, Hold and Exit build the
 * selection; EnterMove takes the moving units off the grid and hangs their roots under the tool,
 * HoldMove shifts only the tool, and ExitMove or CancelMove ends the drag. Cloning selects fresh
 * copies and runs through the same EnterMove and HoldMove, but ends in ExitClone or CancelClone.
 * The units' grid rectangles stay unchanged until the drop, which is why cancelling a drag needs
 * no way back for them.
 */
#include "Vesk.LD.Runtime/editor/tools/GroupSelectTool.h"

#include "DrumelRunTime/GameUtil.h"
#include "Vesk.LD.Runtime/editor/history/LdEditCommandManager.h"
#include "Vesk.LD.Runtime/editor/tools/LdEditLimits.h"
#include "Vesk.LD.Runtime/model/LDEvent.h"
#include "Vesk.LD.Runtime/model/LayerGridManager.h"
#include "Vesk.LD.Runtime/model/LdCursor.h"
#include "Vesk.LD.Runtime/model/LdToolControl.h"
#include "Vesk.LD.Runtime/model/ShapeRect.h"
#include "Vesk.LD.Runtime/model/TextNotification.h"
#include "Vesk.LD.Runtime/model/Unit.h"
#include "Vesk.LD.Runtime/model/WorldGrid.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayTrace.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Collider2D.h"

#include <fmt/format.h>

namespace {

// A parent chain this long is a loop in a damaged level, not a hierarchy.
constexpr int kMaxParentDepth = 64;

// Works on a copy, so drawRect keeps the press cell as its start and Hold only has to replace the
// end, whichever way the cursor goes.
GridRect Calibrated(GridRect rect) {
    rect.Calibrate();
    return rect;
}

void SetToolVisible(engine::Object* sender, bool visible) {
    GameUtil::Dispatch(sender, LDEvent::SetLdToolVisible, visible);
}

} // namespace

void GroupSelectTool::Awake() {
    selectionUnits.clear();
    selectedUids_.clear();
    // The watch holds a reference that it checks on each call, so once the tool is gone it reports
    // nothing.
    if (engine::PlayTrace::IsOpen())
        engine::PlayTrace::AddWatch(
            "editor", engine::Ref<engine::Object>(this),
            [self = engine::Ref<GroupSelectTool>(this)]() -> std::optional<std::string> {
                const GroupSelectTool* group = self.Get();
                return group ? group->TraceText() : std::nullopt;
            });
}

void GroupSelectTool::Start() {
    if (const LdToolControl* session = tool.Get()) {
        if (!layerManager)
            layerManager = session->layerManager;
        if (!commander)
            commander = session->commander;
    }
}

// The session is asked again on each call while the tool has no manager of its own, so one that
// turns up after Start is still found. The result can be null, and callers must check it.
LayerGridManager* GroupSelectTool::layers() const {
    if (LayerGridManager* own = layerManager.Get())
        return own;
    const LdToolControl* session = tool.Get();
    return session ? session->layerManager.Get() : nullptr;
}

LdEditCommandManager* GroupSelectTool::history() const {
    if (LdEditCommandManager* own = commander.Get())
        return own;
    const LdToolControl* session = tool.Get();
    return session ? session->commander.Get() : nullptr;
}

engine::Transform* GroupSelectTool::thisTF() const {
    return transform();
}

bool GroupSelectTool::IsSelected(const Unit& unit) const {
    return selectedUids_.count(unit.uid()) != 0;
}

bool GroupSelectTool::IsOnSelection(engine::Vector2Int cell) const {
    const LayerGridManager* grid = layers();
    Unit* unit = nullptr;
    return grid && grid->TryGetUnit(cell, UnitLayerMask::All, unit) && unit && IsSelected(*unit);
}

// The uid set decides whether the list grows, which keeps the two in step. A unit the grid reports
// twice is held once, so later loops treat it once.
void GroupSelectTool::Add(Unit& unit) {
    if (selectedUids_.insert(unit.uid()).second)
        selectionUnits.emplace_back(&unit);
}

// resting_ is left out: WakeShapes or DestroyClones must have dealt with the shapes before this.
void GroupSelectTool::Forget() {
    selectionUnits.clear();
    selectedUids_.clear();
    roots_.clear();
    moving_.clear();
}

// 1. Selecting.
void GroupSelectTool::Enter() {
    used_ = true;
    // The rectangle begins as the single cell under the cursor, so a press without a drag still
    // selects what lies there.
    drawRect = GridRect(WorldGrid::CurrentPos, WorldGrid::CurrentPos);
    LdCursor::Select(drawRect);
    ClearSelection();
    SetToolVisible(this, false);
}

void GroupSelectTool::Hold() {
    drawRect.end = WorldGrid::CurrentPos;
    LdCursor::Select(Calibrated(drawRect));
}

void GroupSelectTool::Exit() {
    ShapeRect::ResetGlobalOffset();
    // The end is taken again at the release, since the cursor may have moved after the last Hold.
    drawRect.end = WorldGrid::CurrentPos;
    const GridRect rect = Calibrated(drawRect);
    LdCursor::Select(rect);
    if (const LayerGridManager* grid = layers())
        grid->ProcessAllUnits(rect, [&](Unit& unit) {
            // Units marked dontSave never enter the selection this way, so they are not moved or
            // deleted with it.
            if (!unit.dontSave)
                Add(unit);
        });
    SetSelectionHighLight(true);
    SetToolVisible(this, true);
}

void GroupSelectTool::SetSelectionHighLight(bool on) {
    // The layer and colour are shared settings of ShapeRect, not of one unit. They are set before
    // the loop and put back after it, or shapes drawn later would take on the selection's look.
    if (on) {
        ShapeRect::UseTopLayer();
        ShapeRect::UseValidColor();
    }
    for (const auto& held : selectionUnits)
        if (Unit* unit = held.Get())
            unit->SetHighLight(on);
    if (on) {
        ShapeRect::UseDefaultColor();
        ShapeRect::UseOriginLayer();
    }
}

void GroupSelectTool::ClearSelection() {
    // Shapes put to rest by a drag are enabled before the references to the units are dropped.
    WakeShapes();
    LayerGridManager* grid = layers();
    for (const auto& held : selectionUnits) {
        Unit* unit = held.Get();
        if (!unit)
            continue;
        // A unit with a living parent goes back under it; the others go to their layer's root.
        // Forget comes last because this loop still reads the list.
        if (Unit* parent = unit->haveParent() ? unit->parentUnit.Get() : nullptr)
            unit->SetParent(parent);
        else if (grid)
            grid->SetUnitBackToLayer(unit);
        unit->SetHighLight(false);
    }
    Forget();
}

// 2. Moving.
void GroupSelectTool::CollectMoving(bool withChildren) {
    roots_.clear();
    moving_.clear();
    for (const auto& held : selectionUnits) {
        Unit* unit = held.Get();
        if (!unit)
            continue;
        bool underSelected = false;
        const Unit* up = unit->parentUnit.Get();
        // The whole chain is walked, not just the direct parent. With A over B over C and only A
        // and C selected, C finds A on the second step and is left out of the roots, since it
        // already rides with A.
        for (int depth = 0; up && depth < kMaxParentDepth && !underSelected; ++depth) {
            underSelected = IsSelected(*up);
            up = up->parentUnit.Get();
        }
        if (underSelected)
            continue;
        roots_.emplace_back(unit);
        moving_.emplace_back(unit);
        // If A and its child B are both selected, A becomes the only root, and B enters the moving
        // list once, through A's children.
        if (withChildren)
            unit->ProcessChildren([&](Unit& child) { moving_.emplace_back(&child); });
    }
}

void GroupSelectTool::EnterMove(engine::Vector2Int grabCell, bool clones) {
    used_ = true;
    clones_ = clones;
    CollectMoving(!clones);
    LayerGridManager* grid = layers();
    // The units leave the grid while their rectangles still name their old cells. Once off it,
    // they cannot block each other or themselves in AnyOverlap. Clones are on no grid yet, so they
    // skip this.
    if (grid && !clones)
        for (const auto& held : moving_)
            if (Unit* unit = held.Get())
                grid->RemoveUnit(unit);
    engine::Transform* own = thisTF();
    for (const auto& held : roots_)
        if (Unit* unit = held.Get()) {
            unit->transform()->SetParent(own, true);
            // Off the grid, the units are nothing the physics world need follow cell by cell: each
            // step would take every shape out of its tree and put it back.
            for (engine::phys2d::Collider2D* shape :
                 unit->GetComponentsInChildren<engine::phys2d::Collider2D>())
                if (shape->enabled()) {
                    // Only shapes that were enabled are remembered, so WakeShapes does not switch
                    // on one that was off before the drag.
                    shape->SetEnabled(false);
                    resting_.emplace_back(shape);
                }
        }
    startGridPos = grabCell;
    startCursorWorldPos = WorldGrid::GetWorldPosByGridPos(grabCell);
    startPos = own->position();
    // The distance from the grabbed cell to the tool stays fixed for the drag. With the tool at
    // (10, 0) and the grabbed cell at (3, 2) it is (7, -2); with the cursor at (5, 2) the tool
    // goes to (12, 0), a shift of (2, 0).
    dragOffset = startPos - startCursorWorldPos;
    SetToolVisible(this, false);
    // The drag began a cell away from the press: the group follows at once.
    HoldMove();
}

void GroupSelectTool::HoldMove() {
    const engine::Vector3 cursor = WorldGrid::GetWorldPosByGridPos(WorldGrid::CurrentPos);
    thisTF()->SetPosition(cursor + dragOffset);
    // The highlight shapes get the same shift as the tool, so they stay on the units. Each way out
    // of a drag resets this offset.
    ShapeRect::globalOffset = cursor - startCursorWorldPos;
}

// Changes the rectangles only and does not tell the grid, so it must run while the units are off
// it.
void GroupSelectTool::MoveBy(engine::Vector2Int offset) {
    for (const auto& held : moving_)
        if (Unit* unit = held.Get())
            unit->MoveGridRectBy(offset);
}

void GroupSelectTool::WakeShapes() {
    for (const auto& held : resting_)
        if (engine::phys2d::Collider2D* shape = held.Get())
            shape->SetEnabled(true);
    resting_.clear();
}

// Places the units wherever their rectangles now say. That serves an accepted drop, a refused one
// and a cancelled one alike; the caller sets the rectangles first.
void GroupSelectTool::PutBack() {
    WakeShapes();
    if (LayerGridManager* grid = layers())
        for (const auto& held : moving_)
            if (Unit* unit = held.Get())
                grid->SetUnit(unit);
    for (const auto& held : roots_)
        if (Unit* unit = held.Get())
            unit->UpdateVisual();
}

bool GroupSelectTool::AnyOverlap() const {
    const LayerGridManager* grid = layers();
    // With no grid to ask, the drop counts as overlapping and is refused.
    if (!grid)
        return true;
    // The moving list holds every child already: each unit is asked about once.
    for (const auto& held : moving_)
        if (const Unit* unit = held.Get(); unit && grid->IsOccupy(*unit, false))
            return true;
    return false;
}

std::optional<std::string> GroupSelectTool::LimitRefusal() const {
    for (const auto& held : moving_)
        if (const Unit* unit = held.Get())
            if (auto notice = ld_edit_limits::Refusal(unit->gridRect(), nullptr, 0))
                return notice;
    // The second check is about the number of units: clones add to the level, a move does not.
    // Three clones are asked about as three more, with the first one's rectangle.
    if (clones_ && !moving_.empty())
        if (const Unit* first = moving_.front().Get())
            return ld_edit_limits::Refusal(first->gridRect(), layers(), static_cast<int>(moving_.size()));
    return std::nullopt;
}

void GroupSelectTool::ExitMove() {
    ShapeRect::ResetGlobalOffset();
    const engine::Vector2Int offset = WorldGrid::CurrentPos - startGridPos;
    if (offset == engine::Vector2Int(0, 0)) {
        PutBack();
    } else {
        // The rectangles are moved first and tested at the new place; a refusal takes the same
        // offset off again, so (3, -1) is undone by (-3, 1).
        MoveBy(offset);
        // A move past the level's bounds goes back as an overlapping one does, silently; the grid is
        // asked about the rectangles only once they are within its bounds.
        if (LimitRefusal() || AnyOverlap()) {
            MoveBy(engine::Vector2Int(0, 0) - offset);
            PutBack();
        } else {
            LdEditCommandManager* record = history();
            if (record)
                record->RecordBatchOpen();
            for (const auto& held : roots_) {
                Unit* unit = held.Get();
                if (!unit)
                    continue;
                // The rectangle has already moved, so the old cell is worked out backwards: at (7,
                // 4) after an offset of (3, -1), the unit came from (4, 5).
                const engine::Vector2Int now = unit->gridRect().start;
                if (record)
                    if (LdEditCommand* command = record->RecordPosChange(*unit, now - offset, now, true))
                        command->SetNotification(false);
            }
            PutBack();
            if (record)
                record->RecordBatchClose();
        }
    }
    // Only the drag's lists are emptied. The selection stays, its objects still under the tool,
    // and the next EnterMove collects the lists anew.
    roots_.clear();
    moving_.clear();
    SetSelectionHighLight(true);
    SetToolVisible(this, true);
}

void GroupSelectTool::CancelMove() {
    ShapeRect::ResetGlobalOffset();
    thisTF()->SetPosition(startPos);
    // Clones have no old cells to return to, so they are destroyed instead of put back.
    if (clones_) {
        CancelClone();
        return;
    }
    PutBack();
    roots_.clear();
    moving_.clear();
    SetSelectionHighLight(true);
    SetToolVisible(this, true);
}

// 3. Cloning.
bool GroupSelectTool::EnterClone() {
    std::vector<engine::Ref<Unit>> sources;
    for (const auto& held : selectionUnits)
        if (Unit* unit = held.Get(); unit && !unit->dontSave && UnitTypeExtensions::IsDeletable(unit->type))
            sources.emplace_back(unit);
    // With nothing to clone this returns before ClearSelection, so the current selection is kept.
    if (sources.empty())
        return false;
    // The sources stay where they are: their objects leave this tool before the clones come under it.
    ClearSelection();
    LayerGridManager* grid = layers();
    for (const auto& held : sources) {
        Unit* source = held.Get();
        Unit* clone = source ? source->CloneUnit() : nullptr;
        if (!clone)
            continue;
        if (grid)
            clone->transform()->SetParent(grid->GetLayerRoot(clone->type), true);
        // Add goes by uid, so a clone is held only if its uid differs from those already added.
        Add(*clone);
    }
    if (selectionUnits.empty())
        return false;
    SetSelectionHighLight(true);
    // The grab cell is the cursor's own, so the clones start right on top of their sources with a
    // zero offset.
    EnterMove(WorldGrid::CurrentPos, true);
    return true;
}

void GroupSelectTool::ExitClone() {
    ShapeRect::ResetGlobalOffset();
    WakeShapes();
    MoveBy(WorldGrid::CurrentPos - startGridPos);
    // There is no special case for a zero offset as in ExitMove; the limit and overlap tests
    // decide alone. Passing a limit shows its notice, while an overlap is refused silently.
    const std::optional<std::string> limit = LimitRefusal();
    if (limit || AnyOverlap()) {
        if (limit)
            TextNotification::Show(*limit);
        DestroyClones();
        SetToolVisible(this, true);
        return;
    }
    LayerGridManager* grid = layers();
    LdEditCommandManager* record = history();
    if (record)
        record->RecordBatchOpen();
    for (const auto& held : moving_) {
        Unit* clone = held.Get();
        if (!clone)
            continue;
        if (record)
            if (LdEditCommand* command = record->RecordInstantiate(clone->unitData))
                command->SetNotification(false);
        GameUtil::Dispatch(this, LDEvent::CreateUnit, clone);
        if (grid)
            grid->SetUnit(clone);
        clone->UpdateVisual();
    }
    if (record)
        record->RecordBatchClose();
    // From here the clones are ordinary units on the grid. They stay selected, so a later
    // EnterMove must treat them as a normal move.
    clones_ = false;
    roots_.clear();
    moving_.clear();
    SetSelectionHighLight(false);
    SetToolVisible(this, true);
}

void GroupSelectTool::CancelClone() {
    ShapeRect::ResetGlobalOffset();
    DestroyClones();
    SetToolVisible(this, true);
}

void GroupSelectTool::DestroyClones() {
    // The resting shapes are dropped without being enabled, because they go with the clones'
    // objects.
    resting_.clear();
    for (const auto& held : selectionUnits)
        if (Unit* clone = held.Get()) {
            clone->SetHighLight(false);
            clone->DestroyObject();
        }
    clones_ = false;
    Forget();
}

// 4. Deleting.
void GroupSelectTool::DeleteSelection() {
    // Highlights go off for the whole selection now, since ClearSelection below sees only the
    // units that stay.
    SetSelectionHighLight(false);
    std::vector<engine::Ref<Unit>> doomed;
    std::vector<engine::Ref<Unit>> kept;
    for (const auto& held : selectionUnits)
        if (Unit* unit = held.Get())
            (UnitTypeExtensions::IsDeletable(unit->type) ? doomed : kept).emplace_back(unit);
    // The units that stay go back where they belong; the doomed ones go with their objects.
    selectionUnits = std::move(kept);
    ClearSelection();
    if (doomed.empty())
        return;
    LayerGridManager* grid = layers();
    LdEditCommandManager* record = history();
    if (record)
        record->RecordBatchOpen();
    for (const auto& held : doomed) {
        Unit* unit = held.Get();
        // The reference is checked again on each turn, since destroying one unit may have taken
        // another on the list with it.
        if (!unit)
            continue;
        // The deletion is recorded while the unit still exists and is on the grid; removal and
        // destruction follow.
        if (record)
            if (LdEditCommand* command = record->RecordDelete(*unit, true))
                command->SetNotification(false);
        if (grid)
            grid->RemoveUnit(unit);
        unit->DestroyObject();
    }
    if (record)
        record->RecordBatchClose();
}

std::optional<std::string> GroupSelectTool::TraceText() const {
    if (!used_)
        return std::nullopt;
    return fmt::format("selection {}", selectionUnits.size());
}
