#include "game/gadgets/GadgetTemplates.h"

#include "Vesk.LD.Runtime/model/UnitSettings.h"
#include "game/gadgets/PlayerButtonUnit.h"
#include "game/gadgets/exits/ExitPortalUnit.h"
#include "game/gadgets/exits/LevelEntranceTubeUnit.h"
#include "game/gadgets/exits/SpawnPortalManager.h"

void GadgetTemplates::RegisterAll() {
    PlayerButtonUnit::RegisterTemplates();
    ExitPortalUnit::RegisterTemplate();
    LevelEntranceTubeUnit::RegisterTemplate();
    SpawnPortalManager::RegisterTemplate();
}

void GadgetTemplates::Install() {
    UnitSettings::AddTemplateRegistrar(&GadgetTemplates::RegisterAll);
}
