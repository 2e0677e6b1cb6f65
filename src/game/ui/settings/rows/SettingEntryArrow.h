#pragma once
// An arrow beside a row. Moving sideways from the row selects the arrow in the same frame as the row
// is left; only then does the arrow act: it steps its row, gives the row its selected looks,
// flashes its selected sprite for a frame and 0.1 s, and hands the selection back to the row after
// one frame. Any other selection of the arrow does nothing. A click or tap on the arrow steps its row
// the same way.

#include "engine/async/Task.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"

#include <memory>

class SettingEntry;

class SettingEntryArrow : public engine::ui::Selectable, public engine::ui::PointerClickHandler {
public:
    static constexpr int MAIN_TASK = 1;

    engine::Ref<SettingEntry> mainEntry;
    bool isLeft = false;
    engine::Ref<engine::ui::Image> mainImage;
    std::shared_ptr<engine::Sprite> selectedSprite;
    std::shared_ptr<engine::Sprite> unselectedSprite;

    void SetVisible(bool state);
    void OnSelect(engine::ui::BaseEventData& data) override;
    void OnPointerClick(engine::ui::PointerEventData& data) override;

private:
    void Step(SettingEntry& entry);
    engine::Task<void> Flash(engine::CancellationToken token);
};
