/*
 * Controls a rotating gate bar: its toggles, its fit to the grid, its change between editing and
 * play, and the building of its parts. A toggle's value is passed on to the bar, the rack and the
 * trail preview, which have to agree on turn and sides. Size changes go through ValidateGridRect
 * and then UpdateVisual, which derives the bar's size and the radius shared by rack and preview.
 * EnterPlayState hangs the child units on the bar's node and hides the trail preview, and
 * ResetState undoes both.
 */
#include "game/gadgets/gates/RotGateUnit.h"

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
#include "engine/render/Disc.h"
#include "game/gadgets/GadgetLook.h"
#include "game/gadgets/gates/RotationGateDiscreteTrail.h"
#include "game/gadgets/gates/RotationRack.h"

#include <algorithm>
#include <cmath>

void RotGateUnit::SetToggleStateData(const std::string& key, int toggleIndex) {
    // The rack is reached through the bar, so without a bar there is no rack either; both are
    // tested before use.
    RotationGate* bar = gate.Get();
    RotationRack* shownRack = bar ? bar->rack.Get() : nullptr;
    if (key == TOGGLE_CLOCKWISE) {
        const bool clockwise = toggleIndex == 0;
        // The sign carries the sense of turning. Taking the absolute value first makes repeated
        // calls harmless: 0.25 and -0.25 both become -0.25 for counter-clockwise.
        if (bar)
            bar->amount = clockwise ? std::fabs(bar->amount) : -std::fabs(bar->amount);
        if (RotationGateTrailPreview* preview = trailPreview.Get())
            preview->SetClockWise(clockwise);
        if (shownRack)
            shownRack->SetVisualByClockwise(clockwise);
    } else if (key == TOGGLE_DIRECTION) {
        const auto* rotation = GetComponent<UnitVisualRotation>();
        if (!rotation)
            return;
        // The negative test guards the cast, which would turn -1 into a huge index. A bad index
        // leaves the rotation as it is.
        if (toggleIndex < 0 || static_cast<size_t>(toggleIndex) >= rotation->data.size()) {
            engine::Log::Warning(
                "The rotation gate {} stores the direction {}, which it does not have; it keeps its turn",
                uid(), toggleIndex);
            return;
        }
        transform()->SetLocalRotation(engine::Quaternion::Euler((*rotation)[toggleIndex]));
    } else if (key == TOGGLE_SIDES) {
        const bool twoSided = toggleIndex == 0;
        if (bar)
            bar->checkTwoSide = twoSided;
        if (RotationGateTrailPreview* preview = trailPreview.Get())
            preview->SetTwoSide(twoSided);
        if (shownRack)
            shownRack->SetIsTwoSides(twoSided);
    } else if (key == TOGGLE_RACK) {
        // Remembered even when there is no rack to show or hide.
        rackShown_ = toggleIndex == 1;
        if (shownRack)
            shownRack->gameObject()->SetActive(rackShown_);
    }
}

void RotGateUnit::OnToggleState(const std::string& key, int /*toggleIndex*/) {
    if (key == TOGGLE_SIDES) {
        // One-sided and two-sided bars differ in body, caps and collider. UpdateVisual reads the
        // stored toggle and not the index passed here, so the new value has to be stored before
        // this call.
        UpdateVisual();
        return;
    }
    if (key != TOGGLE_DIRECTION)
        return;
    // Turns one quarter step from the present state, whatever the index says.
    UnitUtil::DoRotateClockwise90Action(*this);
    ProcessChildren([](Unit& child) {
        // Comes before the measurements below, so that they describe the child after this step.
        child.RotateByParent();
        const engine::Vector3 centre = child.gridRect().GetWorldPos();
        const engine::Vector3 at = child.transform()->position();
        // The gap between the child's transform and its grid centre, rounded upward to whole
        // cells: 0.5 becomes 1 and -0.5 becomes 0.
        const engine::Vector2Int offset{static_cast<int>(std::ceil(at.x - centre.x)),
                                        static_cast<int>(std::ceil(at.y - centre.y))};
        UnitUtil::DoRotateClockwise90Action(child);
        // Uses the start as it stands after the child's own turn, then adds the gap measured
        // before it.
        GameUtil::Dispatch(&child, LDEvent::MoveUnit, &child, child.gridRect().start + offset);
    });
}

void RotGateUnit::UpdateVisual() {
    const GridRect& rect = gridRect();
    engine::Vector2 cells(static_cast<float>(rect.width()), static_cast<float>(rect.height()));
    // At odd directions the rectangle lies across the bar's own axes. A rectangle 5 wide and 1
    // high becomes cells of 1 by 5, which the turned transform lays back over it.
    if (GetToggleState(std::string(TOGGLE_DIRECTION)) % 2 != 0)
        cells = {cells.y, cells.x};
    if (ResizeableGateVisual* visual = gateVisual.Get())
        visual->SetVisualSize(cells, GetToggleState(std::string(TOGGLE_SIDES)) == 0);
    transform()->SetPosition(rect.GetWorldPos());
    // Half the longer side, which is the same at all four directions, so the unswapped rectangle
    // will do. A 1 by 5 gate gets a radius of 2.5.
    const float r = static_cast<float>(std::max(rect.width(), rect.height())) * 0.5f;
    if (RotationGateTrailPreview* preview = trailPreview.Get())
        preview->SetRadius(r);
    if (RotationGate* bar = gate.Get())
        if (RotationRack* shownRack = bar->rack.Get())
            shownRack->SetRadius(r);
}

// Keeps the longer side at an odd number of cells, so that the bar has a middle cell to turn
// about: 5 is 2 cells, the pivot and 2 more. An even side grows by one and the shorter side is
// left alone. A square counts as upright, so 4 by 4 becomes 4 by 5. The work is done on a copy,
// which takes effect through SetGridRect.
void RotGateUnit::ValidateGridRect() {
    GridRect rect = gridRect();
    // The longer side grows away from the start, so the unit keeps its place.
    const auto grow = [](int start, int& end) { end += end >= start ? 1 : -1; };
    if (rect.height() >= rect.width()) {
        if (rect.height() % 2 == 0)
            grow(rect.start.y, rect.end.y);
    } else if (rect.width() % 2 == 0) {
        grow(rect.start.x, rect.end.x);
    }
    SetGridRect(rect);
}

void RotGateUnit::OnSizeChange() {
    // Has to come first, because the visual is sized from the corrected rectangle.
    ValidateGridRect();
    UpdateVisual();
}

// The node that child units hang on in play; the unit's own transform stands in when there is
// none.
engine::Transform* RotGateUnit::parentNode() const {
    engine::Transform* node = rotateParent.Get();
    return node ? node : transform();
}

// Leaves rackShown_ unchanged, so the stored choice outlives the hiding.
void RotGateUnit::EnterPreviewState() {
    if (RotationGate* bar = gate.Get())
        if (RotationRack* shownRack = bar->rack.Get())
            shownRack->gameObject()->SetActive(false);
}

void RotGateUnit::EnterPlayState() {
    // Puts the children under the node on the bar's collider, so that they move with it.
    if (engine::Transform* node = rotateParent.Get())
        SetChildrenToParent(node);
    if (RotationGateTrailPreview* preview = trailPreview.Get())
        preview->gameObject()->SetActive(false);
    if (RotationGate* bar = gate.Get())
        if (RotationRack* shownRack = bar->rack.Get()) {
            shownRack->UpdateLightMat();
            shownRack->UpdateMovingMat(false);
        }
}

void RotGateUnit::ResetState() {
    // The bar is reset while the children still hang on its node; they go back to the unit's
    // transform after that.
    if (RotationGate* bar = gate.Get())
        bar->Reset();
    SetChildrenToParent(transform());
    if (RotationGateTrailPreview* preview = trailPreview.Get())
        preview->gameObject()->SetActive(true);
}

// Resets the bar alone; the children's parent and the trail preview are left as they are.
void RotGateUnit::OnStartContainer() {
    if (RotationGate* bar = gate.Get())
        bar->Reset();
}

void RotGateUnit::MarkDirty() {
    // The bar, rack and preview hold values of their own that the toggles change, so they are
    // marked in addition to the unit.
    Unit::MarkDirty();
    RotationGate* bar = gate.Get();
    if (!bar)
        return;
    GameUtil::MarkDirty(bar);
    if (RotationRack* shownRack = bar->rack.Get())
        GameUtil::MarkDirty(shownRack);
    if (RotationGateTrailPreview* preview = trailPreview.Get())
        GameUtil::MarkDirty(preview);
}

void RotGateUnit::RegisterTemplate() {
    engine::Template::Register(kTemplatePath, "RotGate", [](engine::GameObject& object) {
        auto* unit = object.AddComponent<RotGateUnit>();
        unit->type = UnitType::RotGate;
        // The long side is odd, as ValidateGridRect requires.
        unit->size = {1, 5};
        unit->reSizeable = true;
        unit->parentable = true;
        object.AddComponent<UnitVisualRotation>()->data = GadgetLook::kDirection4;

        engine::GameObject* body = engine::GameObject::Create("Gate", object.transform());
        auto* gate = body->AddComponent<RotationGate>();
        // The look turns the way the bar does: clockwise on screen for a positive amount.
        gate->axis = {0, 0, -1};
        // Positive, in line with the default Clockwise option, which also makes the amount
        // positive.
        gate->amount = 0.25f;
        auto* visual =
            ResizeableGateVisual::Build(*body->transform(), engine::phys2d::PhysicsLayers::Platforms);
        // The bar turns on its own, so the collider leaves the look it was built under.
        engine::phys2d::BoxCollider2D* collider = visual->mainCollider.Get();
        collider->transform()->SetParent(body->transform(), false);
        // Look and collider are handed over as separate transforms. The visual still refers to the
        // moved collider, so SetVisualSize goes on sizing it.
        gate->visualTF = visual->transform();
        gate->colliderTF = collider->transform();
        gate->boxCollider = collider;
        engine::GameObject* smear = engine::GameObject::Create("Smear", body->transform());
        gate->visualSmearTF = smear->transform();
        engine::GameObject* trail = engine::GameObject::Create("Discrete Trail", body->transform());
        // Left unturned: the trail's angles (the look's, less the turn) lay a rectangle along the bar.
        trail->transform()->SetLocalPosition({0, 0, 0.01f});
        gate->discreteTrail = trail->AddComponent<RotationGateDiscreteTrail>();
        engine::GameObject* trails = engine::GameObject::Create("Trail Root", body->transform());
        gate->trailRoot = trails->transform();
        // Fills both trail slots through pointers, and the inner loop does the same for the two
        // arcs of each trail, four arcs in all.
        for (engine::Ref<RotationGateTrail>* slot : {&gate->trailA, &gate->trailB}) {
            engine::GameObject* arcs = engine::GameObject::Create("Trail", trails->transform());
            auto* trailArcs = arcs->AddComponent<RotationGateTrail>();
            for (engine::Ref<engine::Disc>* disc : {&trailArcs->disc1, &trailArcs->disc2}) {
                engine::GameObject* arc = engine::GameObject::Create("Arc", arcs->transform());
                auto* shape = arc->AddComponent<engine::Disc>();
                shape->type = engine::DiscType::Arc;
                shape->color = {1, 1, 1, 0.4f};
                *disc = shape;
            }
            // Called after both arcs are linked; the trails start out disabled.
            trailArcs->Disable();
            *slot = trailArcs;
        }
        // Under the collider and not the look, so that child units follow the part that carries
        // the physics.
        engine::GameObject* rotateParent = engine::GameObject::Create("Rotate Parent", collider->transform());
        unit->rotateParent = rotateParent->transform();

        RotationRack* rack = RotationRack::Build(*object.transform());
        // Bar and rack refer to each other. The rack sits under the unit, outside the turning
        // body.
        rack->mainGate = gate;
        gate->rack = rack;
        // Matches the default of the Rack toggle, whose option 0 is Hide.
        rack->gameObject()->SetActive(false);
        unit->gate = gate;
        unit->gateVisual = visual;
        unit->trailPreview = RotationGateTrailPreview::Build(*object.transform());

        unit->menuData = std::make_shared<UnitMenuData>();
        // SetToggleStateData compares these options by position: 0 means Clockwise, Two and Hide.
        // A new order would change what stored values mean.
        unit->menuData->toggleButtonData = {{TOGGLE_DIRECTION, "Direction", {"Up", "Right", "Down", "Left"}},
                                            {TOGGLE_CLOCKWISE, "Turn", {"Clockwise", "Counter-clockwise"}},
                                            {TOGGLE_SIDES, "Sides", {"Two", "One"}},
                                            {TOGGLE_RACK, "Rack", {"Hide", "Show"}}};
        unit->defaultData = std::make_shared<UnitDefault>();
        unit->defaultData->dataEntries = {
            {TOGGLE_DIRECTION, 0}, {TOGGLE_CLOCKWISE, 0}, {TOGGLE_SIDES, 0}, {TOGGLE_RACK, 0}};
    });
}
