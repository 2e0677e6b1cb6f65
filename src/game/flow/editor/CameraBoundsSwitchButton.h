#pragma once
// The editor's switch of the rooms' safe-rectangle display: a click steps the mode and applies it.

#include "Vesk.LD.Runtime/editor/LdSwitchButton.h"
#include "engine/core/Object.h"

namespace engine::ui {
class Text;
}

class CameraBoundsSwitchButton : public LdSwitchButton {
public:
    engine::Ref<engine::ui::Text> mainLabel;

    void Start() override { UpdateVisual(); }
    void OnClicked() override;
    // "NONE", "ONE" or "ALL"; any other mode leaves the label as it is.
    void UpdateVisual() override;
};
