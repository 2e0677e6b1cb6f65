#pragma once
// Builders of the game's start-up scenes: the launcher, the loading screen and the two title scenes
// (placeholders that show their names until the title menu and its backdrop replace them).

#include "engine/core/Scene.h"

namespace ZuriScenes {
void BuildGameLauncher(engine::Scene& scene);
void BuildLoadingScreen(engine::Scene& scene);
void BuildLevelOpenScene(engine::Scene& scene);
void BuildMainMenu(engine::Scene& scene);
} // namespace ZuriScenes
