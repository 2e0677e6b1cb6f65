/*
 * Registers the template of a resizable block gate and keeps the block's picture in step with the
 * unit's size. Motion, gate and visual all sit on a child object, so the block can move while the
 * unit stays in its place.
 */
#include "game/gadgets/gates/SealedGateUnit.h"

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/PhysicsLayers.h"

void SealedGateUnit::UpdateVisual() {
    if (ResizeablePlatformVisual* visual = gateVisual.Get())
        visual->SetVisualSize(gridRect().worldSize());
    Unit::UpdateVisual();
}

void SealedGateUnit::SetPreviewLook(bool preview) {
    if (ResizeablePlatformVisual* visual = gateVisual.Get())
        visual->SetPreview(preview);
}

void SealedGateUnit::RegisterTemplate() {
    engine::Template::Register(kTemplatePath, "SealedGate", [](engine::GameObject& object) {
        auto* unit = object.AddComponent<SealedGateUnit>();
        unit->type = UnitType::SealedGate;
        unit->size = {2, 2};
        unit->reSizeable = true;
        engine::GameObject* body = engine::GameObject::Create("Gate", object.transform());
        body->AddComponent<MovingMotion>();
        auto* gate = body->AddComponent<PositionGate>();
        gate->toggleOffset = {0, 2, 0};
        auto* visual = ResizeablePlatformVisual::Build(*body->transform(),
                                                       engine::phys2d::PhysicsLayers::MovingPlatforms);
        // The collider belongs to the visual, so the visual has to be built before the gate can be
        // given it.
        gate->mainCollider = visual->mainCollider.Get();
        unit->gate = gate;
        unit->gateVisual = visual;
        unit->menuData = std::make_shared<UnitMenuData>();
        unit->menuData->toggleButtonData = {
            {TOGGLE_PREVIEW, "Swap Ends", {"A", "B"}},
            {TOGGLE_EASE, "Ease", {"Bounce", "Cubic", "Sine", "Linear", "In-Out Cubic"}}};
        unit->defaultData = std::make_shared<UnitDefault>();
        // The numbers count from 0 in the option lists above, so a new gate starts with "A" and
        // the "Cubic" ease.
        unit->defaultData->dataEntries = {{TOGGLE_PREVIEW, 0}, {TOGGLE_EASE, 1}};
    });
}
