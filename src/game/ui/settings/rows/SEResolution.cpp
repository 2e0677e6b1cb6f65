/*
 * Builds two parallel lists, sizes and their labels, and keeps the row's index on the size in use.
 * OnInit fills the lists before it looks up the index, because the lookup searches them. Clicks
 * and submits go to ShowPop, which hands both lists to the pop-up instead of stepping the value.
 */
#include "game/ui/settings/rows/SEResolution.h"

#include "game/ui/settings/ResolutionPopList.h"

#include "game/services/GameSettings.h"
#include "game/services/VeskSFXUtil.h"

#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"

#include <fmt/format.h>

#include <algorithm>

void SEResolution::OnInit(bool darkMode, IGameGUIPanel* panel) {
    SettingEntry::OnInit(darkMode, panel);
    GetUniqueResolutions();
    UpdateIndexAndLabel(false);
    initSelectdIndex = currentSelectdIndex;
}

void SEResolution::GetUniqueResolutions() {
    resolutions.clear();
    resolutionsStrings.clear();
    for (const engine::Resolution& mode : engine::Screen::resolutions()) {
        if (mode.width <= 0 || mode.height <= 0)
            continue;
        std::string label = fmt::format(resolutionFormat, mode.width, mode.height);
        // The label stands for the size in this test: 1920 by 1080 at 60 Hz and at 144 Hz both
        // give "1920 x 1080", so the second is skipped.
        if (std::find(resolutionsStrings.begin(), resolutionsStrings.end(), label) !=
            resolutionsStrings.end())
            continue;
        // Both lists grow together, so one index serves the size and its label.
        resolutions.push_back({mode.width, mode.height});
        resolutionsStrings.push_back(std::move(label));
    }
    if (resolutions.empty()) {
        engine::Resolution current = engine::Screen::resolution();
        resolutions.push_back({current.width, current.height});
        resolutionsStrings.push_back(fmt::format(resolutionFormat, current.width, current.height));
    }
}

void SEResolution::UpdateIndexAndLabel(bool useSetting) {
    engine::Vector2Int target;
    if (useSetting) {
        target = GameSettings::instance()->Resolution;
    } else {
        engine::Resolution current = engine::Screen::resolution();
        target = {current.width, current.height};
    }
    // A size that is not in the list leaves the index unchanged; the label is refreshed either
    // way.
    for (size_t i = 0; i < resolutions.size(); ++i)
        if (resolutions[i].x == target.x && resolutions[i].y == target.y)
            currentSelectdIndex = int(i);
    UpdateLabel();
}

void SEResolution::UpdateLabel() {
    if (auto* label = valueLabel.Get())
        if (currentSelectdIndex >= 0 && currentSelectdIndex < int(resolutionsStrings.size()))
            label->text = resolutionsStrings[size_t(currentSelectdIndex)];
}

void SEResolution::ShowPop() {
    ResolutionPopList* list = resolutionPopList.Get();
    // While the list is open, further clicks neither refill it nor play the opening sound again.
    if (!list || list->gameObject()->activeInHierarchy())
        return;
    list->Show(resolutions, resolutionsStrings);
    VeskSFXUtil::PlayUIOpen(this);
}

void SEResolution::OnSubmit() {
    ShowPop();
}

void SEResolution::OnPointerClick(engine::ui::PointerEventData& /*data*/) {
    ShowPop();
}
