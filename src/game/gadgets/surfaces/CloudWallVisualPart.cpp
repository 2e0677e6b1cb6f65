/*
 * Registers a level-scene part whose callback makes one holder object, adds the cloud-wall fader
 * to it and hands it the normal and the inverse shared material.
 */
#include "game/gadgets/surfaces/CloudWallVisualPart.h"

#include "Vesk.LD.Runtime/model/LevelData.h"
#include "engine/core/GameObject.h"
#include "game/flow/level/LevelScene.h"
#include "game/gadgets/surfaces/CloudWallVisual.h"

namespace CloudWallVisualPart {

void Register() {
    LevelScene::AddPart(kPartName, kOrder, [](LevelScene::Context& context) {
        engine::GameObject* holder = engine::GameObject::Create("Cloud Wall Visual");
        auto* visual = holder->AddComponent<CloudWallVisual>();
        visual->cloudWallMat = CloudWallVisual::SharedMaterial(false);
        visual->inverseCloudWallMat = CloudWallVisual::SharedMaterial(true);
        // Both the level and its theme key can be absent, so each is checked before the key is
        // read.
        if (context.level && context.level->themeKey)
            visual->themeKey = *context.level->themeKey;
    });
}

} // namespace CloudWallVisualPart
