#pragma once
// The shared base of the level's exits (the portal and the level tube): a trigger target that may
// name a scene to load instead of the next level. The name is a scene name, looked up in the scene
// table, never a path.

#include "Vesk.LD.Runtime/model/TriggerTarget.h"

#include <string>

class LevelExit : public TriggerTarget {
public:
    std::string targetScene;

    bool hasTargetScene() const { return !targetScene.empty(); }
};
