/*
 * Registers a level part that builds the prompt panel on the level's canvas and does nothing
 * without a canvas.
 */
#include "game/ui/ButtonPromptPart.h"

#include "game/characters/ButtonPromptGui.h"
#include "game/flow/level/LevelScene.h"

namespace ButtonPromptPart {

void Register() {
    LevelScene::AddPart(kPartName, kOrder, [](LevelScene::Context& context) {
        if (engine::GameObject* canvas = context.canvas.Get())
            ButtonPromptGui::Build(canvas);
    });
}

} // namespace ButtonPromptPart
