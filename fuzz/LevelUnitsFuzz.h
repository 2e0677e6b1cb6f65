#pragma once
// The level-units harness shared by the fuzz target and its corpus replay: bytes through the level
// reader, each record applied to a live unit of its kind (every kind the catalogue has a template
// for), the sources linked to the targets their records name (duplicates and all, unknown uids
// dropped), each unit's edit menu built and disposed, play entered, frames stepped, everything reset
// and removed again; then the level loaded into an editing session whose history deletes each unit
// and takes the deletion back. Nothing it reads may crash a unit, its menu or the history's
// appliers; a refused file builds nothing.

#include "Vesk.LD.Runtime/editor/history/LdEditCommandManager.h"
#include "Vesk.LD.Runtime/editor/menu/UnitEditMenu.h"
#include "Vesk.LD.Runtime/editor/menu/UnitEditMenuBuild.h"
#include "Vesk.LD.Runtime/model/ITriggerSourceUnit.h"
#include "Vesk.LD.Runtime/model/ITriggerTargetUnit.h"
#include "Vesk.LD.Runtime/model/LayerGridManager.h"
#include "Vesk.LD.Runtime/model/LdDataControl.h"
#include "Vesk.LD.Runtime/model/LdToolControl.h"
#include "Vesk.LD.Runtime/model/LevelData.h"
#include "Vesk.LD.Runtime/model/TriggerSource.h"
#include "Vesk.LD.Runtime/model/Unit.h"
#include "Vesk.LD.Runtime/model/UnitSettings.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/ui/Canvas.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

// Each source's list as its record names it, among the units made.
inline void LinkLevelUnits(const std::vector<engine::Ref<Unit>>& units) {
    std::map<int32_t, Unit*> byUid;
    for (const engine::Ref<Unit>& unit : units)
        if (Unit* live = unit.Get())
            byUid.emplace(live->uid(), live);
    for (const engine::Ref<Unit>& unit : units) {
        Unit* live = unit.Get();
        auto* source = dynamic_cast<ITriggerSourceUnit*>(live);
        TriggerSource* component = source ? source->TriggerSource() : nullptr;
        if (!component || !live->unitData.refUIDs)
            continue;
        std::vector<TriggerTarget*> list;
        for (int32_t uid : *live->unitData.refUIDs) {
            auto found = byUid.find(uid);
            auto* target = found == byUid.end() ? nullptr : dynamic_cast<ITriggerTargetUnit*>(found->second);
            if (TriggerTarget* held = target ? target->TriggerTarget() : nullptr)
                list.push_back(held);
        }
        component->SetTargets(list);
    }
}

// Every unit's edit menu, built and disposed on a canvas of its own (removed with the units).
inline void BuildUnitMenus(const std::vector<engine::Ref<Unit>>& units,
                           std::vector<engine::Ref<engine::GameObject>>& made) {
    engine::GameObject* canvas = engine::GameObject::Create("Menu Canvas");
    canvas->AddComponent<engine::ui::Canvas>();
    made.emplace_back(canvas);
    UnitEditMenu* menu = BuildUnitEditMenu(canvas, nullptr, nullptr);
    if (!menu)
        return;
    for (const engine::Ref<Unit>& unit : units)
        if (Unit* live = unit.Get()) {
            menu->ShowAtMousePos();
            menu->UpdateByUnit(live);
            menu->Refresh();
            menu->Exit(true);
        }
}

// The level loaded whole into a session of its own (grid, loader, history), each unit's deletion
// recorded and applied, a frame stepped, the deletion undone and a frame stepped: the appliers make
// units again from fuzzed records and give their links back. Everything goes with the session. How
// many units were deleted, and how many of them stood again after their undo.
struct DeleteAndUndoCount {
    int deleted = 0;
    int givenBack = 0;
};
inline DeleteAndUndoCount DeleteAndUndoEachUnit(const std::shared_ptr<LevelData>& level,
                                                const std::function<void(int frames)>& step) {
    DeleteAndUndoCount count;
    engine::GameObject* root = engine::GameObject::Create("Fuzz Session");
    const engine::Ref<engine::GameObject> session(root);
    auto* tool = root->AddComponent<LdToolControl>();
    auto* layers = engine::GameObject::Create("Layers", root->transform())->AddComponent<LayerGridManager>();
    tool->layerManager = layers;
    layers->tool = tool;
    auto* data = root->AddComponent<LdDataControl>();
    data->tool = tool;
    tool->dataControl = data;
    auto* history = root->AddComponent<LdEditCommandManager>();
    history->tool = tool;
    tool->commander = history;
    // The history starts empty in its first frame: recorded before, the steps would be dropped.
    step(1);
    if (!session)
        return count;
    data->LoadDataFromContainer(level, false);
    std::vector<int32_t> uids;
    // As the editor's delete: the players and the level's own data unit stay.
    layers->ProcessAllUnits([&](Unit& unit) {
        if (UnitTypeExtensions::IsDeletable(unit.type))
            uids.push_back(unit.uid());
    });
    for (int32_t uid : uids) {
        Unit* unit = nullptr;
        if (!session || !layers->TryGetUnit(uid, unit))
            continue;
        history->RecordDelete(*unit, false);
        history->ExcuteDeleteUnit(uid);
        ++count.deleted;
        step(1);
        if (!session)
            return count;
        history->Undo();
        step(1);
        if (!session)
            return count;
        count.givenBack += layers->TryGetUnit(uid, unit) ? 1 : 0;
    }
    if (engine::GameObject* live = session.Get())
        engine::DestroyImmediate(live);
    return count;
}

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
    LinkLevelUnits(units);
    BuildUnitMenus(units, made);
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
    DeleteAndUndoEachUnit(level, step);
    return static_cast<int>(units.size());
}

} // namespace fuzz
