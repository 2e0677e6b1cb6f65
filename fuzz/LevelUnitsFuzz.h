#pragma once
// The level-units harness shared by the fuzz target and its corpus replay: bytes through the level
// reader, each record applied to a live unit of its kind (every kind the catalogue has a template
// for), play entered, frames stepped, everything reset and removed again. Nothing it reads may crash
// a unit; a refused file builds nothing.

#include "Vesk.LD.Runtime/model/LevelData.h"
#include "Vesk.LD.Runtime/model/Unit.h"
#include "Vesk.LD.Runtime/model/UnitSettings.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

// How many records became live units; `step` runs that many frames.
inline int ApplyLevelUnits(std::string_view bytes, const std::function<void(int frames)>& step,
                           int frames = 30) {
    std::string error;
    const std::shared_ptr<LevelData> level = LevelData::ReadFile(bytes, "level.zlv", error);
    if (!level)
        return 0;
    std::vector<engine::Ref<engine::GameObject>> made;
    std::vector<engine::Ref<Unit>> units;
    for (const UnitData& record : level->unitDataList) {
        const std::shared_ptr<engine::Template> source = UnitSettings::GetPrefab(record.type);
        if (!source)
            continue;
        engine::GameObject* object = engine::Instantiate(*source);
        made.emplace_back(object);
        if (Unit* unit = object->GetComponent<Unit>()) {
            unit->SetUnitData(record);
            units.emplace_back(unit);
        }
    }
    for (const engine::Ref<Unit>& unit : units)
        if (Unit* live = unit.Get())
            live->EnterPlayState();
    step(frames);
    for (const engine::Ref<Unit>& unit : units)
        if (Unit* live = unit.Get())
            live->ResetRespawnState();
    for (const engine::Ref<engine::GameObject>& object : made)
        if (engine::GameObject* live = object.Get())
            engine::DestroyImmediate(live);
    return static_cast<int>(units.size());
}

} // namespace fuzz
