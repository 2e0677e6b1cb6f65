#pragma once
// The game's data control: the player units are saved as ordinary unit records, so the save hook
// leaves the level as it is.

#include "Vesk.LD.Runtime/model/LdDataControl.h"
#include "engine/core/Object.h"

class ZuriLdEditFlowControl;

class ZuriLdDataControl : public LdDataControl {
public:
    engine::Ref<ZuriLdEditFlowControl> editFlowControl;

    void CheckPlayerSaving(LevelData& /*level*/) override {}
};
