/*
 * Turns the unit's grid rectangle into blank tiles and fits a hollow outline to it. A visual
 * update lays the tiles first, sizes the outline next and then hands over to the base class; the
 * template builds the outline as a child of the unit.
 */
#include "game/gadgets/surfaces/BlankTileUnit.h"

#include "Vesk.LD.Runtime/model/TileThemeControl.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/render/Rectangle.h"

void BlankTileUnit::InitIntegerData(UnitData& /*record*/) {
    inTileMode = true;
}

void BlankTileUnit::UpdateVisual() {
    UpdateTiles();
    const engine::Vector2 size = gridRect().worldSize();
    if (engine::Rectangle* outline = boundRect.Get()) {
        // Half a unit short on each axis: a world size of 3 by 2 gives an outline of 2.5 by 1.5.
        outline->width = size.x - 0.5f;
        outline->height = size.y - 0.5f;
    }
    Unit::UpdateVisual();
}

void BlankTileUnit::UpdateTiles() {
    // Removal comes first, while the recorded bounds and rectangle still describe the previous
    // tiles.
    RemoveOldTiles();
    const BoundsInt box = gridRect().GetBoundsInt();
    tileBoundsInt = box;
    oldGridRect = gridRect();
    TileThemeControl::SetTiles(uid(), UnitType::BlankTile, box);
}

void BlankTileUnit::RegisterTemplate() {
    engine::Template::Register("Units/BlankTile", "BlankTile", [](engine::GameObject& object) {
        auto* unit = object.AddComponent<BlankTileUnit>();
        unit->type = UnitType::BlankTile;
        unit->reSizeable = true;
        engine::GameObject* outline = engine::GameObject::Create("Bound Rect", object.transform());
        auto* rect = outline->AddComponent<engine::Rectangle>();
        rect->hollow = true;
        rect->thickness = 0.05f;
        rect->color = engine::Color(1, 1, 1, 0.5f);
        unit->boundRect = rect;
    });
}
