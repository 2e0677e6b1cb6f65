#pragma once
// Draws path units (tubes, wires, follow paths) as chains of square tiles: the press lays the first
// tile and, while held, one tile a frame is added toward the cursor or the last one taken back. The
// same stepping moves an existing chain's end from one of its heads. "Move Align" keeps the chain on
// one line from where the key went down. A kept chain has at least 3 tiles and at most 250.

#include "Vesk.LD.Runtime/model/GridRect.h"
#include "Vesk.LD.Runtime/model/UnitLayer.h"
#include "Vesk.LD.Runtime/model/UnitType.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/VectorInt.h"

#include <vector>

class LdToolControl;
class SplineBaseUnit;
class SplineHeadUnit;
class Unit;

class SplineEditTool : public engine::Behaviour {
public:
    enum class EditType { Instantiate = 0, MoveHead = 1 };
    static constexpr int maxCoordCount = 250;

    engine::Ref<LdToolControl> tool;
    UnitType selectType = UnitType::TubeBody;
    UnitLayerMask selectLayerMask = UnitLayerMask::All;
    int tileSize = 2;
    engine::Ref<SplineBaseUnit> selectUnit;
    std::vector<GridRect> coordinateList;
    std::vector<GridRect> lastCoordinateList;
    EditType editType = EditType::Instantiate;
    bool inAlignMode = false;
    engine::Vector2Int enterPos;
    GridRect clickRect;
    engine::Ref<Unit> hoverUnit;

    bool reachMaxCount() const { return int(coordinateList.size()) >= maxCoordCount; }

    void UseConfig(UnitType type);
    void CursorSelect();
    void Enter(UnitType type);
    void EnterMoveHead(SplineHeadUnit* head);
    void Hold();
    // The chain kept (and recorded), or none when it was too short.
    Unit* Exit();
    // The drawing dropped, or the moved head's chain back on its tiles; nothing recorded.
    void Cancel();
    void ClearSelection();

private:
    void Apply();
    void PlaceTile(engine::Vector2Int start);
    void CheckPlacingTiles(engine::Vector2Int dir, engine::Vector2Int last);
    bool DeleteLastTile();
    engine::Vector2Int LastOppositeDirection() const;
    bool headReversed_ = false;
};
