/*
 * Registers a level part that creates one trail object and one shake object, then an emoji layer
 * if the level has a canvas. The first two do not depend on the canvas, so they are made before it
 * is tested.
 */
#include "game/ui/CharacterEffectsPart.h"

#include "game/characters/presentation/PopEmoji.h"
#include "game/characters/presentation/ScreenShake.h"
#include "game/characters/presentation/SpriteTrail.h"
#include "game/flow/level/LevelScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

namespace CharacterEffectsPart {

void Register() {
    LevelScene::AddPart(kPartName, kOrder, [](LevelScene::Context& context) {
        engine::GameObject::Create("Sprite Trail")->AddComponent<SpriteTrail>();
        engine::GameObject::Create("Screen Shake")->AddComponent<ScreenShake>();
        engine::GameObject* canvas = context.canvas.Get();
        if (!canvas)
            return;
        engine::GameObject* root = engine::GameObject::Create("Emoji", canvas->transform());
        auto* rect = root->AddComponent<engine::ui::RectTransform>();
        // Anchors in opposite corners with a zero size delta stretch the layer over the whole
        // canvas.
        rect->anchorMin = {0, 0};
        rect->anchorMax = {1, 1};
        rect->sizeDelta = {0, 0};
        auto* pop = root->AddComponent<PopEmoji>();
        pop->emojiRoot = root->transform();
    });
}

} // namespace CharacterEffectsPart
