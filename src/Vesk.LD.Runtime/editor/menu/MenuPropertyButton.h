#pragma once
// An entry of the unit edit menu that names one value (a text property, a unit of the pick list): a
// label, a sub-label and an index handed to its click action as it is at click time.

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

class MenuPropertyButton : public engine::Behaviour {
public:
    engine::Ref<engine::ui::RectTransform> rectTransform;
    engine::Ref<engine::ui::Button> mainButton;
    engine::Ref<engine::ui::Text> mainLabel;
    // May be none.
    engine::Ref<engine::ui::Text> subLabel;
    int index = 0;

    void SetLabel(const std::string& text, bool bold = false);
    // Cut (whole characters, then "...") to the value line's width.
    void SetSubLabel(const std::string& text);
    void SetIndex(int value) { index = value; }
    void SetClickEvent(std::function<void(int)> action);
    void OnDestroy() override;

private:
    std::vector<int> listeners_;
};
