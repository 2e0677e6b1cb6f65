/*
 * Loading runs in two phases. Each record first becomes a unit that is filed on the layers, while
 * the records of trigger sources are put aside in a shared list; then ProcessOnPostLoading
 * resolves uids into targets and parents, which needs the units to be there already. Both loaders
 * clear that list first, so two loads must not overlap. Saving goes the other way, rebuilding the
 * level's records from the units on the grid.
 */
#include "Vesk.LD.Runtime/model/LdDataControl.h"

#include "Drumel.Common/GameLauncher.h"
#include "DrumelRunTime/GameUtil.h"
#include "Vesk.LD.Runtime/model/DrawTextObject.h"
#include "Vesk.LD.Runtime/model/ITriggerSourceUnit.h"
#include "Vesk.LD.Runtime/model/ITriggerUtil.h"
#include "Vesk.LD.Runtime/model/LayerGrid.h"
#include "Vesk.LD.Runtime/model/LayerGridManager.h"
#include "Vesk.LD.Runtime/model/LdEditFlowControl.h"
#include "Vesk.LD.Runtime/model/LdToolControl.h"
#include "Vesk.LD.Runtime/model/LevelData.h"
#include "Vesk.LD.Runtime/model/LevelDataUnit.h"
#include "Vesk.LD.Runtime/model/SplineBaseUnit.h"
#include "Vesk.LD.Runtime/model/TextNotification.h"
#include "Vesk.LD.Runtime/model/TileThemeManager.h"
#include "Vesk.LD.Runtime/model/Unit.h"
#include "Vesk.LD.Runtime/model/VeskEditorProgressBar.h"
#include "Vesk.LD.Runtime/model/WorldGrid.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <fmt/format.h>

#include <utility>

namespace {

void SetNotice(const engine::Ref<DrawTextObject>& notice, const std::string& text) {
    // The notice service may be missing, and a shown notice may have gone back to its pool.
    if (DrawTextObject* shown = notice.Get())
        shown->SetText(text);
}

} // namespace

void LdDataControl::LoadFromUnitData(const UnitData& record) {
    LdToolControl* control = tool.Get();
    if (!control) {
        engine::Log::Error("LdDataControl: there is no tool control; the record {} is skipped", record.uid);
        return;
    }
    // Tested by catalogue, not by exact type, and before Instantiate, so a player record leaves no
    // unit behind even when there is no edit flow to take it.
    if (UnitTypeExtensions::GetCatalog(record.type) == UnitType::Player) {
        if (LdEditFlowControl* flow = control->editFlowControl.Get())
            flow->UpdateByUnitData(record);
        return;
    }
    Unit* unit = control->Instantiate(record.type);
    if (!unit)
        return;
    // The record is applied before the unit is filed, because SetUnit is given nothing but the
    // unit and later lookups go by uid.
    unit->SetUnitData(record);
    if (LayerGridManager* layers = control->layerManager.Get())
        layers->SetUnit(unit);
    if (UnitTypeExtensions::IsTriggerSource(record.type)) {
        // A copy of the record is kept because its targets may come later in the level.
        // ProcessOnPostLoading reads it once the loop is over.
        sourceUnitDataList.push_back(record);
        return;
    }
    if (UnitTypeExtensions::IsSplineBody(record.type))
        if (auto* spline = dynamic_cast<SplineBaseUnit*>(unit))
            spline->UpdateSpline(spline->coordinateList);
}

// The level is taken by value so that the coroutine shares ownership of it; a reference could
// dangle across the waits between frames.
engine::Task<void> LdDataControl::LoadData(std::shared_ptr<LevelData> level) {
    sourceUnitDataList = {};
    const int count = static_cast<int>(level->unitDataList.size());
    if (count == 0) {
        // A scene without an edit flow has nobody to set a new level up.
        LdToolControl* control = tool.Get();
        // An empty level does not end the load here: the loop is passed over, but the linking pass
        // still runs and creates the level-data unit.
        if (LdEditFlowControl* flow = control ? control->editFlowControl.Get() : nullptr)
            flow->OnCreateLevel();
    }
    const engine::Ref<DrawTextObject> notice = TextNotification::Show(fmt::format(LOAD_UNITS, 0, count));
    for (int i = 0; i < count; ++i) {
        LoadFromUnitData(level->unitDataList[static_cast<std::size_t>(i)]);
        SetNotice(notice, fmt::format(LOAD_UNITS, i + 1, count));
        // With 10 records the load pauses after indices 4 and 8, so the frames take 5, 4 and 1
        // units. Player records count too, although they create no unit.
        if (i > 0 && i % static_cast<int>(LOAD_UNIT_PER_FRAME) == 0)
            co_await GameUtil::WaitForNextFrame(this);
    }
    SetNotice(notice, fmt::format(LOAD_UNITS_END, count));
    ProcessOnPostLoading(level);
    // Set last, so until linking is done loadedLevelData still holds its earlier value. The move
    // has to follow ProcessOnPostLoading, which uses the same pointer.
    loadedLevelData = std::move(level);
}

void LdDataControl::LoadDataFromContainer(const std::shared_ptr<LevelData>& level, bool showProgressBar) {
    sourceUnitDataList = {};
    if (showProgressBar) {
        // The total counts every record, and the bar advances before the container filter is
        // applied, so it reaches the end even when some records are not loaded.
        VeskEditorProgressBar::Total = static_cast<int32_t>(level->unitDataList.size());
        VeskEditorProgressBar::Title = VeskEditorProgressBar::LEVEL_CONTAINER;
    }
    for (const UnitData& record : level->unitDataList) {
        if (showProgressBar) {
            VeskEditorProgressBar::ShowLevelContainer(record);
            VeskEditorProgressBar::Proceed();
        }
        if (UnitTypeExtensions::ShouldLoadInContainer(record.type))
            LoadFromUnitData(record);
    }
    ProcessOnPostLoading(level);
}

void LdDataControl::ProcessOnPostLoading(const std::shared_ptr<LevelData>& level) {
    LdToolControl* control = tool.Get();
    LayerGridManager* layers = control ? control->layerManager.Get() : nullptr;
    // A null tool also ends here, since the layers are reached through it; below this point
    // control is known to be set. No level-data unit is made in that case.
    if (!layers) {
        engine::Log::Error("LdDataControl: there is no layer grid manager to link the level on");
        return;
    }
    for (const UnitData& record : sourceUnitDataList) {
        Unit* unit = nullptr;
        // A source whose uid is not on the layers is passed over and the others are still linked.
        if (!layers->TryGetUnit(record.uid, unit))
            continue;
        if (auto* source = dynamic_cast<ITriggerSourceUnit*>(unit))
            ITriggerUtil::UpdateTargetData(*source, record, *layers);
    }

    // Linked once every unit exists, so a parent stored after its child is found; collected first
    // because linking moves objects between parents while the grid is walked.
    std::vector<std::pair<engine::Ref<Unit>, engine::Ref<Unit>>> links;
    layers->ProcessAllUnits([&](Unit& unit) {
        const int32_t parentUid = unit.unitData.parentUid;
        Unit* parent = nullptr;
        // A parent uid of 0 means no parent. A uid that is not found leaves the unit without one
        // and stops nothing.
        if (parentUid != 0 && layers->TryGetUnit(parentUid, parent))
            links.emplace_back(&unit, parent);
    });
    // Both ends are fetched again through their references, so a pair whose unit has gone by its
    // turn is skipped.
    for (const auto& [child, parent] : links)
        if (Unit* live = child.Get(); live && parent.Get())
            live->SetParent(parent.Get());

    auto* levelUnit = dynamic_cast<LevelDataUnit*>(control->Instantiate(UnitType::LevelData));
    if (!levelUnit)
        return;
    // The unit shares the level object instead of copying it, so after an editor load it and
    // loadedLevelData refer to the same data.
    levelUnit->data = level;
    layers->SetUnit(levelUnit);
    if (GameLauncher::GameMode != GameMode::UeLoadLevel)
        if (WorldGrid* world = control->worldGrid.Get())
            world->UpdateLevelBounds(GridRect(50, 25));
}

void LdDataControl::SaveUnit(Unit& unit, LevelData& level) {
    // The record is created anew from the unit, not taken from the unitData it was loaded with.
    level.AddUnit(unit.CreateUnitDataForSaving());
}

void LdDataControl::SaveInto(LevelData& level) {
    // Clearing first keeps a repeated save from appending the units twice. It happens before the
    // layers are looked up, so without them no unit from the grid is written.
    level.Clear();
    LdToolControl* control = tool.Get();
    if (LayerGridManager* layers = control ? control->layerManager.Get() : nullptr) {
        for (const engine::Ref<LayerGrid>& grid : layers->layerList()) {
            if (!grid)
                continue;
            grid->ProcessAllUnits([&](Unit& unit) {
                if (!unit.dontSave)
                    SaveUnit(unit, level);
            });
        }
    }
    // This comes after the walk because Clear would wipe anything added earlier; the base version
    // adds nothing.
    CheckPlayerSaving(level);
    level.UpdateVersion();
    level.themeKey = TileThemeManager::ThemeKey;
}
