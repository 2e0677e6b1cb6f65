#pragma once
// The editor's switch of the level's tile theme: a click steps to the next theme (wrapping), shows
// its number and tells the editor, which re-themes the tiles and marks the level as changed.

#include "Vesk.LD.Runtime/editor/LdSwitchButton.h"
#include "engine/core/Object.h"

namespace engine::ui {
class Text;
}

class ThemeSwitchButton : public LdSwitchButton {
public:
    engine::Ref<engine::ui::Text> indexLabel;

    void Start() override { UpdateVisual(); }
    void OnClicked() override;
    // The theme number in decimal.
    void UpdateVisual() override;
};
