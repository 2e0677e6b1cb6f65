#pragma once
// The screen label naming the level under the marker ("Enter L02"), hidden on an empty node.

#include "engine/core/Object.h"
#include "engine/events/EventListener.h"

namespace engine {
class GameObject;
namespace ui {
class Text;
}
} // namespace engine

class LevelMapNode;

class LevelMapGuiLevelLabel : public engine::EventListener {
public:
    static constexpr const char* LEVEL_NAME = "{0} {1}";
    static constexpr const char* ENTER = "main menu/level map enter level";

    engine::Ref<engine::ui::Text> mainLabel;
    engine::Ref<engine::GameObject> rootGo;

    void OnReachLevelMapNode(LevelMapNode* node);

protected:
    const engine::ListenerTable& Listeners() const override;
    // The marker is placed while the scene starts, before this label's first frame.
    bool ListenFromAwake() const override { return true; }

private:
    bool warned_ = false;
};
