#include "game/gadgets/GadgetTemplates.h"

#include "Vesk.LD.Runtime/model/UnitSettings.h"
#include "game/gadgets/PlayerButtonUnit.h"

void GadgetTemplates::RegisterAll() {
    PlayerButtonUnit::RegisterTemplates();
}

void GadgetTemplates::Install() {
    UnitSettings::AddTemplateRegistrar(&GadgetTemplates::RegisterAll);
}
