#pragma once
// One bindable control of the key-binding panel: the binding key it stands for ("Jump", "D-Left"),
// its title and its glyph label, one or two columns of glyphs, and while listening a row of dots
// that grows by one every 0.3 s up to ten.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

#include <string>

class KeyBindingPanel;

class KeyBindingCell : public engine::Behaviour {
public:
    static constexpr double kDotSeconds = 0.3;
    static constexpr int kMaxDots = 10;

    std::string bindingActionKey;
    engine::Ref<engine::ui::Text> label;
    engine::Ref<KeyBindingPanel> panel;
    int playerIndex = 0;

    void OnClick();
    // The glyphs of the two columns; an empty one is left out.
    void SetTexts(const std::string& first, const std::string& second);
    void SetInBinding(bool listening);
    bool inBinding() const { return listening_; }
    int dots() const { return dots_; }
    void Update() override;

private:
    bool listening_ = false;
    double startedAt_ = 0;
    int dots_ = 0;
    std::string text_;
};
