#pragma once
// One cell of the wardrobe's grid: the skin at its index in the wardrobe's list, drawn unlocked (its
// name and picture, highlighted when selected) or locked (the lock text on the locked background).
// A click on an unlocked cell selects it.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"

namespace engine::ui {
class Image;
class Text;
} // namespace engine::ui

class WBSkinFlow;

class WBSkinViewCell : public engine::Behaviour {
public:
    static constexpr const char* LOCK = "main menu/skin_lock";
    static constexpr const char* SKIN_NAMES = "skin names/{0}";

    engine::Ref<engine::ui::Image> mainBg;
    engine::Ref<engine::ui::Image> mainImage;
    engine::Ref<engine::ui::Text> mainLabel;
    // The background looks of an unselected, a selected and a locked cell.
    engine::Color blankBgSp{0.22f, 0.24f, 0.32f, 1};
    engine::Color selectedBgSp{0.95f, 0.7f, 0.2f, 1};
    engine::Color disableBgSp{0.12f, 0.12f, 0.15f, 1};
    int cellIndex = -1;
    bool isUnlock = false;
    engine::Ref<WBSkinFlow> flow;

    void InitCell(WBSkinFlow* owner) { flow = owner; }
    void OnGenerated(int newIndex);
    void OnClicked();
    void UpdateCell();
    int CellIndex() const { return cellIndex; }

    // The template the wardrobe's grid copies: background, picture, label, a click button.
    static void RegisterTemplate();
    static constexpr const char* kTemplatePath = "Player Skin/Wardrobe Cell";
};
