#pragma once
// The bake of a level scene: on waking, before every other object of the scene, turns the level's
// records into units through the scene's level container, all at once, in the level-loading mode, so
// that the units wake as they do in the authoring load; the start-up flow then sets play.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <functional>
#include <memory>

class LevelContainer;
struct LevelData;

class LevelSceneLoader : public engine::Behaviour {
public:
    engine::Ref<LevelContainer> container;
    // Dropped once baked.
    std::shared_ptr<LevelData> level;
    // Run once after the bake (also when there was no level to bake).
    std::function<void()> afterBake;

    void Awake() override;
};
