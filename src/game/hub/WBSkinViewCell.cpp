/*
 * Draws one skin of the wardrobe's grid and passes clicks on it to the wardrobe. The template
 * builds the cell's objects and wires two callbacks: the grid's callback stores the index and
 * redraws, the button's click hands that index to the flow. UpdateCell leaves its unlock result in
 * isUnlock, which the click handler reads, so a cell must have been drawn before it answers a
 * click.
 */
#include "game/hub/WBSkinViewCell.h"

#include "game/hub/WBSkinFlow.h"
#include "game/services/GameProgress.h"
#include "game/services/PlayerSkinSettings.h"

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/text/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridScroller.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

namespace {

// A picture named as a colour, "#RRGGBB"; white for anything else.
engine::Color PictureColor(const std::string& name) {
    unsigned value = 0;
    // The length is tested first, so name[0] is read only from a seven-character name. "#FF8000"
    // gives 0xFF8000: red 255/255 = 1, green 128/255 or about 0.5, blue 0.
    if (name.size() == 7 && name[0] == '#' && std::sscanf(name.c_str() + 1, "%6x", &value) == 1)
        return engine::Color(static_cast<float>((value >> 16) & 0xFF) / 255.0f,
                             static_cast<float>((value >> 8) & 0xFF) / 255.0f,
                             static_cast<float>(value & 0xFF) / 255.0f, 1);
    return engine::Color(1, 1, 1, 1);
}

engine::ui::RectTransform* Fill(engine::GameObject* object, engine::Vector2 position, engine::Vector2 size) {
    auto* rect = object->AddComponent<engine::ui::RectTransform>();
    rect->anchoredPosition = position;
    rect->sizeDelta = size;
    return rect;
}

} // namespace

void WBSkinViewCell::OnGenerated(int newIndex) {
    cellIndex = newIndex;
    UpdateCell();
}

void WBSkinViewCell::OnClicked() {
    // This is the result of the last draw, so a cell that was drawn locked or not drawn yet
    // ignores the click.
    if (!isUnlock)
        return;
    if (WBSkinFlow* owner = flow.Get())
        owner->OnSelect(cellIndex);
}

void WBSkinViewCell::UpdateCell() {
    WBSkinFlow* owner = flow.Get();
    const PlayerSkinSettings* skin = owner ? owner->SkinAt(cellIndex) : nullptr;
    engine::ui::Image* bg = mainBg.Get();
    engine::ui::Image* picture = mainImage.Get();
    engine::ui::Text* label = mainLabel.Get();
    // With no flow or no skin at this index the cell takes the locked look. A true result also
    // implies that owner is not null, which the background line below depends on.
    isUnlock = skin && GameProgress::IsUnlock(skin->key);
    if (isUnlock) {
        if (label)
            label->text = engine::Localization::TranslateOrTerm(fmt::format("skin names/{}", skin->key));
        if (bg)
            bg->color = cellIndex == owner->SelectedIndex ? selectedBgSp : blankBgSp;
        if (picture) {
            picture->gameObject()->SetActive(true);
            picture->color = PictureColor(skin->mainSprite);
        }
    } else {
        if (label)
            label->text = engine::Localization::TranslateOrTerm(LOCK);
        // The unlocked branch has to switch the object on again, because the same cell can be
        // given another index later.
        if (picture)
            picture->gameObject()->SetActive(false);
        if (bg)
            bg->color = disableBgSp;
    }
}

void WBSkinViewCell::RegisterTemplate() {
    engine::Template::Register(kTemplatePath, "Wardrobe Cell", [](engine::GameObject& root) {
        Fill(&root, {0, 0}, {150, 150});
        auto* bg = root.AddComponent<engine::ui::Image>();
        auto* cell = root.AddComponent<WBSkinViewCell>();
        cell->mainBg = bg;
        auto* button = root.AddComponent<engine::ui::Button>();
        engine::GameObject* pictureObject = engine::GameObject::Create("Picture", root.transform());
        Fill(pictureObject, {0, 14}, {96, 96});
        cell->mainImage = pictureObject->AddComponent<engine::ui::Image>();
        // The picture and the label let the pointer through to the background, which shares its
        // object with the button.
        cell->mainImage->raycastTarget = false;
        engine::GameObject* labelObject = engine::GameObject::Create("Label", root.transform());
        Fill(labelObject, {0, -56}, {146, 32});
        auto* label = labelObject->AddComponent<engine::ui::Text>();
        label->fontSize = 18;
        label->alignment = engine::TextAnchor::MiddleCenter;
        label->raycastTarget = false;
        cell->mainLabel = label;
        // The callbacks hold a reference instead of the raw pointer, so a call that comes after
        // the cell is gone finds null and does nothing.
        engine::Ref<WBSkinViewCell> self(cell);
        button->onClick.Add([self] {
            if (WBSkinViewCell* live = self.Get())
                live->OnClicked();
        });
        auto* grid = root.AddComponent<engine::ui::GridScrollerCell>();
        grid->onGenerated.Add([self](int index) {
            if (WBSkinViewCell* live = self.Get())
                live->OnGenerated(index);
        });
    });
}
