#pragma once
// Turns a level between its stored records and live units on the layered grid: the editor's load a
// few units per frame with a running count, the container's load in one go, the linking pass both end
// in, and the saver. The one place where a level is built.

#include "Vesk.LD.Runtime/model/UnitData.h"
#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <memory>
#include <vector>

class LdToolControl;
class Unit;
struct LevelData;

class LdDataControl : public engine::Behaviour {
public:
    static constexpr float LOAD_UNIT_PER_FRAME = 4.0f;
    static constexpr const char* LOAD_UNITS = "Load {0}/{1} units...";
    static constexpr const char* LOAD_UNITS_END = "Load {0} units done!";

    engine::Ref<LdToolControl> tool;
    // Set by the editor's load; none after ClearData.
    std::shared_ptr<LevelData> loadedLevelData;
    // The records of the trigger sources made by the current load, in creation order.
    std::vector<UnitData> sourceUnitDataList;

    void Init() {}
    void ClearData() { loadedLevelData = nullptr; }
    // Five units in the first frame, four in each later one. Destroying the component ends the load;
    // one load is awaited before the next starts.
    engine::Task<void> LoadData(std::shared_ptr<LevelData> level);
    // Everything at once, leaving `loadedLevelData` alone; notes are not built into a scene.
    void LoadDataFromContainer(const std::shared_ptr<LevelData>& level, bool showProgressBar);
    // Player records go to the edit flow (when there is one) instead of becoming units.
    void LoadFromUnitData(const UnitData& record);
    // Targets, then parents, then the level-data unit and the level bounds.
    void ProcessOnPostLoading(const std::shared_ptr<LevelData>& level);
    // Layers in list order, units in layer order, without those marked not to be saved.
    void SaveInto(LevelData& level);
    void SaveUnit(Unit& unit, LevelData& level);
    // Called after every unit is appended, before the version is stamped.
    virtual void CheckPlayerSaving(LevelData& /*level*/) {}
};
