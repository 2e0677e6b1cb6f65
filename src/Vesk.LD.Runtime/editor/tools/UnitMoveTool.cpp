/*
 * Drags a unit over the grid in three forms: a placed unit with its children, a fresh clone, and a
 * dummy. The Enter methods set selectUnit and dragOffset, the distance in cells from the unit's
 * start to the cursor, and SetUnitToPos uses both to move the unit. A placed unit leaves the grid
 * on Enter and is set on it again by Exit or CancelMove, while a clone joins the grid only in
 * ExitClone and a dummy does not join it here. Each form therefore has to be ended by its own exit
 * or cancel method.
 */
#include "Vesk.LD.Runtime/editor/tools/UnitMoveTool.h"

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
#include "Vesk.LD.Runtime/model/UnitSettings.h"
#include "Vesk.LD.Runtime/model/WorldGrid.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "tween/TweenExt.h"

#include <cstdlib>
#include <fmt/format.h>

namespace {

LayerGridManager* LayersOf(const engine::Ref<LdToolControl>& tool) {
    LdToolControl* session = tool.Get();
    return session ? session->layerManager.Get() : nullptr;
}

void SetAlignLinesShown(const engine::Ref<LdToolControl>& tool, bool shown, const GridRect* at) {
    const LdToolControl* session = tool.Get();
    engine::GameObject* lines = session ? session->alignLines.Get() : nullptr;
    if (!lines)
        return;
    lines->SetActive(shown);
    if (at) {
        const engine::Vector3 centre = at->GetWorldPos();
        engine::Transform* place = lines->transform();
        place->SetPosition({centre.x, centre.y, place->position().z});
    }
}

// The move keeps the level within what its reader takes: the unit's and its children's rectangles.
bool OutOfBounds(const Unit& unit) {
    // No grid and no new records are passed, because a move keeps the number of units; that leaves
    // the coordinate and side checks. Refusal returns its text without showing it, so the test
    // itself makes no notice.
    bool out = ld_edit_limits::Refusal(unit.gridRect(), nullptr, 0).has_value();
    unit.ProcessChildren(
        [&](Unit& child) { out = out || ld_edit_limits::Refusal(child.gridRect(), nullptr, 0).has_value(); });
    return out;
}

} // namespace

void UnitMoveTool::CursorPlacementEnter(const GridRect& rect) {
    LdCursor::SetPlacementVisible(true);
    LdCursor::Select(rect);
    LdCursor::SetBorderValid(true);
    alignment = Alignment::Free;
}

void UnitMoveTool::Enter(Unit* unit) {
    Enter(unit, WorldGrid::CurrentPos);
}

void UnitMoveTool::Enter(Unit* unit, engine::Vector2Int grabCell) {
    LayerGridManager* layers = LayersOf(tool);
    if (!unit || !layers)
        return;
    // An earlier slide may still be running, so it is finished before the new drag changes
    // positions.
    moveTween.SkipToEnd();
    isDummy_ = false;
    selectUnit = unit;
    selectLayerMask = UnitSettings::GetSelectLayerMask(unit->type);
    unit->SetHighLight(false);
    // The unit and its children are off the grid during the drag, so Exit and CancelMove have to
    // set them again.
    layers->RemoveUnit(unit);
    unit->ProcessChildren([&](Unit& child) { layers->RemoveUnit(&child); });
    CursorPlacementEnter(unit->gridRect());
    dragStartPos = grabCell;
    orgStartPos = unit->gridRect().start;
    // Grabbing cell (5, 3) of a unit that starts at (4, 2) gives an offset of (1, 1); a cursor at
    // (9, 3) then puts the start at (8, 2).
    dragOffset = dragStartPos - orgStartPos;
    GameUtil::Dispatch(this, LDEvent::SetLdToolVisible, false);
    // The drag starts a cell away from the press: the unit follows at once.
    SetUnitToPos(WorldGrid::CurrentPos);
    const GridRect rect = unit->gridRect();
    SetAlignLinesShown(tool, true, &rect);
}

void UnitMoveTool::SetUnitToPos(engine::Vector2Int p) {
    Unit* unit = selectUnit.Get();
    if (!unit)
        return;
    Alignment now = Alignment::Free;
    // The larger part of the drag wins and the other is locked to the start cell: from (5, 3), a
    // cursor at (9, 4) is taken as (9, 3). Equal parts, including no movement at all, count as
    // vertical.
    if (MoveAlign) {
        const engine::Vector2Int d = p - dragStartPos;
        if (std::abs(d.y) < std::abs(d.x)) {
            now = Alignment::Horizon;
            p = {p.x, dragStartPos.y};
        } else {
            now = Alignment::Vertical;
            p = {dragStartPos.x, p.y};
        }
    }
    if (now != alignment) {
        alignment = now;
        LdCursor::SetPlacement(now);
    }
    const engine::Vector2Int start = p - dragOffset;
    // Measured before the unit moves, since the children are shifted by the same amount and the
    // old start is gone afterwards.
    const engine::Vector2Int offset = start - unit->gridRect().start;
    unit->MoveAndUpdate_GridRectTo(start);
    unit->ProcessChildren([&](Unit& child) { child.MoveGridRectBy(offset); });
}

void UnitMoveTool::Hold() {
    Unit* unit = selectUnit.Get();
    const LayerGridManager* layers = LayersOf(tool);
    if (!unit || !layers)
        return;
    SetUnitToPos(WorldGrid::CurrentPos);
    LdCursor::Select(unit->gridRect());
    LdCursor::SetBorderValid(!layers->IsOccupy(*unit, false));
}

// Shared by the exits and cancels. It leaves selectUnit alone, so the caller can still work on the
// unit afterwards.
void UnitMoveTool::PreExit() {
    WorldGrid::ResetCursorMoved();
    LdCursor::SetPlacementVisible(false);
    SetAlignLinesShown(tool, false, nullptr);
    GameUtil::Dispatch(this, LDEvent::SetLdToolVisible, true);
}

void UnitMoveTool::PutBack(Unit& unit) {
    if (LayerGridManager* layers = LayersOf(tool)) {
        layers->SetUnit(&unit);
        unit.ProcessChildren([&](Unit& child) { layers->SetUnit(&child); });
    }
}

Unit* UnitMoveTool::Exit() {
    PreExit();
    Unit* unit = selectUnit.Get();
    selectUnit = nullptr;
    LayerGridManager* layers = LayersOf(tool);
    if (!unit || !layers)
        return nullptr;
    // SetUnitToPos works on selectUnit, so it is set again just for the last step to the cursor's
    // cell.
    selectUnit = unit;
    SetUnitToPos(WorldGrid::CurrentPos);
    selectUnit = nullptr;
    // Bounds first: the grid cannot answer for cells past the level's bounds.
    if (OutOfBounds(*unit) || layers->IsOccupy(*unit, true)) {
        selectUnit = unit;
        // The rectangles return to their old cells before PutBack registers them; the other way
        // round, the grid would be given the refused place.
        TweenUnitToPos(dragStartPos);
        selectUnit = nullptr;
        PutBack(*unit);
        return nullptr;
    }
    const engine::Vector2Int moved = unit->gridRect().start;
    // The children go back first: the record takes their cells as they stand.
    unit->ProcessChildren([&](Unit& child) { layers->SetUnit(&child); });
    layers->SetUnit(unit);
    // Dropped where it began: the unit is back on the grid, but no history step is made and the
    // caller gets null, as for a refused move.
    if (moved == orgStartPos)
        return nullptr;
    if (const LdToolControl* session = tool.Get())
        if (LdEditCommandManager* history = session->commander.Get())
            history->RecordPosChange(*unit, orgStartPos, moved, false);
    TextNotification::Show(fmt::format("Move {} to: ({}, {})", UnitTypeExtensions::GetName(unit->type),
                                       WorldGrid::CurrentPos.x, WorldGrid::CurrentPos.y));
    return unit;
}

void UnitMoveTool::CancelMove() {
    PreExit();
    Unit* unit = selectUnit.Get();
    if (!unit)
        return;
    // EnterDummy did not take the unit off the grid, so it is not put back on it; it just returns
    // to its start.
    if (isDummy_) {
        SetUnitToPos(dragStartPos);
        selectUnit = nullptr;
        return;
    }
    TweenUnitToPos(dragStartPos);
    PutBack(*unit);
    selectUnit = nullptr;
}

void UnitMoveTool::TweenUnitToPos(engine::Vector2Int cell) {
    Unit* unit = selectUnit.Get();
    if (!unit)
        return;
    moveTween.SkipToEnd();
    engine::Transform* place = unit->transform();
    const engine::Vector3 dropped = place->position();
    // For a drag begun by Enter, passing dragStartPos gives orgStartPos here.
    const engine::Vector2Int start = cell - dragOffset;
    const engine::Vector2Int offset = start - unit->gridRect().start;
    unit->MoveAndUpdate_GridRectTo(start);
    unit->ProcessChildren([&](Unit& child) { child.MoveGridRectBy(offset); });
    // The records stand at once; only the picture slides back from where it was dropped.
    const engine::Vector3 home = place->position();
    place->SetPosition(dropped);
    engine::Tween& slide = TweenExt::TweenPos(place, home, kSlideBackTime);
    slide.SetEase(engine::Easing::OutCubic);
    TweenExt::setTweenId(slide, moveTween);
}

void UnitMoveTool::EnterClone(Unit* clone, GridRect sourceRect) {
    if (!clone)
        return;
    moveTween.SkipToEnd();
    isDummy_ = false;
    selectUnit = clone;
    selectLayerMask = UnitSettings::GetSelectLayerMask(clone->type);
    CursorPlacementEnter(clone->gridRect());
    sourceRect.Calibrate();
    const engine::Vector2Int size = clone->gridRect().size();
    // The clone is held by its middle: a size of (3, 2) gives an offset of (1, 1).
    dragOffset = {size.x / 2, size.y / 2};
    orgStartPos = WorldGrid::CurrentPos - dragOffset;
    // Based on the source's place and not the cursor's, so aligned dragging lines the clone up
    // with its source. With the source at (10, 4) and an offset of (1, 1) this is (11, 5); a
    // cursor at (20, 6) is then taken as (20, 5), and the clone starts at (19, 4), on the source's
    // row.
    dragStartPos = sourceRect.start + dragOffset;
    Hold();
    if (ShapeRectDesc* flash = ShapeRect::Draw(clone->gridRect())) {
        flash->SetColor(engine::Color(1, 1, 1, 1)).SetFadeInOut(true).SetTime(kCloneFlashTime);
        flash->offset = ShapeRect::_onTopOffset;
    }
    GameUtil::Dispatch(this, LDEvent::SetLdToolVisible, false);
    const GridRect rect = clone->gridRect();
    SetAlignLinesShown(tool, true, &rect);
}

Unit* UnitMoveTool::ExitClone() {
    PreExit();
    Unit* clone = selectUnit.Get();
    LayerGridManager* layers = LayersOf(tool);
    if (!clone || !layers) {
        selectUnit = nullptr;
        return nullptr;
    }
    SetUnitToPos(WorldGrid::CurrentPos);
    selectUnit = nullptr;
    if (layers->IsOccupy(*clone, false) || ld_edit_limits::Refuse(clone->gridRect(), layers, 1)) {
        // EnterClone did not put the clone on the grid, so a refused one only needs destroying.
        clone->DestroyObject();
        return nullptr;
    }
    layers->SetUnit(clone);
    TextNotification::Show(fmt::format("Clone {}", UnitTypeExtensions::GetName(clone->type)));
    if (const LdToolControl* session = tool.Get())
        if (LdEditCommandManager* history = session->commander.Get())
            history->RecordInstantiate(clone->unitData);
    GameUtil::Dispatch(this, LDEvent::CreateUnit, clone);
    return clone;
}

void UnitMoveTool::CancelClone() {
    PreExit();
    if (Unit* clone = selectUnit.Get())
        clone->DestroyObject();
    selectUnit = nullptr;
}

// Unlike Enter, this neither touches the grid nor moves the unit. It notes where the cursor holds
// it, so the first move does not make it jump.
void UnitMoveTool::EnterDummy(Unit* dummy) {
    if (!dummy)
        return;
    isDummy_ = true;
    selectUnit = dummy;
    selectLayerMask = UnitSettings::GetSelectLayerMask(dummy->type);
    CursorPlacementEnter(dummy->gridRect());
    dragStartPos = WorldGrid::CurrentPos;
    orgStartPos = dummy->gridRect().start;
    dragOffset = dragStartPos - orgStartPos;
    GameUtil::Dispatch(this, LDEvent::SetLdToolVisible, false);
    const GridRect rect = dummy->gridRect();
    SetAlignLinesShown(tool, true, &rect);
}

void UnitMoveTool::ExitDummy() {
    PreExit();
    // Has to come before selectUnit is cleared, or this last move would do nothing.
    SetUnitToPos(WorldGrid::CurrentPos);
    selectUnit = nullptr;
    isDummy_ = false;
}
