#pragma once
// Builders of the game's start-up scenes: the launcher, the loading screen and the title backdrop
// (a placeholder that shows its name until the backdrop replaces it).

#include "engine/core/Scene.h"

namespace ZuriScenes {
void BuildGameLauncher(engine::Scene& scene);
void BuildLoadingScreen(engine::Scene& scene);
void BuildLevelOpenScene(engine::Scene& scene);
} // namespace ZuriScenes
