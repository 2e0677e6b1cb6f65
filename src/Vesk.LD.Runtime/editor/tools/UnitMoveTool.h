#pragma once
// Drags one unit across the grid: an existing unit with its children (a move), a fresh clone that
// follows the cursor until dropped, or a selected unit's dummy (its second position). "Move Align"
// keeps the drag on the row or column of its start. A move dropped on an obstacle slides back and a
// clone dropped there goes; a dummy is never refused.

#include "Drumel.Common/GameEnums.h"
#include "Vesk.LD.Runtime/model/GridRect.h"
#include "Vesk.LD.Runtime/model/UnitLayer.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/VectorInt.h"
#include "tween/TweenID.h"

class LdToolControl;
class Unit;

class UnitMoveTool : public engine::Behaviour {
public:
    static constexpr float kSlideBackTime = 0.3f;
    static constexpr float kCloneFlashTime = 0.2f;

    engine::Ref<LdToolControl> tool;
    bool MoveAlign = false;
    engine::Ref<Unit> selectUnit;
    engine::Vector2Int dragStartPos;
    engine::Vector2Int dragOffset;
    engine::Vector2Int orgStartPos;
    UnitLayerMask selectLayerMask = UnitLayerMask::All;
    Alignment alignment = Alignment::Free;
    TweenID moveTween;

    // `grabCell` is the cell the press took the unit at: it stays under the cursor for the drag.
    void Enter(Unit* unit, engine::Vector2Int grabCell);
    void Enter(Unit* unit);
    void Hold();
    // The moved unit when the move was kept (and recorded), none when it slid back.
    Unit* Exit();
    void CancelMove();
    void EnterClone(Unit* clone, GridRect sourceRect);
    // The clone once on the grid, none when it went.
    Unit* ExitClone();
    void CancelClone();
    void EnterDummy(Unit* dummy);
    void ExitDummy();

    void SetUnitToPos(engine::Vector2Int cell);

private:
    void PreExit();
    void CursorPlacementEnter(const GridRect& rect);
    void TweenUnitToPos(engine::Vector2Int cell);
    void PutBack(Unit& unit);
    bool isDummy_ = false;
};
