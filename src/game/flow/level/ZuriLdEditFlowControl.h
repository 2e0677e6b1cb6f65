#pragma once
// The game's edit flow: keeps the level's cat and toast units in step with the editor's life cycle
// (their records when a level loads, their start cells in a new level, edit and play modes), picks
// where a play test starts from the highlighted room's check points, and links rooms to their check
// points and hints.

#include "Vesk.LD.Runtime/model/LdEditFlowControl.h"
#include "engine/async/Task.h"
#include "engine/core/Object.h"
#include "engine/math/VectorInt.h"

class CameraBoundsManager;
class LayerGridManager;
class LdCameraBoundsControl;
class PlayerToast;
class PlayerToastUnit;
class PlayerZuri;
class PlayerZuriUnit;
class Unit;
class ZuriPlayerManager;

class ZuriLdEditFlowControl : public LdEditFlowControl {
public:
    static constexpr engine::Vector2Int KITTY_START_CELL{46, 50};
    static constexpr engine::Vector2Int TOAST_START_CELL{54, 50};

    // The level's two player units and its grid index.
    engine::Ref<Unit> kittyUnit;
    engine::Ref<Unit> toastUnit;
    engine::Ref<LayerGridManager> layerGridManager;
    // The editor scene's pieces; each may be none (a level scene of the main game has no bounds
    // control).
    engine::Ref<ZuriPlayerManager> playerManager;
    engine::Ref<CameraBoundsManager> boundsManager;
    engine::Ref<LdCameraBoundsControl> boundsControl;

    PlayerZuriUnit* mainPlayerUnit() const;
    PlayerToastUnit* toastPlayerUnit() const;
    PlayerZuri* playerZuri() const;
    PlayerToast* playerToast() const;

    // The editor scene starts one frame after this, in LdBrowse only.
    void Start() override;

    void OnEnterEditMode() override;
    void OnPlayLevel() override;
    void OnPlayLevelPreProcess() override;
    void PlayerEnterPlayMode() override;
    void PlayerExitPlayMode() override;
    void PostLoadLevelProcess() override;
    void UpdateByUnitData(UnitData record) override;
    void OnCreateLevel() override;
    // Every room takes its check points (cat, then toast-clone points, in one list) and its hints.
    void OnPlayLevelPostProcess(LayerGridManager& layers) override;
    // The toast unit's cross mark follows its state; no editor code calls it.
    void UpdateToastPlayerState();

private:
    engine::Task<void> StartUp();
    void Place(Unit& unit);
    LayerGridManager* Layers() const;
};
