#include "game/flow/level/LevelSceneLoader.h"

#include "Vesk.LD.Runtime/model/LevelData.h"
#include "game/flow/level/LevelContainer.h"
#include "game/gadgets/players/PlayerUnit.h"

void LevelSceneLoader::Awake() {
    std::shared_ptr<LevelData> baked = std::move(level);
    if (LevelContainer* loader = container.Get()) {
        // Also when the bake throws: no later unit may make this scene's variants.
        struct Variants {
            explicit Variants(const std::map<std::string, std::string, std::less<>>& chosen) {
                PlayerUnit::CharacterVariants() = chosen;
            }
            ~Variants() { PlayerUnit::CharacterVariants().clear(); }
        } variants(characterVariants);
        loader->LoadAtOnce(baked);
    }
    if (std::function<void()> then = std::move(afterBake))
        then();
}
