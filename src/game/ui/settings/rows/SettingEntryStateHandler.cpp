/*
 * Switches a row between two looks, skipping each reference that is not set. The row starts out
 * unselected on waking, and selecting it also asks its panel to scroll.
 */
#include "game/ui/settings/rows/SettingEntryStateHandler.h"

#include "game/ui/settings/rows/IGameGUIPanel.h"
#include "game/ui/settings/rows/SettingEntryArrow.h"

#include "DrumelRunTime/GameUtil.h"

#include "engine/ui/RectTransform.h"

void SettingEntryStateHandler::Awake() {
    OnDeselectLook();
}

void SettingEntryStateHandler::OnSelectLook() {
    if (auto* bar = stateBar.Get())
        bar->sprite = selectedStateBarSprite;
    if (auto* title = titleLabel.Get())
        title->color = titleSelectColor;
    for (auto& arrow : arrows)
        if (auto* a = arrow.Get())
            a->SetVisible(true);
    // The panel is held as a plain component, so the cast looks for its interface. If it finds
    // none, the look still changes but nothing scrolls.
    auto* panel = dynamic_cast<IGameGUIPanel*>(mainSettingPanel.Get());
    auto* rect = thisRect.Get();
    if (panel && rect)
        panel->OnScrollTo(rect->anchoredPosition.y, GameUtil::GetHeight(rect));
}

void SettingEntryStateHandler::OnDeselectLook() {
    if (auto* bar = stateBar.Get())
        bar->sprite = unselectedStateBarSprite;
    if (auto* title = titleLabel.Get())
        title->color = titleUnselectColor;
    for (auto& arrow : arrows)
        if (auto* a = arrow.Get())
            a->SetVisible(false);
}
