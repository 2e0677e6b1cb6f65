#pragma once
// A label that shows one action's glyph for the controller in use and follows controller changes;
// with the Touch kind it hides with its background.

#include "engine/core/Object.h"
#include "engine/events/EventListener.h"

#include <string>

namespace engine {
class GameObject;
namespace ui {
class Text;
}
} // namespace engine

class ButtonPromptSingle : public engine::EventListener {
public:
    static constexpr const char* LABEL_ACTION_FORMAT = "<action=\"{0}\">";
    // Frames after enabling before the first update, so that the input layer has its maps.
    static constexpr int kStartFrames = 2;

    std::string action;
    // `action` names an input-layer action rather than a prompt action key.
    bool useInputAction = false;
    engine::Ref<engine::ui::Text> mainLabel;
    engine::Ref<engine::GameObject> bgGO;

    void OnEnable() override;
    void OnActiveControllerChanged();
    void UpdateLabel();

protected:
    const engine::ListenerTable& Listeners() const override;

private:
    void SetShown(bool state);
};
