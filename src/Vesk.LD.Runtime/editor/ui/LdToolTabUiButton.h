#pragma once
// One tab of the tool bar's strip: a click asks for its tab.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"

namespace engine::ui {
class Image;
class Text;
} // namespace engine::ui

class LdToolTabUi;

class LdToolTabUiButton : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Image> buttonFace;
    engine::Ref<engine::ui::Text> mainLabel;
    engine::Color onColor{0.95f, 0.7f, 0.2f, 1};
    engine::Color offColor{0.3f, 0.32f, 0.4f, 1};
    engine::Ref<LdToolTabUi> main;
    int index = 0;

    // Chosen: drawn in front of the other tabs, in the "on" colour; else behind them.
    void SetSelected(bool state);
    bool IsSelected() const { return selected_; }
    void OnClick();

private:
    bool selected_ = false;
};
