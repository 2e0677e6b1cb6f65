#pragma once
// Builders of the game's start-up scenes: the publisher's card, the launcher and the loading screen.

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace ZuriScenes {
inline constexpr const char* kPublisherName = "Vesk";
inline constexpr const char* kPublisherLine = "presents";
// The publisher's card, shown by the first scene while the publisher's services start.
void BuildPublisherSplash();
// The game's saved services, sound and achievements on one inactive object: activating it opens them.
engine::GameObject* MakeServices();
void BuildGameLauncher(engine::Scene& scene);
void BuildLoadingScreen(engine::Scene& scene);
} // namespace ZuriScenes
