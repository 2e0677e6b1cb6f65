/*
 * Keeps the sizes it is handed and answers the base list by index into them: how many entries,
 * which one is current, what each label says and what a click applies.
 */
#include "game/ui/settings/ResolutionPopList.h"

#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/GameUtil.h"
#include "game/services/GameSettings.h"

#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"

#include <fmt/format.h>

void ResolutionPopList::Show(const std::vector<engine::Vector2Int>& sizes,
                             const std::vector<std::string>& labels) {
    // Stored before the activation below, because enabling the list starts the base's `Open`,
    // which asks for the count.
    resolutions = sizes;
    resolutionsStrings = labels;
    gameObject()->SetActive(true);
}

int ResolutionPopList::CurrentChoice() const {
    if (resolutions.empty())
        return -1;
    engine::Resolution current = engine::Screen::resolution();
    for (size_t i = 0; i < resolutions.size(); ++i)
        if (resolutions[i].x == current.width && resolutions[i].y == current.height)
            return int(i);
    // A window size that is not listed falls back to entry 0; -1 is kept for an empty list and
    // selects nothing.
    return 0;
}

void ResolutionPopList::SetMenu(engine::ui::Text* textLabel, int index) {
    if (textLabel && index >= 0 && index < int(resolutions.size()))
        textLabel->text =
            fmt::format(resolutionFormat, resolutions[size_t(index)].x, resolutions[size_t(index)].y);
}

void ResolutionPopList::OnMenuClick(int index) {
    if (index < 0 || index >= int(resolutions.size()))
        return;
    const engine::Vector2Int size = resolutions[size_t(index)];
    GameSettings::instance()->SetResolution(size.x, size.y);
    GameUtil::Dispatch(this, GameEvent::OnGameResolutionChanged, size.y);
}
