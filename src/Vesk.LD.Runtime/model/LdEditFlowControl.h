#pragma once
// The edit flow's base: nine hooks, empty here, that the level load, the play-test and the unit
// loading call at fixed points; the game overrides them to put its players, check points and
// cameras in place.

#include "Vesk.LD.Runtime/model/UnitData.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string>

class LayerGridManager;
class LdToolControl;

class LdEditFlowControl : public engine::Behaviour {
public:
    // The key of the level the editor plays; set when a play test starts.
    inline static std::string LevelKey;

    // The editor runtime of the scene; may be none.
    engine::Ref<LdToolControl> tool;

    virtual void OnEnterEditMode() {}
    // The last step of starting a play test, after the units entered play.
    virtual void OnPlayLevel() {}
    // The first step of starting a play test.
    virtual void OnPlayLevelPreProcess() {}
    // After a play test started and after a stored level was built into a scene.
    virtual void OnPlayLevelPostProcess(LayerGridManager& /*layers*/) {}
    virtual void PlayerEnterPlayMode() {}
    virtual void PlayerExitPlayMode() {}
    // Called when a loaded level has no records.
    virtual void OnCreateLevel() {}
    // After a level was loaded for editing.
    virtual void PostLoadLevelProcess() {}
    // Receives the records of the Player catalogue instead of a unit being made for them.
    virtual void UpdateByUnitData(UnitData /*record*/) {}
};
