/*
 * Builds the gravity floor rack's level unit and keeps its strip of tiles matched to the grid
 * rectangle and the toggles. A size change or a toggle leads to UpdateVisual, which turns, mirrors
 * and sizes the tiles and then resets the rack component. That component holds the state materials
 * and the inversion flag, so the unit itself does no painting. RegisterTemplate wires the tiles,
 * rotation and rack together, and the other methods skip whichever of these references is empty.
 */
#include "game/gadgets/gates/GravityGroundRackUnit.h"

#include "Vesk.LD.Runtime/model/UnitVisualRotation.h"
#include "Vesk.LD.Runtime/model/WorldGrid.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "game/gadgets/GadgetLook.h"
#include "game/gadgets/SliceTileVisual.h"

namespace {
// Colour of the base material, which sits in the second slot of each tile.
constexpr engine::Color kRackColor{0.35f, 0.3f, 0.45f, 1};
constexpr engine::Color kRackOn{0.75f, 0.5f, 1.0f, 1};
constexpr engine::Color kRackOff{0.3f, 0.28f, 0.35f, 1};
} // namespace

// Stores the inversion flag without touching the look; the rack is reset later through
// OnToggleState, UpdateVisual or ResetState.
void GravityGroundRackUnit::SetToggleStateData(const std::string& key, int toggleIndex) {
    if (key == DEFAULT_STATE)
        if (GravityGroundRack* rack = gravityGroundRack.Get())
            rack->invertTrigger = toggleIndex == 1;
}

void GravityGroundRackUnit::OnToggleState(const std::string& key, int /*toggleIndex*/) {
    if (key == FLIP_SIDE || key == DEFAULT_STATE)
        UpdateVisual();
}

// The strip is laid out as if lying and then turned, so the tiles need only one layout. A
// rectangle of 1 by 4 cells counts as standing: its cells are swapped to 4 by 1 and the second
// rotation is used. A square counts as lying.
void GravityGroundRackUnit::UpdateVisual() {
    Unit::UpdateVisual();
    engine::Vector2Int cells = gridRect().size();
    const bool standing = cells.x < cells.y;
    if (standing)
        cells = {cells.y, cells.x};
    const engine::Vector2 w =
        WorldGrid::GetWorldVector(engine::Vector2(static_cast<float>(cells.x), static_cast<float>(cells.y)));
    if (UnitVisualRotation* rotation = visualRotation.Get()) {
        rotation->transform()->SetLocalRotation(engine::Quaternion::Euler((*rotation)[standing ? 1 : 0]));
        // The mirror is a negative local y scale on the same transform that is rotated, so it
        // flips the strip across its thickness whether it lies or stands.
        const float mirror = GetToggleState(std::string(FLIP_SIDE)) == 1 ? -1.0f : 1.0f;
        rotation->transform()->SetLocalScale({1, mirror, 1});
    }
    if (SliceTileVisual* tiles = sliceTileVisual.Get())
        tiles->SetVisualSize(w.x, w.y);
    // Comes after SetVisualSize, so the rack is reset with the tiles already set to the new size.
    if (GravityGroundRack* rack = gravityGroundRack.Get())
        rack->Reset();
}

void GravityGroundRackUnit::ResetState() {
    Unit::ResetState();
    if (GravityGroundRack* rack = gravityGroundRack.Get())
        rack->Reset();
}

void GravityGroundRackUnit::RegisterTemplate() {
    engine::Template::Register(kTemplatePath, "GravityGroundRack", [](engine::GameObject& object) {
        auto* unit = object.AddComponent<GravityGroundRackUnit>();
        unit->type = UnitType::GravityGroundRack;
        unit->size = {4, 1};
        unit->reSizeable = true;
        auto* rack = object.AddComponent<GravityGroundRack>();
        rack->activeMaterial = GadgetLook::PlainMaterial("Rack On", kRackOn);
        rack->inactiveMaterial = GadgetLook::PlainMaterial("Rack Off", kRackOff);
        // The state's material is the one drawn; the base material beside it is the tile's own.
        rack->matSlot = 0;
        unit->gravityGroundRack = rack;
        engine::GameObject* visual = engine::GameObject::Create("Visual", object.transform());
        auto* rotation = visual->AddComponent<UnitVisualRotation>();
        // The order matters: UpdateVisual reads entry 0 for a lying strip and entry 1 for a
        // standing one.
        rotation->data = {{0, 0, 0}, {0, 0, 90}};
        unit->visualRotation = rotation;
        auto* tiles = visual->AddComponent<SliceTileVisual>();
        engine::GameObject* spawn = engine::GameObject::Create("Tiles", visual->transform());
        tiles->spawnNode = spawn->transform();
        auto base = GadgetLook::PlainMaterial("Rack", kRackColor);
        auto off = rack->inactiveMaterial;
        tiles->oneTileTf = std::make_shared<engine::Template>(
            engine::Template{"Rack Tile", [base, off](engine::GameObject& tile) {
                                 auto* look = tile.AddComponent<engine::SpriteRenderer>();
                                 look->size = {0.9f, 0.5f};
                                 // The state material goes first because matSlot is 0; swapping
                                 // the two would make the rack replace the base material instead.
                                 look->SetSharedMaterials({off, base});
                             }});
        // The same node the tiles spawn under; with another root the rack would not find them.
        rack->switchMatRoot = spawn->transform();
        unit->sliceTileVisual = tiles;
        unit->menuData = std::make_shared<UnitMenuData>();
        unit->menuData->toggleButtonData = {{DEFAULT_STATE, "Default", {"Off", "On"}},
                                            {FLIP_SIDE, "Flip Side", {"Off", "On"}}};
        unit->defaultData = std::make_shared<UnitDefault>();
        unit->defaultData->dataEntries = {{DEFAULT_STATE, 0}, {FLIP_SIDE, 0}};
    });
}
