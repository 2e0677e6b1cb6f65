#pragma once
// The base of every object the level editor can place: its kind, its stored record, the order a record
// is applied in, toggles and text properties, its place on the layered grid, the parent link, editor
// highlights, tile and material theme hooks and the state hooks that kinds override.

#include "Vesk.LD.Runtime/model/GridRect.h"
#include "Vesk.LD.Runtime/model/GridRectEdge.h"
#include "Vesk.LD.Runtime/model/UnitData.h"
#include "Vesk.LD.Runtime/model/UnitDefault.h"
#include "Vesk.LD.Runtime/model/UnitMenuData.h"
#include "Vesk.LD.Runtime/model/UnitType.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/VectorInt.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class LayerGrid;
class TriggerSource;
namespace engine {
struct Template;
class Transform;
} // namespace engine

class Unit : public engine::Behaviour {
public:
    static constexpr const char* TOGGLE_DIRECTION_4 = "direction 4";
    static constexpr const char* TOGGLE_DIRECTION_2 = "direction 2";
    static constexpr const char* TOGGLE_VISUAL = "visual";
    static constexpr int BLUEPRINT = 0;
    static constexpr int THEME = 1;

    UnitType type = UnitType::None;
    // Default size in cells of a new unit; also the least size `IsTooSmall` accepts.
    engine::Vector2Int size{1, 1};
    bool parentable = false;
    // Only childable units count as children of a parent unit.
    bool childable = false;
    bool reSizeable = false;
    bool unifyScale = false;
    bool checkMinSize = true;
    bool dontResetOnRespawn = false;
    // Left out of the level file.
    bool dontSave = false;
    bool haveThemeVisual = false;
    bool reloadWhenContaineInit = false;
    std::shared_ptr<UnitMenuData> menuData;
    std::shared_ptr<UnitDefault> defaultData;
    UnitData unitData;
    // Run-time link to the parent unit; the stored link is unitData.parentUid.
    engine::Ref<Unit> parentUnit;
    bool inTileMode = false;
    std::optional<BoundsInt> tileBoundsInt;
    std::optional<GridRect> oldGridRect;
    // The template the object was made from; a clone is made from it again.
    std::shared_ptr<engine::Template> sourceTemplate;

    int32_t uid() const { return unitData.uid; }
    const GridRect& gridRect() const { return unitData.gridRect; }
    // A copy of the record; it shares the containers with the unit's own.
    UnitData GetUnitData() const { return unitData; }
    bool haveParent() const { return unitData.parentUid != 0; }
    engine::Vector2Int centerOffset() const;

    virtual engine::Transform* parentNode() const;
    virtual engine::Transform* lineRefNode() const;
    virtual Unit* refUnit() { return this; }

    virtual Unit* CopyUnitData(const UnitData& newData);
    virtual Unit* CloneUnit();
    virtual void InitIntegerData(UnitData& record);
    virtual void InitVector3Data(UnitData& /*record*/) {}
    virtual void InitStringsData(UnitData& /*record*/) {}
    virtual void SetUnitData(const UnitData& record);
    virtual void ValidateRawData() {}
    virtual void LoadStringsData();
    virtual void LoadIntegerData();
    virtual void LoadVector3Data() {}
    virtual void SetToggleStateData(const std::string& /*key*/, int /*toggleIndex*/) {}
    virtual void UpdateStringData(const std::string& /*key*/, const std::string& /*value*/) {}
    virtual void SetToggleStateDataInternal(const std::string& key, int toggleIndex);
    virtual void OnToggleState(const std::string& /*key*/, int /*toggleIndex*/) {}
    virtual void OnToggleStateInternal(const std::string& key, int toggleIndex);
    virtual int GetToggleState(const std::string& key) const;
    virtual void ToggleState(const std::string& key, int toggleIndex);
    virtual void DeleteEvent();
    // Places the unit's object at the world centre of its rectangle, keeping its depth.
    virtual void UpdateVisual();
    virtual void ValidateGridRect() {}
    virtual std::string GetStringData(const std::string& key) const;
    virtual void SetStringData(const std::string& key, const std::string& value);
    virtual void MoveGridRectBy(engine::Vector2Int offset);
    virtual void OnPreSizeChange();
    virtual void OnSizeChange() {}
    virtual UnitData CreateUnitDataForSaving();
    virtual void DestroyObject();
    virtual void SetHoverHighLight(bool on);
    virtual void SetHighLight(bool on);
    virtual void EnterContainerMode() { EnterPlayState(); }
    virtual void MarkDirty();
    virtual void OnStartContainer() {}
    virtual void EnterPlayState() {}
    virtual void EnterPreviewState() {}
    virtual void ExitPreviewState() {}
    virtual void ResetState() {}
    virtual void ResetRespawnState();
    virtual void EnterRespawnState();
    virtual void RemoveFromGrid(LayerGrid& grid);
    virtual void AddToGrid(LayerGrid& grid);
    virtual void QuickToggle() { QuickToggleDirection(); }
    virtual void QuickToggleDirection() {}
    virtual void RotateByParent() {}
    virtual void QuickToggleDirection(const std::string& key);
    virtual void PostExitDummy() {}
    virtual Unit* GetDummyUnit() { return nullptr; }
    virtual Unit* GetSelectUnit() { return this; }
    virtual void SetDummyUnit(Unit* /*dummy*/) {}
    // None (nullopt) when the kind shows no text for the key.
    virtual std::optional<std::string> GetProperty(const std::string& /*key*/) { return std::nullopt; }
    virtual void SetProperty(const std::string& /*key*/, const std::string& /*value*/) {}
    virtual void SetParent(Unit* parent);
    virtual void OnThemeChanged();
    virtual void MaterialThemeUpdate();
    virtual void UpdateTiles();
    virtual void RefreshTiles();

    void Start() override;

    void InitUnitData();
    void InitUnitData(const GridRect& rect);
    int GetToggleState(int index) const;
    int GetNewToggleIndex(const std::string& key) const;
    int FindToggleCount(const std::string& key) const;

    void SetGridRect(const GridRect& rect) { unitData.gridRect = rect; }
    void SetAndUpdate_GridRect(const GridRect& rect);
    void MoveGridRectTo(engine::Vector2Int start);
    void MoveAndUpdate_GridRectTo(engine::Vector2Int start);
    void ResizeByEdge(GridRectEdge edge, engine::Vector2Int offset, bool mirror);
    bool IsTooSmall() const;
    static void SetVisualSize(engine::Transform* visual, engine::Vector2Int cells);
    std::shared_ptr<std::vector<engine::Vector3>> GetVec3sClone() const;
    void SetVec3s(std::shared_ptr<std::vector<engine::Vector3>> points);

    // The units on the own object and on the active objects below it; entries that are this unit or
    // not childable are none but kept, so indices match the lookup.
    std::vector<engine::Ref<Unit>> GetChildren() const;
    void ProcessChildren(const std::function<void(Unit&)>& callback) const;
    bool HaveChild() const;
    void SetChildrenToParent(engine::Transform* parent);

    void DeterminedInTileMode();
    void RemoveOldTiles();
    void SetPlayMode(bool state);
    void SaveRefs(TriggerSource* source);

    // A fresh uid: never 0 and never one that the scene's layer grid manager holds already.
    static int32_t NewUid();
    // The engine runs frames: destruction waits for the end of the frame.
    static bool EngineIsPlaying();

private:
    std::optional<std::vector<engine::Ref<engine::Component>>> themeChangers_;
};
