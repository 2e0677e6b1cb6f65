#pragma once
// What the touch layout editor needs on each on-screen control: the size buttons shown beside it
// while it is selected.
#include "engine/core/Component.h"
#include "engine/ui/Button.h"

class TouchButtonSizeControl : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Button> addButton;
    engine::Ref<engine::ui::Button> minusButton;

    void Awake() override;
    // Sends TouchButtonSizeAdd / TouchButtonSizeMinus.
    void Add();
    void Minus();
};

class TouchButtonControlNode : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> controlNode;
    engine::Ref<TouchButtonSizeControl> sizeControl;

    void ShowSizeControl(bool shown);
};
