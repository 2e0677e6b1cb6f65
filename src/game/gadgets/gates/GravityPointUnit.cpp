/*
 * Runs the level unit of a gravity point, whose disc, range ring and pull distance all follow from
 * the unit's width and the chosen range. SetToggleStateData turns a list index into a range, and
 * UpdateRaidus passes it on to the ring and the gravity component. Resizing ends in UpdateRaidus
 * too, because both distances include the disc's own radius.
 */
#include "game/gadgets/gates/GravityPointUnit.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/PhysicsLayers.h"
#include "engine/render/Disc.h"

void GravityPointUnit::SetToggleStateData(const std::string& key, int toggleIndex) {
    if (key != RANGE_LIST)
        return;
    // An index outside the list, such as 5 with five ranges, is logged and the earlier range is
    // kept.
    if (toggleIndex < 0 || static_cast<size_t>(toggleIndex) >= rangeList.size()) {
        engine::Log::Warning(
            "The gravity point {} stores the range {}, which it does not have; its range stays", uid(),
            toggleIndex);
        return;
    }
    // Only the number changes here; the ring and the pull keep their old reach until UpdateRaidus
    // runs.
    range = rangeList[static_cast<size_t>(toggleIndex)];
}

void GravityPointUnit::OnToggleState(const std::string& key, int /*toggleIndex*/) {
    if (key == RANGE_LIST)
        UpdateRaidus();
}

void GravityPointUnit::UpdateVisual() {
    Unit::UpdateVisual();
    UpdateRaidus();
}

// Half the width is the disc's radius, and the range is added on top of it. A unit 2 wide with
// range 3 gives a disc scale of 1 and a reach of 4; widened to 4 it gives 2 and 5.
void GravityPointUnit::UpdateRaidus() {
    const float b = static_cast<float>(gridRect().width()) * 0.5f;
    if (engine::Transform* disc = platformVisual.Get())
        disc->SetLocalScale({b, b, b});
    if (engine::Disc* ring = rangeVisual.Get())
        ring->radius = range + b;
    if (engine::platformer::GravityPoint* point = gravityPoint.Get())
        point->DistanceOfEffect = range + b;
}

// Steps to the next range and wraps, so with five entries index 4 is followed by 0. An empty list
// returns early, since the remainder by zero is undefined.
void GravityPointUnit::QuickToggle() {
    const int count = static_cast<int>(rangeList.size());
    if (count == 0)
        return;
    ToggleState(RANGE_LIST, (GetToggleState(std::string(RANGE_LIST)) + 1) % count);
}

void GravityPointUnit::RegisterTemplate() {
    engine::Template::Register(kTemplatePath, "GravityPoint", [](engine::GameObject& object) {
        auto* unit = object.AddComponent<GravityPointUnit>();
        unit->type = UnitType::GravityPoint;
        unit->size = {2, 2};
        unit->reSizeable = true;
        unit->unifyScale = true;
        unit->gravityPoint = object.AddComponent<engine::platformer::GravityPoint>();
        engine::GameObject* body = engine::GameObject::Create("Platform", object.transform());
        body->SetLayer(engine::phys2d::PhysicsLayers::Platforms);
        auto* disc = body->AddComponent<engine::Disc>();
        // Disc and collider both have radius 1 on one object, so the single scale set in
        // UpdateRaidus sizes them alike.
        disc->radius = 1;
        disc->color = {0.45f, 0.4f, 0.6f, 1};
        auto* collider = body->AddComponent<engine::phys2d::CircleCollider2D>();
        collider->SetRadius(1);
        unit->circleCollider2D = collider;
        unit->platformVisual = body->transform();
        // A sibling of the platform, not its child; otherwise the disc's scale would multiply the
        // ring's radius as well.
        engine::GameObject* rangeLook = engine::GameObject::Create("Range", object.transform());
        auto* ring = rangeLook->AddComponent<engine::Disc>();
        ring->type = engine::DiscType::Ring;
        ring->thickness = 0.05f;
        ring->color = {0.6f, 0.5f, 0.9f, 0.5f};
        unit->rangeVisual = ring;
        unit->menuData = std::make_shared<UnitMenuData>();
        // One label for each entry of rangeList, in the same order; a label without an entry would
        // be refused by SetToggleStateData.
        unit->menuData->toggleButtonData = {{RANGE_LIST, "Range", {"1", "2", "3", "4", "5"}}};
        unit->defaultData = std::make_shared<UnitDefault>();
        // Index 2 picks the range 3, the same value the field starts with.
        unit->defaultData->dataEntries = {{RANGE_LIST, 2}};
    });
}
