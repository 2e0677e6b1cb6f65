#pragma once
// An ordinary entry of the unit edit menu: a label, an optional sub-label and a click action. The
// entry widens to fit its label; its click listeners go with it.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <functional>
#include <string>
#include <vector>

namespace engine::ui {
class Button;
class RectTransform;
class Text;
} // namespace engine::ui

class MenuGeneralButton : public engine::Behaviour {
public:
    // Room either side of the label, in pixels.
    static constexpr float labelPadding = 30.0f;

    engine::Ref<engine::ui::RectTransform> rectTransform;
    engine::Ref<engine::ui::Button> mainButton;
    engine::Ref<engine::ui::Text> mainLabel;
    // May be none.
    engine::Ref<engine::ui::Text> subLabel;

    // The text in bold or normal; the entry takes the larger of its width and the label's + padding.
    void SetLabel(const std::string& text, bool bold);
    void SetSubLabel(const std::string& text);
    void SetClickEvent(std::function<void()> action);
    void OnDestroy() override;

private:
    std::vector<int> listeners_;
};
