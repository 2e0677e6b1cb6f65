#include "game/gadgets/GadgetTemplates.h"

#include "Vesk.LD.Runtime/model/UnitSettings.h"
#include "game/gadgets/BinaryCrateButtonUnit.h"
#include "game/gadgets/BinaryCrateUnit.h"
#include "game/gadgets/CrateUnit.h"
#include "game/gadgets/DialogUnit.h"
#include "game/gadgets/GeneralTriggerAreaUnit.h"
#include "game/gadgets/KeyOrbUnit.h"
#include "game/gadgets/KittyHoldSwitchUnit.h"
#include "game/gadgets/PlayerButtonUnit.h"
#include "game/gadgets/SceneEventTriggerUnit.h"
#include "game/gadgets/WeightSenseBoxUnit.h"
#include "game/gadgets/exits/ExitPortalUnit.h"
#include "game/gadgets/exits/LevelEntranceTubeUnit.h"
#include "game/gadgets/exits/SpawnPortalManager.h"
#include "game/gadgets/players/PlayerUnit.h"

void GadgetTemplates::RegisterAll() {
    PlayerButtonUnit::RegisterTemplates();
    CrateUnit::RegisterTemplate();
    BinaryCrateUnit::RegisterTemplate();
    BinaryCrateButtonUnit::RegisterTemplate();
    WeightSenseBoxUnit::RegisterTemplate();
    KeyOrbUnit::RegisterTemplate();
    KittyHoldSwitchUnit::RegisterTemplate();
    GeneralTriggerAreaUnit::RegisterTemplate();
    SceneEventTriggerUnit::RegisterTemplate();
    DialogUnit::RegisterTemplate();
    ExitPortalUnit::RegisterTemplate();
    LevelEntranceTubeUnit::RegisterTemplate();
    SpawnPortalManager::RegisterTemplate();
    PlayerZuriUnit::RegisterTemplate();
    PlayerToastUnit::RegisterTemplate();
}

void GadgetTemplates::Install() {
    UnitSettings::AddTemplateRegistrar(&GadgetTemplates::RegisterAll);
}
