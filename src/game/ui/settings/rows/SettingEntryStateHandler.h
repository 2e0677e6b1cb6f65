#pragma once
// The state visuals of a row, driven by the row: the state bar's sprite, the title's colour and the
// arrows' images for selected and unselected; a selection also scrolls the row's panel to it.

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <memory>
#include <vector>

class SettingEntryArrow;

class SettingEntryStateHandler : public engine::Behaviour {
public:
    std::vector<engine::Ref<SettingEntryArrow>> arrows;
    engine::Ref<engine::ui::RectTransform> thisRect;
    engine::Ref<engine::ui::Text> titleLabel;
    engine::Ref<engine::ui::Text> valueLabel;
    engine::Ref<engine::ui::Image> bgBar;
    engine::Ref<engine::ui::Image> stateBar;
    engine::Color titleSelectColor = engine::Color::white();
    engine::Color titleUnselectColor = engine::Color::white();
    std::shared_ptr<engine::Sprite> selectedStateBarSprite;
    std::shared_ptr<engine::Sprite> unselectedStateBarSprite;
    // The row's panel (an IGameGUIPanel), given by the row's OnInit.
    engine::Ref<engine::Component> mainSettingPanel;

    void Awake() override;
    void OnSelectLook();
    void OnDeselectLook();
};
