#pragma once
// Builds the level editor's scene "Level Design": the session and its model (grids, world grid,
// cursor, tile themes, data control, history, tool loop), the cameras, the editor input, the game's
// hooks (edit flow, decorator, camera bounds, quick actions, the play bridge, the players), then each
// editor part's build function in a fixed order, and the library's browse screen last.

#include "engine/core/Scene.h"

namespace LevelDesignScene {
void Build(engine::Scene& scene);
} // namespace LevelDesignScene
