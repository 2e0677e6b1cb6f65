#pragma once
// Selects every unit that meets a rectangle dragged on the grid, then moves, clones or deletes the
// selection as one undoable step. While a selection is dragged its units ride under this tool's own
// object, so the group follows the cursor as a whole, and they stay under it until the selection is
// cleared. A move or clone that would overlap another unit, or take the level past what its reader
// takes, is refused as a whole: a move goes back, a clone disappears, nothing is recorded.
//
// Each unit is moved once per step, also when its parent unit is selected with it: a selected child
// rides with its parent and is recorded with it, never a second time on its own.

#include "Vesk.LD.Runtime/model/GridRect.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "engine/math/VectorInt.h"

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

class LayerGridManager;
class LdEditCommandManager;
class LdToolControl;
class Unit;
namespace engine {
class Transform;
namespace phys2d {
class Collider2D;
}
} // namespace engine

class GroupSelectTool : public engine::Behaviour {
public:
    engine::Ref<LdToolControl> tool;
    // Taken from the session when left unset.
    engine::Ref<LayerGridManager> layerManager;
    engine::Ref<LdEditCommandManager> commander;

    // The selected units in the order they were selected, each once.
    std::vector<engine::Ref<Unit>> selectionUnits;
    // The rectangle being drawn, from the press cell to the cursor cell (not calibrated).
    GridRect drawRect;
    engine::Vector2Int startGridPos;
    engine::Vector3 startCursorWorldPos;
    engine::Vector3 startPos;
    engine::Vector3 dragOffset;

    void Awake() override;
    void Start() override;

    bool HaveSelection() const { return !selectionUnits.empty(); }
    int selectionCount() const { return static_cast<int>(selectionUnits.size()); }
    bool IsSelected(const Unit& unit) const;
    // The first unit at the cell, over all layers, is selected.
    bool IsOnSelection(engine::Vector2Int cell) const;

    // Drawing a rectangle: a new one clears the selection; the release selects what it meets.
    void Enter();
    void Hold();
    void Exit();

    // Dragging the selection: off the grid under this tool's object, then dropped on the cursor's
    // offset, sent back on an overlap or a zero offset.
    // `grabCell` is the cell the press took the selection at: it stays under the cursor for the drag.
    void EnterMove(engine::Vector2Int grabCell, bool clones = false);
    void HoldMove();
    void ExitMove();
    // The drag given up: every unit back on its cells, nothing recorded.
    void CancelMove();

    // Clones of the selection's deletable, saved units follow the cursor; false (and nothing held)
    // when none was made.
    bool EnterClone();
    void CloneUpdate() { HoldMove(); }
    // Drops the clones as one step, or destroys them all and empties the selection when refused.
    void ExitClone();
    void CancelClone();

    // The deletable units of the selection go as one step; the others stay. The selection empties.
    void DeleteSelection();
    // Every selected unit's object back under its parent unit or its layer's root, highlights off.
    void ClearSelection();
    void SetSelectionHighLight(bool on);

    // "editor selection N" once the tool has been used.
    std::optional<std::string> TraceText() const;

private:
    LayerGridManager* layers() const;
    LdEditCommandManager* history() const;
    engine::Transform* thisTF() const;
    void Add(Unit& unit);
    // The units that move (the selected units without a selected ancestor), and every unit that
    // moves with them, children included, each once.
    void CollectMoving(bool withChildren);
    void MoveBy(engine::Vector2Int offset);
    // Every moving unit back on its grid, and the roots' pictures at their rectangles.
    void PutBack();
    bool AnyOverlap() const;
    // The notice of the first bound of the level's reader the moving units pass, or none.
    std::optional<std::string> LimitRefusal() const;
    void DestroyClones();
    // The shapes put to rest for a drag take part in the physics world again.
    void WakeShapes();
    void Forget();

    std::unordered_set<int32_t> selectedUids_;
    std::vector<engine::Ref<Unit>> roots_;
    std::vector<engine::Ref<Unit>> moving_;
    std::vector<engine::Ref<engine::phys2d::Collider2D>> resting_;
    // The units held are fresh clones, on no grid yet and without children.
    bool clones_ = false;
    bool used_ = false;
};
