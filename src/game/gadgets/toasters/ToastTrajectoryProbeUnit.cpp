/*
 * Ties a resizable level unit to two shaft probes and an outline. UpdateVisual sizes the outline
 * and passes the grid size to the probes that are active and enabled, which then trace again. The
 * facing toggle works through the active flag of the probes' objects, while hiding in play works
 * through the enabled flag of their components, so the two do not disturb each other. In the grid
 * the unit claims the cells of its border.
 */
#include "game/gadgets/toasters/ToastTrajectoryProbeUnit.h"

#include "Vesk.LD.Runtime/model/LayerGrid.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/render/Rectangle.h"
#include "game/characters/abilities/FlipJumpPreviewLineDrawer.h"
#include "game/gadgets/toasters/ToastTrajectoryProbe.h"

void ToastTrajectoryProbeUnit::SetToggleStateData(const std::string& key, int toggleIndex) {
    if (key != FACING_RIGHT)
        return;
    ToastTrajectoryProbe* left = probeL.Get();
    ToastTrajectoryProbe* right = probeR.Get();
    // Both probes must exist, so that a toggle is never applied to one of them alone.
    if (!left || !right)
        return;
    // The cases follow the order of the labels in RegisterTemplate: Both, Left, Right. Reordering
    // the labels changes what stored levels show.
    switch (toggleIndex) {
    case 0:
        left->gameObject()->SetActive(true);
        right->gameObject()->SetActive(true);
        break;
    case 1:
        left->gameObject()->SetActive(true);
        right->gameObject()->SetActive(false);
        break;
    case 2:
        left->gameObject()->SetActive(false);
        right->gameObject()->SetActive(true);
        break;
    default:
        engine::Log::Warning("The probe {} stores the facing {}, which it does not have; its facing stays",
                             uid(), toggleIndex);
        break;
    }
}

void ToastTrajectoryProbeUnit::UpdateVisual() {
    const engine::Vector2 size = gridRect().worldSize();
    if (engine::Rectangle* outline = rectangle.Get()) {
        // The outline is drawn half a unit smaller than the unit in each direction: a world width
        // of 4 gives 3.5.
        outline->width = size.x - 0.5f;
        outline->height = size.y - 0.5f;
    }
    Unit::UpdateVisual();
    for (ToastTrajectoryProbe* probe : {probeL.Get(), probeR.Get()}) {
        if (!probe || !probe->isActiveAndEnabled())
            continue;
        // The probe's rectangle is measured in grid cells, not in the world size used for the
        // outline. It must be set before OnResize, which derives both the start corner and the
        // limits of the climb from it.
        probe->rectSize = {static_cast<float>(gridRect().width()), static_cast<float>(gridRect().height())};
        probe->OnResize();
    }
}

void ToastTrajectoryProbeUnit::SetShown(bool shown) {
    // Disabling the component leaves the object's active flag alone. A probe switched off by the
    // facing toggle therefore stays off when ResetState shows the unit again.
    for (ToastTrajectoryProbe* probe : {probeL.Get(), probeR.Get()})
        if (probe)
            probe->SetEnabled(shown);
    if (engine::Rectangle* outline = rectangle.Get())
        outline->gameObject()->SetActive(shown);
    for (ToastTrajectoryProbe* probe : {probeL.Get(), probeR.Get()})
        if (probe)
            if (auto* drawer = probe->GetComponent<FlipJumpPreviewLineDrawer>())
                drawer->SetEnabled(shown);
}

void ToastTrajectoryProbeUnit::EnterPlayState() {
    SetShown(false);
}

void ToastTrajectoryProbeUnit::ResetState() {
    SetShown(true);
}

std::vector<GridRect> ToastTrajectoryProbeUnit::BorderCells() const {
    const GridRect& rect = gridRect();
    std::vector<GridRect> cells;
    // Both bounds are inclusive. A 4 by 8 rectangle gives 16 cells from its two columns and 4 from
    // its rows, 20 in total.
    for (int y = rect.minY(); y <= rect.maxY(); ++y) {
        cells.emplace_back(rect.minX(), y);
        // A rectangle one cell wide has a single column, which must not be listed twice.
        if (rect.maxX() != rect.minX())
            cells.emplace_back(rect.maxX(), y);
    }
    // The columns already hold the corners, so the rows leave out both end cells.
    for (int x = rect.minX() + 1; x < rect.maxX(); ++x) {
        cells.emplace_back(x, rect.minY());
        if (rect.maxY() != rect.minY())
            cells.emplace_back(x, rect.maxY());
    }
    return cells;
}

void ToastTrajectoryProbeUnit::AddToGrid(LayerGrid& grid) {
    const std::vector<GridRect> cells = BorderCells();
    grid.SetValue(*this, cells);
}

void ToastTrajectoryProbeUnit::RemoveFromGrid(LayerGrid& grid) {
    // The cells are worked out again from the current rectangle, so it must still be the one used
    // in AddToGrid; otherwise cells of the old border are not passed to Remove.
    const std::vector<GridRect> cells = BorderCells();
    grid.Remove(*this, cells);
}

void ToastTrajectoryProbeUnit::RegisterTemplate() {
    engine::Template::Register(
        "Units/ToastTrajectoryProbe", "ToastTrajectoryProbe", [](engine::GameObject& object) {
            auto* unit = object.AddComponent<ToastTrajectoryProbeUnit>();
            unit->type = UnitType::ToastTrajectoryProbe;
            unit->reSizeable = true;
            unit->size = {4, 8};
            engine::GameObject* outline = engine::GameObject::Create("Rectangle", object.transform());
            auto* rect = outline->AddComponent<engine::Rectangle>();
            rect->hollow = true;
            rect->thickness = 0.06f;
            rect->color = engine::Color(0.6f, 0.9f, 1, 0.8f);
            unit->rectangle = rect;
            const auto probe = [&](const char* name, bool right) {
                engine::GameObject* holder = engine::GameObject::Create(name, object.transform());
                // The drawer comes first because the probe's Awake fetches it from this object.
                holder->AddComponent<FlipJumpPreviewLineDrawer>();
                auto* made = holder->AddComponent<ToastTrajectoryProbe>();
                made->facingRight = right;
                return made;
            };
            // The left probe jumps left first, so it starts in the bottom right corner; the right
            // probe mirrors it.
            unit->probeL = probe("Probe L", false);
            unit->probeR = probe("Probe R", true);
            unit->menuData = std::make_shared<UnitMenuData>();
            unit->menuData->toggleButtonData = {{FACING_RIGHT, "Facing", {"Both", "Left", "Right"}}};
        });
}
