#pragma once
// Puts down a unit of the palette's type at its natural size: a preview copy follows the cursor and a
// release over free cells makes the unit there. Odd sizes centre on the cursor cell; even ones reach
// one cell further left and down.

#include "Vesk.LD.Runtime/model/UnitLayer.h"
#include "Vesk.LD.Runtime/model/UnitType.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/VectorInt.h"

class LdToolControl;
class Unit;

class UnitPlaceTool : public engine::Behaviour {
public:
    engine::Ref<LdToolControl> tool;
    engine::Ref<Unit> preview;
    UnitType selectType = UnitType::None;
    UnitLayerMask selectCollision = UnitLayerMask::None;
    engine::Vector2Int unitOffsetToCursor;

    void UpdatePrefabByUnitType(UnitType type);
    void CheckPreview();
    // The preview to the cursor, the border invalid over occupied cells.
    void Hover();
    // Makes the unit when its cells are free; the made unit, or none.
    Unit* Exit();
    void QuickToggle();
    void SetPreviewVisible(bool visible);
    void ClearPreview();

    void OnDestroy() override { ClearPreview(); }

private:
    void MovePreviewToCursor();
};
