#pragma once
// One bindable control of the key-binding panel: the binding key it stands for ("Jump", "D-Left"),
// its title and its glyph label, one or two columns of glyphs, the confirm hint while it is selected,
// and while listening a row of dots that grows by one every 0.3 s and stops at ten.

#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "game/ui/settings/looks/SwappaleGui.h"

#include <string>

class KeyBindingPanel;

class KeyBindingCell : public SwappaleGui {
public:
    static constexpr double kDotSeconds = 0.3;
    static constexpr int kMaxDots = 10;
    static constexpr const char* CONFIRM_LABEL = "UI Submit";
    static constexpr const char* KEYBOARD_CONFIRM = "<sprite name=\"keyboard_return\">";

    std::string bindingActionKey;
    engine::Ref<engine::ui::Text> label;
    engine::Ref<engine::ui::Text> confirmLabel;
    engine::Ref<KeyBindingPanel> panel;
    int playerIndex = 0;

    // Sends KeyBindingStartListening with the cell; its panel starts the listening.
    void OnClick();
    // The glyphs of the two columns; an empty one is left out.
    void SetTexts(const std::string& first, const std::string& second);
    // The listening look: the glyphs give way to the dots and the confirm hint hides.
    void SetInBinding(bool listening);
    // The dots, from none, one more every 0.3 s, ten at most.
    void PlayInBinding();
    void StopInBinding();
    bool inBinding() const { return listening_; }
    int dots() const { return dots_; }
    void SetSelected(bool isSelected, bool isDarkMode) override;
    // The return key's sprite while a keyboard is in use, else the glyph of the pad's confirm button;
    // empty when that is unbound.
    void UpdateConfirmLabel();
    void Update() override;

private:
    void ShowLabel();

    bool listening_ = false;
    bool playing_ = false;
    bool selected_ = false;
    double startedAt_ = 0;
    int dots_ = 0;
    std::string text_;
};
