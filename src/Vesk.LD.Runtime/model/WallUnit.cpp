#include "Vesk.LD.Runtime/model/WallUnit.h"

#include "Vesk.LD.Runtime/model/TileThemeManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/PhysicsLayers.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TileMap.h"

namespace {
constexpr engine::Color kBlueprint{0.35f, 0.55f, 0.95f, 1};
}

void WallUnit::UpdateVisual() {
    if (inTileMode && parentUnit.Get()) {
        DrawOwnTiles();
        return;
    }
    if (inTileMode) {
        UpdateTiles();
        SetColliderSize(gridRect().size());
        Unit::UpdateVisual();
        if (engine::Transform* visual = visualTF.Get())
            visual->gameObject()->SetActive(false);
        return;
    }
    RemoveOldTiles();
    UpdateBluePrintVisual();
}

void WallUnit::UpdateBluePrintVisual() {
    if (engine::Transform* visual = visualTF.Get()) {
        SetVisualSize(visual, gridRect().size());
        if (auto* look = visual->GetComponent<engine::SpriteRenderer>())
            look->color = kBlueprint;
    }
    SetColliderSize(gridRect().size());
    Unit::UpdateVisual();
    if (engine::Transform* visual = visualTF.Get())
        visual->gameObject()->SetActive(true);
}

void WallUnit::SetColliderSize(engine::Vector2Int cells) {
    if (engine::Transform* collider = colliderTF.Get())
        SetVisualSize(collider, cells);
}

void WallUnit::EnterContainerMode() {
    if (inTileMode)
        return;
    if (engine::Transform* visual = visualTF.Get())
        visual->gameObject()->SetActive(false);
    const engine::Vector2 world = gridRect().worldSize();
    gizmoSize = {world.x, world.y, 1.0f};
    drawGizmo = true;
}

void WallUnit::DrawOwnTiles() {
    // The level's tile map does not move: a wall riding a gate, a platform or a follow path would
    // leave its tiles behind and move on undrawn, so it draws its own block in its tile's colour.
    RemoveOldTiles();
    SetColliderSize(gridRect().size());
    Unit::UpdateVisual();
    engine::Transform* visual = visualTF.Get();
    if (!visual)
        return;
    SetVisualSize(visual, gridRect().size());
    const std::shared_ptr<const engine::Tile> tile =
        TilesThemeSetting::GetTile(TileThemeManager::ThemeKey, type);
    if (auto* look = visual->GetComponent<engine::SpriteRenderer>())
        look->color = tile ? tile->color : kBlueprint;
    visual->gameObject()->SetActive(true);
}

void WallUnit::RefreshTiles() {
    if (!parentUnit.Get())
        Unit::RefreshTiles();
}

void WallUnit::SetParent(Unit* parent) {
    const bool wasRiding = parentUnit.Get() != nullptr;
    Unit::SetParent(parent);
    if (inTileMode && wasRiding != (parentUnit.Get() != nullptr))
        UpdateVisual();
}

void WallUnit::OnThemeChanged() {
    DeterminedInTileMode();
    UpdateVisual();
}

void WallUnit::BuildWall(engine::GameObject& object, WallUnit& unit, UnitType type) {
    unit.type = type;
    unit.reSizeable = true;
    // Walls placed on a moving gadget ride along with it.
    unit.childable = true;
    unit.haveThemeVisual = true;
    engine::GameObject* visual = engine::GameObject::Create("Blueprint", object.transform());
    visual->AddComponent<engine::SpriteRenderer>()->color = kBlueprint;
    unit.visualTF = visual->transform();
    engine::GameObject* collider = engine::GameObject::Create("Collider", object.transform());
    // Characters stand on and stop at walls through their platform masks.
    collider->SetLayer(engine::phys2d::PhysicsLayers::Platforms);
    collider->AddComponent<engine::phys2d::BoxCollider2D>();
    unit.colliderTF = collider->transform();
    // The menu belongs to the kind, not to each wall: a level holds thousands of walls, and each one's
    // copy was made with it and freed with it.
    static const std::shared_ptr<UnitMenuData> menu = [] {
        auto data = std::make_shared<UnitMenuData>();
        data->toggleButtonData = {{TOGGLE_VISUAL, "Visual", {"Blueprint", "Theme"}}};
        return data;
    }();
    unit.menuData = menu;
}

void WallUnit::RegisterTemplate() {
    engine::Template::Register(kTemplatePath, "Wall", [](engine::GameObject& object) {
        BuildWall(object, *object.AddComponent<WallUnit>(), UnitType::Wall);
    });
}
