#pragma once
// A wall block: its blueprint block, or tiles of the current tile theme, and a collider over its size.

#include "Vesk.LD.Runtime/model/Unit.h"
#include "engine/math/Vector3.h"

class WallUnit : public Unit {
public:
    static constexpr const char* kTemplatePath = "Units/Wall";

    engine::Ref<engine::Transform> visualTF;
    engine::Ref<engine::Transform> colliderTF;
    bool drawGizmo = false;
    engine::Vector3 gizmoSize;

    void UpdateVisual() override;
    void UpdateBluePrintVisual();
    void SetColliderSize(engine::Vector2Int cells);
    void EnterContainerMode() override;
    void OnThemeChanged() override;
    void SetParent(Unit* parent) override;
    // A riding wall keeps no tiles, so a refresh of the cells it left writes none back.
    void RefreshTiles() override;

    // The template of a wall-like kind, for walls and the kinds that are walls.
    static void BuildWall(engine::GameObject& object, WallUnit& unit, UnitType type);
    static void RegisterTemplate();

private:
    // A tile-mode wall with a parent unit: its tiles leave the level's tile map and its block shows
    // in its tile's colour, moving with the parent.
    void DrawOwnTiles();
};
