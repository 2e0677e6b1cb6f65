/*
 * Decorates a built level through the tool's layer grid. Process hooks wires to the targets they
 * feed and then has the key orbs' hosts elected; Remove takes the wires off again. The wire, orb
 * and planting passes fetch the grid afresh and do nothing when the tool or its grid is gone.
 * Grass stands apart from that pair: tufts are created as children of this object, which is how
 * RemoveGrass finds them again.
 */
#include "game/flow/level/ZuriLdDecorator.h"

#include "DrumelRunTime/GameUtil.h"
#include "Vesk.LD.Runtime/model/ITriggerSourceUnit.h"
#include "Vesk.LD.Runtime/model/ITriggerTargetUnit.h"
#include "Vesk.LD.Runtime/model/LayerGridManager.h"
#include "Vesk.LD.Runtime/model/LdToolControl.h"
#include "Vesk.LD.Runtime/model/ShapeRect.h"
#include "Vesk.LD.Runtime/model/TriggerSource.h"
#include "Vesk.LD.Runtime/model/TriggerTarget.h"
#include "Vesk.LD.Runtime/model/Unit.h"
#include "Vesk.LD.Runtime/model/UnitSettings.h"
#include "Vesk.LD.Runtime/model/Wire.h"
#include "Vesk.LD.Runtime/model/WireUnit.h"
#include "Vesk.LD.Runtime/model/WorldGrid.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "game/gadgets/KeyOrbUnit.h"

#include <vector>

void ZuriLdDecorator::Process() {
    HookWires();
    CheckKeyOrb();
}

void ZuriLdDecorator::Remove() {
    RemoveWires();
}

void ZuriLdDecorator::HookWires() {
    LdToolControl* control = tool.Get();
    LayerGridManager* layers = control ? control->layerManager.Get() : nullptr;
    if (!layers)
        return;
    for (Unit* unit : layers->GetUnits(UnitType::WireBody)) {
        // A unit listed as a wire body is still skipped if the cast fails, or if it has no source
        // or no target list to follow.
        auto* wireUnit = dynamic_cast<WireUnit*>(unit);
        ::TriggerSource* own = wireUnit ? wireUnit->triggerSource.Get() : nullptr;
        if (!own || !own->targets)
            continue;
        for (const auto& targetRef : *own->targets) {
            TriggerTarget* target = targetRef.Get();
            if (!target)
                continue;
            // The wire is added before the source list is looked at, so a target without sources
            // still gets its wire and merely leaves the colour alone.
            target->AddWire(wireUnit->wire.Get());
            if (!target->sources)
                continue;
            // Last to first: the wire ends in the colour of the target's first source.
            const std::vector<engine::Ref<::TriggerSource>> sources = *target->sources;
            // The loop walks a copy of the list, so a change to the target's own sources during
            // the updates cannot invalidate the iterators.
            for (auto it = sources.rbegin(); it != sources.rend(); ++it) {
                ::TriggerSource* source = it->Get();
                ITriggerSourceUnit* sourceUnit = source ? source->GetUnit() : nullptr;
                Unit* owner = sourceUnit ? sourceUnit->unit() : nullptr;
                if (!owner)
                    continue;
                wireUnit->UpdateWireOnMatByTriggerSourceType(owner->type);
                wireUnit->MarkDirty();
            }
        }
    }
}

void ZuriLdDecorator::RemoveWires() {
    LdToolControl* control = tool.Get();
    const LayerGridManager* layers = control ? control->layerManager.Get() : nullptr;
    if (!layers)
        return;
    // Works from the targets, not from the wires, so a target is cleared even if the wire body
    // that was hooked to it has since left the grid.
    layers->ProcessAllUnits([](Unit& unit) {
        if (!UnitSettings::IsTriggerTarget(unit.type))
            return;
        if (auto* role = dynamic_cast<ITriggerTargetUnit*>(&unit))
            if (TriggerTarget* target = role->TriggerTarget())
                target->RemoveAllWire();
    });
}

void ZuriLdDecorator::CheckKeyOrb() {
    LdToolControl* control = tool.Get();
    LayerGridManager* layers = control ? control->layerManager.Get() : nullptr;
    if (!layers)
        return;
    // The orbs are gathered first because the election has to see all of them together. The raw
    // pointers live no longer than this call.
    std::vector<KeyOrbUnit*> orbs;
    layers->ProcessUnits<KeyOrbUnit>(UnitType::KeyOrb, [&](KeyOrbUnit& orb) { orbs.push_back(&orb); });
    KeyOrbUnit::ElectHosts(orbs);
}

bool ZuriLdDecorator::ShouldPlant() {
    // The comparison is strict: with a chance of 0.14 a draw of 0.139 plants and a draw of 0.14
    // does not.
    return engine::Random::value() < PLANT_CHANCE;
}

void ZuriLdDecorator::PlantGrass(bool justPreview) {
    LdToolControl* control = tool.Get();
    LayerGridManager* layers = control ? control->layerManager.Get() : nullptr;
    if (!layers)
        return;
    // A preview needs no templates, so an empty list stops real planting alone.
    if (!justPreview && grassPrefabs.empty()) {
        engine::Log::Warning("ZuriLdDecorator: there are no grass templates; no grass is planted");
        return;
    }
    const float half = WorldGrid::CellSize / 2.0f;
    for (Unit* wall : layers->GetUnits(UnitType::Wall)) {
        const GridRect rect = wall->gridRect();
        // Both ends of the row are included: a wall over x 3 to 5 with a top row of 7 gives the
        // cells (3,8), (4,8) and (5,8).
        const int y = rect.maxY() + 1;
        for (int x = rect.minX(); x <= rect.maxX(); ++x) {
            const engine::Vector2Int cell{x, y};
            if (layers->IsOccupy(cell, UnitLayerMask::All))
                continue;
            if (!ShouldPlant())
                continue;
            if (justPreview) {
                if (ShapeRectDesc* mark = ShapeRect::Draw(cell))
                    mark->SetTime(PREVIEW_TIME).SetFadeInOut(true);
                continue;
            }
            // Tufts are not entered in the grid here, so run RemoveGrass before planting again or
            // a cell may get two. An empty template slot yields no tuft even though the draw
            // succeeded.
            if (engine::Transform* tuft = RandomGrass())
                tuft->SetPosition(WorldGrid::GetWorldPosByGridPos(cell) - engine::Vector3(half, half, half));
        }
    }
}

void ZuriLdDecorator::RemoveGrass() {
    // Destroys the children whatever they are, so nothing that must last may be parented to this
    // object.
    GameUtil::DestroyAllChildren(transform());
}

engine::Transform* ZuriLdDecorator::RandomGrass() {
    if (grassPrefabs.empty())
        return nullptr;
    // The size serves as an exclusive upper bound: three templates give index 0, 1 or 2.
    const int index = engine::Random::Range(0, static_cast<int>(grassPrefabs.size()));
    const std::shared_ptr<engine::Template>& prefab = grassPrefabs[static_cast<size_t>(index)];
    if (!prefab)
        return nullptr;
    engine::GameObject* tuft = engine::Instantiate(*prefab, transform());
    const bool mirror = engine::Random::value() < 0.5f;
    // A negative x scale does the mirroring. The whole scale is overwritten, so one set in the
    // template does not survive.
    tuft->transform()->SetLocalScale({mirror ? -1.0f : 1.0f, 1.0f, 1.0f});
    return tuft->transform();
}
