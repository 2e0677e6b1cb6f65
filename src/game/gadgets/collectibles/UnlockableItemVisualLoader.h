#pragma once
// The editor's preview of an unlockable item: the first item-visual template of its list whose key
// matches replaces what its visual node holds; a key no template shows leaves the node as it is.
// The list holds one template per skin, drawn as the skin's shape.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string>
#include <vector>

namespace engine {
class Transform;
}

class UnlockableItemVisualLoader : public engine::Behaviour {
public:
    static constexpr const char* kVisualPathPrefix = "Units/Item Visuals/";

    engine::Ref<engine::Transform> visualNode;
    // Template paths; each template carries an `UnlockableItemVisual`.
    std::vector<std::string> unlockableItemVisuals;

    // True when a template matched and now stands under the node.
    bool UpdateVisual(const std::string& itemKey);

    // The item-visual templates of every skin the game knows, registered on first use.
    static std::vector<std::string> SkinVisuals();
};
