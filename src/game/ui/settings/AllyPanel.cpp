/*
 * Keeps the slow-motion slider, its label and the setting rows in step with SlowMotion. Opening
 * waits a frame, refreshes the menu order, loads the values and only then selects the first entry;
 * slider changes go the other way, into SlowMotion and back to the label.
 */
#include "game/ui/settings/AllyPanel.h"

#include "game/ui/settings/MainSettingPanel.h"
#include "game/ui/settings/rows/ISettingEntry.h"
#include "game/ui/settings/widgets/MenuOrderUpdater.h"

#include "DrumelRunTime/GameUtil.h"
#include "game/services/SlowMotion.h"

#include "engine/core/Log.h"
#include "engine/text/Localization.h"
#include "engine/ui/EventSystem.h"

#include <fmt/format.h>

using engine::ui::EventSystem;

const engine::ListenerTable& AllyPanel::Listeners() const {
    // The base class asks for a table; this panel listens to no events.
    static const engine::ListenerTable table{};
    return table;
}

void AllyPanel::OnDisable() {
    opening_.Cancel();
}

void AllyPanel::OnEnable() {
    opening_.Cancel();
    opening_ = engine::CancellationTokenSource();
    // Must be read before Opening moves the selection, since Exit returns to it.
    selectedGOCache = EventSystem::Get().currentSelectedGameObject();
    Opening().Forget();
}

engine::Task<void> AllyPanel::Opening() {
    co_await GameUtil::TaskDelayFrame(this, 1, opening_.Token());
    if (MenuOrderUpdater* order = menuOrderUpdater.Get())
        order->Refresh();
    UpdatePanelData();
    EventSystem::Get().SetSelectedGameObject(firstMenuGO.Get());
}

void AllyPanel::UpdateLabel() {
    auto* label = slowMotionSliderLabel.Get();
    if (!label)
        return;
    const std::string format = engine::Localization::TranslateOrTerm(SLOW_MOTION_SLIDER_KEY);
    // The pattern comes from a translation, so it can only be checked at run time, where a bad one
    // throws.
    try {
        label->text = fmt::format(fmt::runtime(format), SlowMotion::A11yScale);
    } catch (const fmt::format_error&) {
        // A translation whose placeholders do not fit shows as it is.
        label->text = format;
    }
}

void AllyPanel::UpdatePanelData() {
    if (auto* slider = slowMotionSlider.Get())
        slider->SetValueWithoutNotify(SlowMotion::GetSliderValue());
    UpdateLabel();
    for (ISettingEntry* row : gameObject()->GetComponentsInChildren<ISettingEntry>())
        if (row->isActiveAndEnabled())
            row->OnInit(false, this);
}

void AllyPanel::OnTimeScaleSlider() {
    if (auto* slider = slowMotionSlider.Get())
        SlowMotion::SetBySliderValue(slider->value());
    UpdateLabel();
}

void AllyPanel::Exit() {
    gameObject()->SetActive(false);
    EventSystem::Get().SetSelectedGameObject(selectedGOCache.Get());
}

void AllyPanel::OnScrollTo(float newPosY, float entryHeight) {
    ScrollSettingsTo(scrollRect.Get(), scrollContentRect.Get(), scrollViewportRect.Get(), newPosY,
                     entryHeight);
}

void AllyPanel::OnScrollToStart() {
    // 1 is the top of the content and 0 the bottom.
    if (auto* scroll = scrollRect.Get())
        scroll->SetVerticalNormalizedPosition(1);
}

void AllyPanel::OnScrollToEnd() {
    if (auto* scroll = scrollRect.Get())
        scroll->SetVerticalNormalizedPosition(0);
}
