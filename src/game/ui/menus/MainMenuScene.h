#pragma once
// Builds the title scene "Main Menu" from the menu kit: the title, the entries, the settings screen on
// the left, the credits below, the save-slot panel, one confirm dialog, the language list and the
// save icon.
#include "engine/core/Scene.h"

namespace MainMenuScene {
void Build(engine::Scene& scene);
} // namespace MainMenuScene
