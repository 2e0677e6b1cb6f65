/*
 * Registers a template whose objects get a PlatformUnit and are then built as walls of type
 * Platform.
 */
#include "Vesk.LD.Runtime/model/PlatformUnit.h"

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"

void PlatformUnit::RegisterTemplate() {
    engine::Template::Register(kTemplatePath, "Platform", [](engine::GameObject& object) {
        BuildWall(object, *object.AddComponent<PlatformUnit>(), UnitType::Platform);
    });
}
