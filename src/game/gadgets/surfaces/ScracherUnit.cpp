/*
 * Lays out a strip of pieces over the unit's grid rectangle and keeps a collider of the same size.
 * UpdateVisual is the hub: it sizes the collider, then SetVisualSize asks SetTileCount for enough
 * pieces and places, turns and dresses each one. The piece list only grows while the unit lives,
 * and surplus pieces are switched off. A side toggle goes through the same full update, while a
 * clone starts with an empty list. RegisterTemplate supplies the meshes, the piece template and
 * the unit that this layout relies on.
 */
#include "game/gadgets/surfaces/ScracherUnit.h"

#include "DrumelRunTime/GameUtil.h"
#include "Vesk.LD.Runtime/model/UnitVisualRotation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/PhysicsLayers.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Tessellator.h"
#include "game/gadgets/surfaces/Scracher.h"

void ScracherUnit::UpdateVisual() {
    Unit::UpdateVisual();
    if (engine::phys2d::BoxCollider2D* collider = boxCollider2D.Get())
        collider->SetSize({static_cast<float>(gridRect().width()), static_cast<float>(gridRect().height())});
    SetVisualSize(gridRect());
}

// The longer side gives the piece count, and a rectangle as wide as it is high counts as a row. A
// 1 by 3 rectangle makes a column of three with left = 0 and bottom = -1, so the pieces stand at y
// = -1, 0 and 1 as head, body and tail.
void ScracherUnit::SetVisualSize(const GridRect& rectangle) {
    const int w = rectangle.width();
    const int h = rectangle.height();
    const bool column = h > w;
    const int n = column ? h : w;
    SetTileCount(n);
    // Entry 0 of the rotation data is for a row and entry 1 for a column; without a rotation
    // component the pieces stay unturned.
    const engine::Vector3 angles =
        visualRotation ? (*visualRotation.Get())[column ? 1 : 0] : engine::Vector3::zero();
    const engine::Vector3 scale = GetScale();
    // Cell centres relative to the rectangle's centre, where the unit stands.
    const float left = -static_cast<float>(w) / 2 + 0.5f;
    const float bottom = -static_cast<float>(h) / 2 + 0.5f;
    for (int i = 0; i < n; ++i) {
        Scracher* piece = scrachers[static_cast<size_t>(i)].Get();
        if (!piece)
            continue;
        engine::Transform* placed = piece->transform();
        const float step = static_cast<float>(i);
        placed->SetLocalPosition(column ? engine::Vector3(left, bottom + step, 0)
                                        : engine::Vector3(left + step, bottom, 0));
        placed->SetLocalEulerAngles(angles);
        // The scale has to be set before the head, body or tail is chosen. It resets x to 1 and
        // carries the side flip in z, and the choice then overwrites x alone; in the other order
        // the tail would lose its mirroring.
        placed->SetLocalScale(scale);
        // The head test comes first, so a strip of one cell shows a head and no tail.
        if (i == 0)
            piece->SetHead();
        else if (i == n - 1)
            piece->SetTail();
        else
            piece->SetBody();
    }
}

// The side is flipped through z because x is already taken by the tail's mirroring.
engine::Vector3 ScracherUnit::GetScale() const {
    return GetToggleState(FLIP_SIDE) == 1 ? engine::Vector3(1, 1, -1) : engine::Vector3(1, 1, 1);
}

void ScracherUnit::SetTileCount(int n) {
    engine::Transform* parent = root.Get();
    // Copies are added only for the shortfall: going from three cells to five instantiates two.
    // Without a template or a root nothing is added.
    while (static_cast<int>(scrachers.size()) < n && pieceTemplate && parent) {
        engine::GameObject* copy = engine::Instantiate(*pieceTemplate, parent);
        copy->SetActive(true);
        scrachers.emplace_back(copy->GetComponent<Scracher>());
    }
    // The whole list is walked, not just the first n, so that pieces hidden by an earlier shrink
    // come back and those past the new length go dark.
    for (size_t i = 0; i < scrachers.size(); ++i)
        if (Scracher* piece = scrachers[i].Get())
            piece->gameObject()->SetActive(static_cast<int>(i) < n);
}

// The index is not used here, because the redraw reads the side back through GetScale.
void ScracherUnit::SetToggleStateData(const std::string& key, int /*toggleIndex*/) {
    if (key == FLIP_SIDE)
        UpdateVisual();
}

Unit* ScracherUnit::CloneUnit() {
    Unit* copy = Unit::CloneUnit();
    auto* strip = dynamic_cast<ScracherUnit*>(copy);
    if (!strip)
        return copy;
    // The copy builds its own pieces on its first visual update.
    if (engine::Transform* pieces = strip->root.Get())
        GameUtil::DestroyAllChildren(pieces);
    // The list must be emptied together with the children. Entries left in it would count towards
    // the length in SetTileCount, and the copy would get too few pieces of its own.
    strip->scrachers.clear();
    return copy;
}

void ScracherUnit::RegisterTemplate() {
    // The mesh names are read from a default Scracher, so the registered names and the ones a
    // piece asks for cannot drift apart.
    engine::MeshRenderer::RegisterMesh(Scracher().headMesh, [](engine::Tessellator& shapes) {
        shapes.RoundedRect({0, 0}, 0.9f, 0.9f, 0.2f, 0, engine::Color(0.7f, 0.45f, 0.3f, 1),
                           engine::Color(0.7f, 0.45f, 0.3f, 1));
        // The triangle has its base on the left edge, which makes the head lopsided; that is what
        // lets an x scale of -1 turn it into the far end.
        shapes.Triangle({-0.45f, -0.45f}, {-0.45f, 0.45f}, {-0.1f, 0});
    });
    engine::MeshRenderer::RegisterMesh(Scracher().bodyMesh, [](engine::Tessellator& shapes) {
        // Three slanted stripes centred on x = -0.3, 0 and 0.3, each leaning 0.2 to the right from
        // bottom to top.
        for (int stripe = 0; stripe < 3; ++stripe) {
            const float x = -0.3f + 0.3f * static_cast<float>(stripe);
            shapes.Line({x - 0.1f, -0.45f}, {x + 0.1f, 0.45f}, 0.08f);
        }
    });
    engine::Template::Register(kPiecePath, "Scracher Piece", [](engine::GameObject& object) {
        auto* piece = object.AddComponent<Scracher>();
        piece->meshFilter = object.AddComponent<engine::MeshRenderer>();
    });
    engine::Template::Register("Units/Scracher", "Scracher", [](engine::GameObject& object) {
        auto* unit = object.AddComponent<ScracherUnit>();
        unit->type = UnitType::Scracher;
        unit->reSizeable = true;
        unit->size = {1, 3};
        unit->pieceTemplate = engine::Template::Load(kPiecePath);
        // The pieces get a parent of their own, apart from the collider, so that CloneUnit can
        // destroy all its children without touching anything else.
        engine::GameObject* pieces = engine::GameObject::Create("Root", object.transform());
        unit->root = pieces->transform();
        auto* rotation = object.AddComponent<UnitVisualRotation>();
        rotation->data = {{0, 0, 0}, {0, 0, 90}};
        unit->visualRotation = rotation;
        engine::GameObject* body = engine::GameObject::Create("Collider", object.transform());
        body->tag = TAG;
        body->SetLayer(engine::phys2d::PhysicsLayers::Platforms);
        unit->boxCollider2D = body->AddComponent<engine::phys2d::BoxCollider2D>();
        unit->menuData = std::make_shared<UnitMenuData>();
        unit->menuData->toggleButtonData = {{FLIP_SIDE, "Side", {"Front", "Back"}}};
    });
}
