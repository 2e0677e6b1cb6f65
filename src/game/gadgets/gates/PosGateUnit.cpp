/*
 * Turns a gate's stored toggle values into its rotation, collider choice, rail and size, and
 * builds the object tree it is made of. SetToggleStateData applies an option by its index, while
 * OnToggleState handles the direction by turning the unit and its children a quarter further.
 * UpdateVisual fits the bar to the grid rectangle and reads the stored direction to do so.
 * RegisterTemplate links the parts the other methods reach through their references, and its
 * option lists fix what the indices mean.
 */
#include "game/gadgets/gates/PosGateUnit.h"

#include "DrumelRunTime/GameUtil.h"
#include "Vesk.LD.Runtime/model/LDEvent.h"
#include "Vesk.LD.Runtime/model/UnitUtil.h"
#include "Vesk.LD.Runtime/model/UnitVisualRotation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/PhysicsLayers.h"
#include "game/gadgets/GadgetLook.h"

#include <cmath>

void PosGateUnit::SetToggleStateData(const std::string& key, int toggleIndex) {
    if (ApplyEaseToggle(key, toggleIndex))
        return;
    if (key == TOGGLE_DIRECTION) {
        const auto* rotation = GetComponent<UnitVisualRotation>();
        if (!rotation)
            return;
        // The negative test must come first: cast to size_t, -1 would become a huge index.
        if (toggleIndex < 0 || static_cast<size_t>(toggleIndex) >= rotation->data.size()) {
            engine::Log::Warning(
                "The gate {} stores the direction {}, which it does not have; it keeps its turn", uid(),
                toggleIndex);
            return;
        }
        // Sets an absolute angle, so applying the same index twice leaves the gate where it was.
        transform()->SetLocalRotation(engine::Quaternion::Euler((*rotation)[toggleIndex]));
    } else if (key == TOGGLE_COLLIDER_MOTION) {
        if (PositionGate* shown = gate.Get())
            shown->SetColliderFollow(toggleIndex == 0);
    } else if (key == TOGGLE_RACK) {
        ShowRack(toggleIndex == 1);
    }
}

void PosGateUnit::OnToggleState(const std::string& key, int toggleIndex) {
    if (key != TOGGLE_DIRECTION) {
        GateOffsetUnit::OnToggleState(key, toggleIndex);
        return;
    }
    // The index is not used here: the turn is one quarter step from the present state.
    UnitUtil::DoRotateClockwise90Action(*this);
    ProcessChildren([](Unit& child) {
        // How far the child's transform lies from its grid centre, read before the child itself
        // turns. Rounding is upward, so 1.5 becomes 2 and -1.5 becomes -1.
        const engine::Vector3 centre = child.gridRect().GetWorldPos();
        const engine::Vector3 at = child.transform()->position();
        const engine::Vector2Int offset{static_cast<int>(std::ceil(at.x - centre.x)),
                                        static_cast<int>(std::ceil(at.y - centre.y))};
        UnitUtil::DoRotateClockwise90Action(child);
        // The start is read after the child's turn, so a rectangle changed by that turn is the one
        // being moved.
        GameUtil::Dispatch(&child, LDEvent::MoveUnit, &child, child.gridRect().start + offset);
    });
}

void PosGateUnit::UpdateVisual() {
    engine::Vector2 cells(static_cast<float>(gridRect().width()), static_cast<float>(gridRect().height()));
    // The visual lies under the turned transform and needs its size before the turn. A rectangle 4
    // wide and 1 high at direction 1 gives cells of 1 by 4.
    if (GetToggleState(std::string(TOGGLE_DIRECTION)) % 2 != 0)
        cells = {cells.y, cells.x};
    if (ResizeableGateVisual* visual = gateVisual.Get())
        visual->SetVisualSize(cells, true);
    Unit::UpdateVisual();
    UpdateRack();
}

void PosGateUnit::SetPreviewLook(bool preview) {
    if (ResizeableGateVisual* visual = gateVisual.Get())
        visual->SetPreview(preview);
}

void PosGateUnit::RegisterTemplate() {
    engine::Template::Register(kTemplatePath, "PosGate", [](engine::GameObject& object) {
        auto* unit = object.AddComponent<PosGateUnit>();
        unit->type = UnitType::PosGate;
        unit->size = {1, 4};
        unit->reSizeable = true;
        unit->parentable = true;
        object.AddComponent<UnitVisualRotation>()->data = GadgetLook::kDirection4;

        engine::GameObject* body = engine::GameObject::Create("Gate", object.transform());
        body->AddComponent<MovingMotion>();
        auto* gate = body->AddComponent<PositionGate>();
        // Equals the default height of 4, so a new gate moves by exactly its own length.
        gate->toggleOffset = {0, 4, 0};
        auto* visual =
            ResizeableGateVisual::Build(*body->transform(), engine::phys2d::PhysicsLayers::MovingPlatforms);
        gate->mainCollider = visual->mainCollider.Get();

        // Placed under the unit and not under the moving body, so the body's motion does not carry
        // it along.
        engine::GameObject* instant = engine::GameObject::Create("Instant Collider", object.transform());
        instant->SetLayer(engine::phys2d::PhysicsLayers::Platforms);
        auto* instantCollider = instant->AddComponent<engine::phys2d::BoxCollider2D>();
        instantCollider->SetEnabled(false);
        // Both hold the same collider: the visual copies the main collider's size into it, and the
        // gate gets it as its second collider.
        visual->instantCollider = instantCollider;
        gate->instantCollider = instantCollider;

        unit->gate = gate;
        unit->gateVisual = visual;
        unit->rack = PositionRack::Build(*object.transform());

        unit->menuData = std::make_shared<UnitMenuData>();
        // The order of the options is the index that SetToggleStateData compares, such as 0 for
        // Follow and 1 for Show. Reordering them changes the meaning of stored values.
        unit->menuData->toggleButtonData = {
            {TOGGLE_DIRECTION, "Direction", {"Up", "Right", "Down", "Left"}},
            {TOGGLE_PREVIEW, "Swap Ends", {"A", "B"}},
            {TOGGLE_EASE, "Ease", {"Bounce", "Cubic", "Sine", "Linear", "In-Out Cubic"}},
            {TOGGLE_COLLIDER_MOTION, "Collider", {"Follow", "Instant"}},
            {TOGGLE_RACK, "Rail", {"Hide", "Show"}}};
        unit->defaultData = std::make_shared<UnitDefault>();
        unit->defaultData->dataEntries = {{TOGGLE_DIRECTION, 0},
                                          {TOGGLE_PREVIEW, 0},
                                          {TOGGLE_EASE, 1},
                                          {TOGGLE_COLLIDER_MOTION, 0},
                                          {TOGGLE_RACK, 0}};
    });
}
