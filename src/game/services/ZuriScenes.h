#pragma once
// Builders of the game's start-up scenes: the launcher and the loading screen.

#include "engine/core/Scene.h"

namespace ZuriScenes {
void BuildGameLauncher(engine::Scene& scene);
void BuildLoadingScreen(engine::Scene& scene);
} // namespace ZuriScenes
