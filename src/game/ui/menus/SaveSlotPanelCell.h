#pragma once
// One cell of the save-slot panel: a blank, broken or summary face for its slot; a click or a
// selection tells the panel (SaveSlotCellSelected with the cell's index).
#include "game/ui/menus/SaveSlotFlow.h"

#include "engine/core/GameObject.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <vector>

class SaveSlotPanelCell : public engine::Behaviour,
                          public engine::ui::PointerClickHandler,
                          public engine::ui::SelectHandler {
public:
    static constexpr const char* SKIN_COUNT_FORMAT = "x{0}";
    enum class Face { None, Blank, Broken, Data };

    engine::Ref<engine::ui::Image> bgImage;
    engine::Ref<engine::ui::Image> kittyImage;
    engine::Ref<engine::ui::Image> toastImage;
    engine::Ref<engine::ui::Text> kittySkinCountLabel;
    engine::Ref<engine::ui::Text> toastSkinCountLabel;
    engine::Ref<engine::ui::Text> totalTimeLabel;
    std::vector<engine::Ref<engine::GameObject>> unlockStateGOs;
    engine::Ref<engine::GameObject> brokenGO;
    engine::Ref<engine::GameObject> infoGO;
    engine::Ref<engine::GameObject> newSlotGO;
    int SlotIndex = 1;

    void SetBlank();
    void SetData(const SaveSlotData& data);
    void SetBroken();
    void OnClick();
    void OnPointerClick(engine::ui::PointerEventData& data) override;
    void OnSelect(engine::ui::BaseEventData& data) override;

    Face face() const { return face_; }

private:
    void SetBackgroundAlpha(float alpha);
    Face face_ = Face::None;
};
