#include "game/ui/settings/rows/SettingEntryArrow.h"

#include "game/ui/settings/rows/SettingEntry.h"

#include "DrumelRunTime/GameUtil.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/EventSystem.h"

void SettingEntryArrow::SetVisible(bool state) {
    if (auto* image = mainImage.Get())
        image->SetEnabled(state);
}

void SettingEntryArrow::OnPointerClick(engine::ui::PointerEventData& /*data*/) {
    // The press took the selection off the row frames ago, so the move test of OnSelect would refuse
    // it: a click steps the row whenever the row itself takes input.
    SettingEntry* entry = mainEntry.Get();
    if (!entry || !entry->isActiveAndEnabled() || !entry->IsInteractable())
        return;
    Step(*entry);
}

void SettingEntryArrow::OnSelect(engine::ui::BaseEventData& data) {
    SettingEntry* entry = mainEntry.Get();
    // Only a move off the row in this very frame counts.
    if (!entry || entry->DeselectFrame != engine::Time::frameCount())
        return;
    Selectable::OnSelect(data);
    Step(*entry);
}

void SettingEntryArrow::Step(SettingEntry& entry) {
    GameUtil::CancelToken(this, MAIN_TASK);
    auto token = GameUtil::GetToken(this, MAIN_TASK);
    if (isLeft)
        entry.OnLeft();
    else
        entry.OnRight();
    entry.SelectLooks(nullptr);
    if (auto* image = mainImage.Get())
        image->sprite = selectedSprite;
    GameUtil::Run(Flash(token));
}

engine::Task<void> SettingEntryArrow::Flash(engine::CancellationToken token) {
    co_await GameUtil::WaitForNextFrame(this, token);
    if (SettingEntry* entry = mainEntry.Get())
        engine::ui::EventSystem::Get().SetSelectedGameObject(entry->gameObject());
    co_await GameUtil::TaskDelay(this, 0.1f, token);
    if (auto* image = mainImage.Get())
        image->sprite = unselectedSprite;
}
