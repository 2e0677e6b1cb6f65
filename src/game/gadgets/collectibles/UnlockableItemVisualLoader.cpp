/*
 * Finds the preview for an unlock key by building templates in turn until one carries that key.
 * SkinVisuals supplies the list of paths and registers the templates behind them, and UpdateVisual
 * consumes it, so the list must be filled before a preview can appear.
 */
#include "game/gadgets/collectibles/UnlockableItemVisualLoader.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "game/gadgets/collectibles/UnlockableItem.h"
#include "game/gadgets/collectibles/UnlockableItemVisual.h"
#include "game/services/KittySkinSettings.h"
#include "game/services/PlayerSkinManager.h"

bool UnlockableItemVisualLoader::UpdateVisual(const std::string& itemKey) {
    engine::Transform* node = visualNode.Get();
    if (!node)
        return false;
    for (const std::string& path : unlockableItemVisuals) {
        const auto source = engine::Template::Load(path);
        if (!source)
            continue;
        // The key sits on a component inside the template, so a copy has to be made before it can
        // be compared. A copy that does not match is destroyed at once, leaving the node as it
        // was.
        engine::GameObject* made = engine::Instantiate(*source, node);
        auto* visual = made ? made->GetComponent<UnlockableItemVisual>() : nullptr;
        if (!visual || visual->itemKey != itemKey) {
            if (made)
                engine::DestroyImmediate(made);
            continue;
        }
        // Old children go only after a match is found; the new copy is already among them and must
        // be skipped.
        for (int i = node->childCount() - 1; i >= 0; --i)
            if (engine::GameObject* child = node->GetChild(i)->gameObject(); child != made)
                engine::DestroyImmediate(child);
        made->transform()->SetLocalPosition(engine::Vector3::zero());
        return true;
    }
    return false;
}

std::vector<std::string> UnlockableItemVisualLoader::SkinVisuals() {
    std::vector<std::string> paths;
    for (const auto& skin : PlayerSkinManager::GetAllSettingsList()) {
        if (!skin || skin->key.empty())
            continue;
        std::string path = kVisualPathPrefix + skin->key;
        // Later calls find the path present and only list it again. The builder captures the key
        // and shape by value, so it does not depend on the settings object staying alive.
        if (!engine::Resources::Exists(path)) {
            const bool kitty = std::dynamic_pointer_cast<KittySkinSettings>(skin) != nullptr;
            engine::Template::Register(path, skin->key, [key = skin->key, kitty](engine::GameObject& object) {
                object.AddComponent<UnlockableItemVisual>()->itemKey = key;
                UnlockableItem::AddSkinShape(*object.transform(), kitty);
            });
        }
        paths.push_back(std::move(path));
    }
    return paths;
}
