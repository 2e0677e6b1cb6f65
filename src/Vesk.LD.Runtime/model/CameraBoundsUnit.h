#pragma once
// The editor unit of a room: draws its outline, safe rectangles and camera origin, takes only its
// outline cells on the grid, lets the origin be dragged, and gathers checkpoints and hints for play.

#include "Vesk.LD.Runtime/model/CameraBounds.h"
#include "Vesk.LD.Runtime/model/CameraBoundsSettings.h"
#include "Vesk.LD.Runtime/model/ITriggerSourceUnit.h"
#include "Vesk.LD.Runtime/model/Unit.h"
#include "engine/math/Color.h"

#include <array>
#include <memory>
#include <vector>

namespace engine {
class GameObject;
class Rectangle;
} // namespace engine

class CameraBoundsUnit : public Unit, public ITriggerSourceUnit {
public:
    static constexpr const char* TOGGLE_PRESET = "preset";
    static constexpr const char* TOGGLE_CAMERA_SETTING = "camera setting";
    static constexpr const char* TOGGLE_SAFE_BOUND_VISIBLE = "safe bound visible";
    static constexpr const char* TOGGLE_ALLOW_PLAYER_RESET = "allow player reset";
    static constexpr const char* kTemplatePath = "Units/Camera Bounds";

    engine::Ref<CameraBounds> cameraBounds;
    engine::Ref<engine::Rectangle> camBound;
    std::array<engine::Ref<engine::Rectangle>, 5> safeBounds;
    engine::Ref<engine::Transform> centerTF;
    engine::Ref<engine::GameObject> previewGO;
    std::shared_ptr<CameraBoundsSettings> boundsSettings;
    engine::Color unselectColor{1, 1, 1, 1};
    engine::Color highlightColor{2, 1.6f, 0.4f, 1};
    bool editorVisibleState = false;
    bool drawGizmo = false;
    std::array<engine::Vector3, 4> safeBoundsGizmo{};

    ::TriggerSource* TriggerSource() override { return cameraBounds.Get(); }
    int MaxTargetCount() const override { return -1; }
    Unit* unit() override { return this; }
    engine::phys2d::BoxCollider2D* boxCollider2D() const;

    void UpdateVisual() override;
    void SetVisualSize(engine::Vector2Int cells);
    void SetBoundsVisualEnabled(bool shown);
    void UpdateSafeBoundVisible();
    void UpdateSafeBoundSize();
    void SetToggleStateData(const std::string& key, int toggleIndex) override;
    void ToggleState(const std::string& key, int toggleIndex) override;
    void SaveCamOriginOffsetToUnitData();
    void InitVector3Data(UnitData& record) override;
    void LoadVector3Data() override;
    void AddToGrid(LayerGrid& grid) override;
    void RemoveFromGrid(LayerGrid& grid) override;
    void ResetState() override;
    void EnterPlayState() override;
    void ResetRespawnState() override;
    void EnterContainerMode() override;
    void SetBoundsHighlight(bool on);
    void SetSafeRectEditorVisible(bool shown);
    Unit* CloneUnit() override;
    Unit* GetDummyUnit() override;
    void SetDummyUnit(Unit* dummy) override;
    void PostExitDummy() override;
    GridRect GetPreviewGridRect(engine::Vector2Int offset) const;
    void EnterPreviewState() override;
    void ExitPreviewState() override;
    void MarkDirty() override;

    // One-cell rectangles along the outline: left column, right column, top row, bottom row; the
    // corners come twice.
    std::vector<GridRect> GenerateBoundsGridRects() const;
    // The pools are taken from: a unit that joins this room leaves its pool.
    void SearchAndAssignCheckPoint(std::vector<Unit*>& pool);
    void SearchAndAssignHint(std::vector<Unit*>& pool);

    static void RegisterTemplate();

    // The entry of the "camera setting" state; entry 0 for a state past the entries; none without
    // settings.
    const CameraBoundsSettingEntry* CurrentEntry();

private:
    void MoveOriginMarker();
};
