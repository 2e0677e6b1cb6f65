/*
 * Builds and edits a spline as a list of square tiles in coordinateList, which Apply copies into
 * the unit so the picture follows. Enter starts a new spline and EnterMoveHead takes an existing
 * one off the grid; both then call Hold, which changes the list by at most one tile per call. Exit
 * puts a long enough chain on the grid and records it, and Cancel drops a new one or restores a
 * moved one from lastCoordinateList. Tiles are added and removed only at the back of the list, so
 * the dragged end has to be the last tile.
 */
#include "Vesk.LD.Runtime/editor/tools/SplineEditTool.h"

#include "DrumelRunTime/GameUtil.h"
#include "Vesk.LD.Runtime/editor/history/LdEditCommandManager.h"
#include "Vesk.LD.Runtime/model/LDEvent.h"
#include "Vesk.LD.Runtime/model/LayerGridManager.h"
#include "Vesk.LD.Runtime/model/LdCursor.h"
#include "Vesk.LD.Runtime/model/LdToolControl.h"
#include "Vesk.LD.Runtime/model/SplineBaseUnit.h"
#include "Vesk.LD.Runtime/model/SplineHeadUnit.h"
#include "Vesk.LD.Runtime/model/TextNotification.h"
#include "Vesk.LD.Runtime/model/UnitSettings.h"
#include "Vesk.LD.Runtime/model/WorldGrid.h"
#include "game/services/LdInputManager.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <fmt/format.h>

namespace {

LayerGridManager* LayersOf(const engine::Ref<LdToolControl>& tool) {
    LdToolControl* session = tool.Get();
    return session ? session->layerManager.Get() : nullptr;
}

// The nearest of left, right, up and down; an exact diagonal counts as up or down.
engine::Vector2Int DirectionOf(engine::Vector2Int d) {
    if (d.x == 0 && d.y == 0)
        return {0, 0};
    if (std::abs(d.x) > std::abs(d.y))
        return {d.x > 0 ? 1 : -1, 0};
    return {0, d.y > 0 ? 1 : -1};
}

// The x part alone when |d.y| < |d.x|, the y part alone otherwise.
engine::Vector2Int AlignOffset(engine::Vector2Int from, engine::Vector2Int to) {
    const engine::Vector2Int d = to - from;
    return std::abs(d.y) < std::abs(d.x) ? engine::Vector2Int(d.x, 0) : engine::Vector2Int(0, d.y);
}

float Length(engine::Vector2Int d) {
    return std::sqrt(float(d.x) * float(d.x) + float(d.y) * float(d.y));
}

// The return value is the key's held state, while down and up report its changes; without a
// session or input manager all three are false.
bool MoveAlignHeld(const engine::Ref<LdToolControl>& tool, bool& down, bool& up) {
    const LdToolControl* session = tool.Get();
    const LdInputManager* keys = session ? session->input.Get() : nullptr;
    down = keys && keys->MoveAlignButtonDown();
    up = keys && keys->MoveAlignButtonUp();
    return keys && keys->MoveAlignButton();
}

// Head and tail versions sit side by side, so index i ^ 1 gives the other end: 0 and 1 swap, 2 and
// 3 swap. Exit relies on this order.
constexpr std::array<const char*, 4> kEndToggles{
    SplineBaseUnit::TOGGLE_HEAD_STYLE, SplineBaseUnit::TOGGLE_TAIL_STYLE, SplineBaseUnit::TOGGLE_HEAD_OFFSET,
    SplineBaseUnit::TOGGLE_TAIL_OFFSET};

} // namespace

void SplineEditTool::UseConfig(UnitType type) {
    selectType = type;
    selectLayerMask = UnitSettings::GetSelectLayerMask(type);
    // At least 1, since a step of zero would lay each new tile on the last one.
    if (const SplineBaseUnit* spline = selectUnit.Get())
        tileSize = std::max(spline->tileSize, 1);
}

void SplineEditTool::CursorSelect() {
    const engine::Vector2Int at = WorldGrid::CurrentPos;
    clickRect = GridRect(at, at + engine::Vector2Int(tileSize - 1, tileSize - 1));
    LdCursor::Select(clickRect);
}

void SplineEditTool::Enter(UnitType type) {
    UseConfig(type);
    LdToolControl* session = tool.Get();
    const LayerGridManager* layers = LayersOf(tool);
    if (!session || !layers || layers->IsOccupy(WorldGrid::CurrentPos, selectLayerMask))
        return;
    Unit* made = session->Instantiate(type);
    auto* spline = dynamic_cast<SplineBaseUnit*>(made);
    if (!spline) {
        if (made)
            made->DestroyObject();
        return;
    }
    editType = EditType::Instantiate;
    bool down = false, up = false;
    inAlignMode = MoveAlignHeld(tool, down, up);
    enterPos = WorldGrid::CurrentPos;
    coordinateList.clear();
    headReversed_ = false;
    selectUnit = spline;
    spline->InitUnitData();
    // UseConfig ran before this spline was selected, so its tile size is read here, before Hold
    // lays the first tile with it.
    tileSize = std::max(spline->tileSize, 1);
    Hold();
    GameUtil::Dispatch(this, LDEvent::SetLdToolVisible, false);
}

void SplineEditTool::EnterMoveHead(SplineHeadUnit* head) {
    SplineBaseUnit* spline = head ? head->bodyUnit.Get() : nullptr;
    LayerGridManager* layers = LayersOf(tool);
    if (!spline || !layers || !spline->coordinateList)
        return;
    // Selected before UseConfig, which reads the tile size from selectUnit.
    selectUnit = spline;
    UseConfig(spline->type);
    layers->RemoveUnit(spline);
    head->SetHighLight(false);
    editType = EditType::MoveHead;
    // Taken before the list can be reversed, so Cancel and the history step get the chain as it
    // was.
    lastCoordinateList = spline->GetBodyCoordinateListForUndo();
    bool down = false, up = false;
    inAlignMode = MoveAlignHeld(tool, down, up);
    enterPos = WorldGrid::CurrentPos;
    coordinateList = *spline->coordinateList;
    headReversed_ = spline->IsHeadStartUnit(head);
    if (headReversed_) {
        // The grabbed end is always the last tile.
        std::reverse(coordinateList.begin(), coordinateList.end());
        spline->SwitchHeadAndTailVisual();
        Apply();
    }
    Hold();
    GameUtil::Dispatch(this, LDEvent::SetLdToolVisible, false);
}

void SplineEditTool::Apply() {
    if (SplineBaseUnit* spline = selectUnit.Get()) {
        spline->coordinateList = coordinateList;
        spline->UpdateSpline(spline->coordinateList);
    }
}

void SplineEditTool::PlaceTile(engine::Vector2Int start) {
    coordinateList.push_back(GridRect(start, start + engine::Vector2Int(tileSize - 1, tileSize - 1)));
}

// Points from the last tile back to the one before it: tiles at (2, 0) and (4, 0) give (-1, 0). A
// step in this direction means that the cursor is going back along the chain.
engine::Vector2Int SplineEditTool::LastOppositeDirection() const {
    if (coordinateList.size() < 2)
        return {0, 0};
    const GridRect& last = coordinateList.back();
    const GridRect& before = coordinateList[coordinateList.size() - 2];
    return DirectionOf(before.start - last.start);
}

bool SplineEditTool::DeleteLastTile() {
    // Two tiles stay, so the chain keeps a direction to compare with, though Exit still finds two
    // too short.
    if (coordinateList.size() <= 2)
        return false;
    coordinateList.pop_back();
    return true;
}

void SplineEditTool::CheckPlacingTiles(engine::Vector2Int dir, engine::Vector2Int last) {
    if (int(coordinateList.size()) < maxCoordCount) {
        PlaceTile(last + dir * tileSize);
        Apply();
    } else if (WorldGrid::CursorMoved) {
        // Hold can arrive here repeatedly while the button is held, so the notice waits until the
        // cursor has moved.
        TextNotification::Show("Reach max length");
    }
}

void SplineEditTool::Hold() {
    if (!selectUnit)
        return;
    bool down = false, up = false;
    MoveAlignHeld(tool, down, up);
    // The cell where the key goes down becomes the anchor that the aligned branch measures from.
    if (down) {
        inAlignMode = true;
        enterPos = WorldGrid::CurrentPos;
    } else if (up) {
        inAlignMode = false;
    }
    const engine::Vector2Int p = WorldGrid::CurrentPos;
    if (coordinateList.empty()) {
        if (int(coordinateList.size()) < maxCoordCount) {
            PlaceTile(p);
            Apply();
        }
        if (WorldGrid::CursorMoved)
            CursorSelect();
        return;
    }
    const engine::Vector2Int last = coordinateList.back().start;
    if (!inAlignMode) {
        const engine::Vector2Int d = p - last;
        // With tiles of 2 and the last at (4, 0), a cursor at (7, 1) is about 3.2 away and adds a
        // tile at (6, 0). If the chain is (0, 0), (2, 0), (4, 0) and the cursor is at (2, 0), the
        // step points back, so (4, 0) is removed instead.
        if (Length(d) >= float(tileSize)) {
            const engine::Vector2Int dir = DirectionOf(d);
            if (dir == LastOppositeDirection()) {
                if (DeleteLastTile())
                    Apply();
            } else {
                CheckPlacingTiles(dir, last);
            }
        }
        if (WorldGrid::CursorMoved && d != engine::Vector2Int(0, 0))
            CursorSelect();
        return;
    }
    // e is the cursor's distance from the anchor and f the last tile's. With tiles of 2, anchor
    // (0, 0) and last tile (4, 0), a cursor at (5, 1) gives e of about 5.1 and adds (6, 0). Now f
    // is 6, but a lead of 0.9 is less than a tile, so the next call leaves the chain alone and it
    // does not flicker. A cursor at (3, 0) makes the lead 3 and takes (6, 0) back.
    const float e = Length(p - enterPos), f = Length(last - enterPos);
    if (e > f) {
        const engine::Vector2Int dir = DirectionOf(AlignOffset(enterPos, p));
        if (dir != engine::Vector2Int(0, 0))
            CheckPlacingTiles(dir, last);
    } else if (f - e > float(tileSize) && DirectionOf(AlignOffset(last, p)) == LastOppositeDirection()) {
        if (DeleteLastTile())
            Apply();
    }
    if (WorldGrid::CursorMoved && p != enterPos)
        CursorSelect();
}

Unit* SplineEditTool::Exit() {
    SplineBaseUnit* spline = selectUnit.Get();
    LayerGridManager* layers = LayersOf(tool);
    selectUnit = nullptr;
    if (!spline || !layers || coordinateList.empty()) {
        coordinateList.clear();
        return nullptr;
    }
    LdToolControl* session = tool.Get();
    LdEditCommandManager* history = session ? session->commander.Get() : nullptr;
    Unit* kept = nullptr;
    if (coordinateList.size() > 2) {
        spline->SetCoordinateList(coordinateList);
        layers->SetUnit(spline);
        if (editType == EditType::MoveHead) {
            TextNotification::Show("Move spline head");
            if (history) {
                // The swapped ends come back with the tiles: one step for both.
                history->RecordBatchOpen();
                // After a swap the old value of one end sits on the other, so each toggle's
                // earlier value is read from its partner.
                if (headReversed_)
                    for (size_t i = 0; i < kEndToggles.size(); ++i) {
                        const int now = spline->GetToggleState(kEndToggles[i]);
                        const int before = spline->GetToggleState(kEndToggles[i ^ 1]);
                        history->RecordToggleButton(spline->uid(), kEndToggles[i], before, now);
                    }
                history->RecordMoveSplineHead(spline->uid(), lastCoordinateList, coordinateList);
                history->RecordBatchClose();
            }
        } else {
            TextNotification::Show(fmt::format("Create {}", UnitTypeExtensions::GetName(spline->type)));
            if (history)
                history->RecordInstantiate(spline->unitData);
            GameUtil::Dispatch(this, LDEvent::CreateUnit, static_cast<Unit*>(spline));
        }
        kept = spline;
    } else {
        TextNotification::Show("Spline too short");
        // Cancel works on selectUnit, so the spline is handed back for it to destroy or restore.
        selectUnit = spline;
        Cancel();
    }
    selectUnit = nullptr;
    coordinateList.clear();
    headReversed_ = false;
    return kept;
}

void SplineEditTool::Cancel() {
    SplineBaseUnit* spline = selectUnit.Get();
    selectUnit = nullptr;
    if (!spline)
        return;
    if (editType == EditType::Instantiate) {
        spline->DestroyObject();
    } else {
        // Reverses the swap made by EnterMoveHead; without this the saved tiles would return with
        // the looks of the two ends exchanged.
        if (headReversed_)
            spline->SwitchHeadAndTailVisual();
        spline->SetCoordinateList(lastCoordinateList);
        spline->UpdateVisual();
        if (LayerGridManager* layers = LayersOf(tool))
            layers->SetUnit(spline);
    }
    coordinateList.clear();
    headReversed_ = false;
}

void SplineEditTool::ClearSelection() {
    if (Unit* hovered = hoverUnit.Get())
        hovered->SetHoverHighLight(false);
    hoverUnit = nullptr;
}
