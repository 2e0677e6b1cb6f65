#include "game/gadgets/GadgetTemplates.h"

#include "Vesk.LD.Runtime/model/UnitSettings.h"
#include "game/gadgets/PlayerButtonUnit.h"
#include "game/gadgets/exits/ExitPortalUnit.h"
#include "game/gadgets/exits/LevelEntranceTubeUnit.h"

void GadgetTemplates::RegisterAll() {
    PlayerButtonUnit::RegisterTemplates();
    ExitPortalUnit::RegisterTemplate();
    LevelEntranceTubeUnit::RegisterTemplate();
}

void GadgetTemplates::Install() {
    UnitSettings::AddTemplateRegistrar(&GadgetTemplates::RegisterAll);
}
