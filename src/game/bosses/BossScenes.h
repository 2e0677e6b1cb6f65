#pragma once
// The boss levels' scene pieces: the boss templates, the flow components that a level's
// "scene.json" names (with the objects they need built from its fields), and the content check that
// reports a boss scene naming something missing, by file and field. Call before level scenes are read.

#include "engine/save/SaveValue.h"

#include <string>
#include <vector>

class BossScenes {
public:
    BossScenes() = delete;

    static void Register();

    // The problems of a "BossJellyFishFlow" component's fields, each "FIELD: reason"; warnings are the
    // refused tunables (kept at their defaults).
    static std::vector<std::string> CheckJellyFishFlow(const engine::save::Json& fields,
                                                       std::vector<std::string>& warnings);
    // The same for a "BossCube" component.
    static std::vector<std::string> CheckCube(const engine::save::Json& fields);
};
