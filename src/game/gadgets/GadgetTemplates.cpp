#include "game/gadgets/GadgetTemplates.h"

#include "Vesk.LD.Runtime/model/UnitSettings.h"
#include "game/gadgets/BinaryCrateButtonUnit.h"
#include "game/gadgets/BinaryCrateUnit.h"
#include "game/gadgets/CrateUnit.h"
#include "game/gadgets/PlayerButtonUnit.h"
#include "game/gadgets/WeightSenseBoxUnit.h"
#include "game/gadgets/exits/ExitPortalUnit.h"
#include "game/gadgets/exits/LevelEntranceTubeUnit.h"
#include "game/gadgets/exits/SpawnPortalManager.h"

void GadgetTemplates::RegisterAll() {
    PlayerButtonUnit::RegisterTemplates();
    CrateUnit::RegisterTemplate();
    BinaryCrateUnit::RegisterTemplate();
    BinaryCrateButtonUnit::RegisterTemplate();
    WeightSenseBoxUnit::RegisterTemplate();
    ExitPortalUnit::RegisterTemplate();
    LevelEntranceTubeUnit::RegisterTemplate();
    SpawnPortalManager::RegisterTemplate();
}

void GadgetTemplates::Install() {
    UnitSettings::AddTemplateRegistrar(&GadgetTemplates::RegisterAll);
}
