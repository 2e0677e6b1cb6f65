/*
 * Registers the template for this unit, whose builder adds the component, sets its type and marks
 * it with dontSave.
 */
#include "Vesk.LD.Runtime/model/LevelDataUnit.h"

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"

void LevelDataUnit::RegisterTemplate() {
    engine::Template::Register(kTemplatePath, "Level Data", [](engine::GameObject& object) {
        auto* unit = object.AddComponent<LevelDataUnit>();
        unit->type = UnitType::LevelData;
        unit->dontSave = true;
    });
}
