#pragma once
// The game's edit flow: places the level's cat and toast units from their records when a level
// loads, and puts both at their start cells in a new level.

#include "Vesk.LD.Runtime/model/LdEditFlowControl.h"
#include "engine/core/Object.h"
#include "engine/math/VectorInt.h"

class LayerGridManager;
class Unit;

class ZuriLdEditFlowControl : public LdEditFlowControl {
public:
    static constexpr engine::Vector2Int KITTY_START_CELL{46, 50};
    static constexpr engine::Vector2Int TOAST_START_CELL{54, 50};

    // The level's two player units and its grid index.
    engine::Ref<Unit> kittyUnit;
    engine::Ref<Unit> toastUnit;
    engine::Ref<LayerGridManager> layerGridManager;

    void UpdateByUnitData(UnitData record) override;
    void OnCreateLevel() override;
    // Every room takes its check points (cat, then toast-clone points, in one list) and its hints.
    void OnPlayLevelPostProcess(LayerGridManager& layers) override;

private:
    void Place(Unit& unit);
};
