/*
 * Hands the level's records to the container, then runs the follow-up callback, even without a
 * container.
 */
#include "game/flow/level/LevelSceneLoader.h"

#include "Vesk.LD.Runtime/model/LevelData.h"
#include "game/flow/level/LevelContainer.h"

void LevelSceneLoader::Awake() {
    std::shared_ptr<LevelData> baked = std::move(level);
    if (LevelContainer* loader = container.Get())
        loader->LoadAtOnce(baked);
    if (std::function<void()> then = std::move(afterBake))
        then();
}
