#pragma once
// The scenes the program can open, and the one it opens first.

#include "engine/core/SceneManager.h"
#include "game/flow/level/LevelScene.h"
#include "game/flow/worldmap/LevelMapScene.h"
#include "game/hub/ride/RollerCourse.h"

#include <string>
#include <vector>

namespace SceneTable {

struct Definition {
    std::string name;
    std::string folder;
    engine::SceneBuilder builder;
};

const std::vector<Definition>& All();
// The content's level scenes, scanned once (what is left out is logged then).
const std::vector<LevelScene::Source>& Levels();
// The content's map scenes, read once (what is left out is logged then).
const std::vector<LevelMapScene::Source>& Maps();
// The content's ride scenes, read once (what is left out is logged then).
const std::vector<RollerCourse>& Rides();
// Adds (or replaces) the level scene of `--level`; RegisterAll registers it last.
void UseLevel(LevelScene::Source source);
std::vector<std::string> Names();
// Whether a scene of this name or path can be opened; answers without a running engine, so the
// content check asks it too.
bool Contains(const std::string& name);
void RegisterAll();
std::string FirstScene();

} // namespace SceneTable
