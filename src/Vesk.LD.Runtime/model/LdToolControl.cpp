#include "Vesk.LD.Runtime/model/LdToolControl.h"

#include "Drumel.Common/GameLauncher.h"
#include "Vesk.LD.Runtime/model/LayerGridManager.h"
#include "Vesk.LD.Runtime/model/Unit.h"
#include "Vesk.LD.Runtime/model/UnitSettings.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Template.h"

bool LdToolControl::OutlineEnable = true;

namespace {

const bool kReset = engine::StaticReset::Register([] { LdToolControl::OutlineEnable = true; });

} // namespace

Unit* LdToolControl::Instantiate(UnitType type) {
    if (GameLauncher::GameMode == GameMode::UeLoadLevel && !authoringLoad)
        return nullptr;
    const std::shared_ptr<engine::Template> prefab = UnitSettings::GetPrefab(type);
    if (!prefab) {
        engine::Log::Error("LdToolControl: the unit kind {} has no template",
                           UnitTypeExtensions::GetName(type));
        return nullptr;
    }
    engine::Transform* root = layerManager ? layerManager->GetLayerRoot(type) : nullptr;
    engine::GameObject* object = engine::Instantiate(*prefab, root);
    object->name = prefab->name;
    object->SetActive(true);
    Unit* unit = object->GetComponent<Unit>();
    if (!unit) {
        engine::Log::Error("LdToolControl: the template of {} has no unit",
                           UnitTypeExtensions::GetName(type));
        engine::DestroyImmediate(object);
        return nullptr;
    }
    unit->sourceTemplate = prefab;
    unit->SetPlayMode(false);
    return unit;
}

namespace {

// A copy first: a unit's hook may add or remove units.
std::vector<engine::Ref<Unit>> AllUnits(const LayerGridManager* layers) {
    std::vector<engine::Ref<Unit>> units;
    if (layers)
        layers->ProcessAllUnits([&units](Unit& unit) { units.emplace_back(&unit); });
    return units;
}

} // namespace

void LdToolControl::SetAllUnitsContainerMode() {
    for (const auto& ref : AllUnits(layerManager.Get()))
        if (Unit* unit = ref.Get())
            unit->EnterContainerMode();
}

void LdToolControl::MarkAllUnitsDirty() {
    for (const auto& ref : AllUnits(layerManager.Get()))
        if (Unit* unit = ref.Get())
            unit->MarkDirty();
}
