#include "game/flow/level/ZuriLdDecorator.h"

#include "Vesk.LD.Runtime/model/ITriggerSourceUnit.h"
#include "Vesk.LD.Runtime/model/ITriggerTargetUnit.h"
#include "Vesk.LD.Runtime/model/LayerGridManager.h"
#include "Vesk.LD.Runtime/model/LdToolControl.h"
#include "Vesk.LD.Runtime/model/TriggerSource.h"
#include "Vesk.LD.Runtime/model/TriggerTarget.h"
#include "Vesk.LD.Runtime/model/UnitSettings.h"
#include "Vesk.LD.Runtime/model/Wire.h"
#include "Vesk.LD.Runtime/model/WireUnit.h"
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
        auto* wireUnit = dynamic_cast<WireUnit*>(unit);
        ::TriggerSource* own = wireUnit ? wireUnit->triggerSource.Get() : nullptr;
        if (!own || !own->targets)
            continue;
        for (const auto& targetRef : *own->targets) {
            TriggerTarget* target = targetRef.Get();
            if (!target)
                continue;
            target->AddWire(wireUnit->wire.Get());
            if (!target->sources)
                continue;
            // Last to first: the wire ends in the colour of the target's first source.
            const std::vector<engine::Ref<::TriggerSource>> sources = *target->sources;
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
    std::vector<KeyOrbUnit*> orbs;
    layers->ProcessUnits<KeyOrbUnit>(UnitType::KeyOrb, [&](KeyOrbUnit& orb) { orbs.push_back(&orb); });
    KeyOrbUnit::ElectHosts(orbs);
}
