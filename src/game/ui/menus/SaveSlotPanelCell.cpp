/*
 * Switches a slot's cell between its faces and passes clicks and selection on as one event. Each
 * setter sets every face object, so the panel can call them in any order without leftovers from
 * the previous face.
 */
#include "game/ui/menus/SaveSlotPanelCell.h"

#include "Drumel.Common/GameEvent.h"
#include "engine/events/EventBus.h"

#include <fmt/format.h>

namespace {

// References left empty are skipped, so a cell may lack some of its parts.
void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* go = object.Get())
        go->SetActive(shown);
}

} // namespace

void SaveSlotPanelCell::SetBackgroundAlpha(float alpha) {
    if (auto* image = bgImage.Get())
        image->color.a = alpha;
}

void SaveSlotPanelCell::SetBlank() {
    face_ = Face::Blank;
    // Only the empty face has a transparent background; the other two set alpha back to 1.
    SetBackgroundAlpha(0);
    Show(brokenGO, false);
    Show(infoGO, false);
    Show(newSlotGO, true);
}

void SaveSlotPanelCell::SetBroken() {
    face_ = Face::Broken;
    SetBackgroundAlpha(1);
    Show(brokenGO, true);
    Show(infoGO, false);
    Show(newSlotGO, false);
}

void SaveSlotPanelCell::SetData(const SaveSlotData& data) {
    face_ = Face::Data;
    SetBackgroundAlpha(1);
    Show(infoGO, true);
    Show(brokenGO, false);
    Show(newSlotGO, false);
    // The skin pictures are shapes here; the skin assets' sprite names have no art behind them.
    if (auto* label = kittySkinCountLabel.Get())
        label->text = fmt::format("x{}", data.unlockKittySkinCount);
    if (auto* label = toastSkinCountLabel.Get())
        label->text = fmt::format("x{}", data.unlockToastSkinCount);
    if (auto* label = totalTimeLabel.Get())
        label->text = SaveSlotFlow::FormatPlayTime(data.totalPlayTime);
    // Stops at the shorter list, so fewer marker objects than flags is allowed; spare objects keep
    // their state.
    for (size_t i = 0; i < unlockStateGOs.size() && i < data.worldUnlockState.size(); ++i)
        Show(unlockStateGOs[i], data.worldUnlockState[i]);
}

// Click and selection both end here, so one press may report twice; the panel merely sets the same
// index again.
void SaveSlotPanelCell::OnClick() {
    engine::Dispatch(this, GameEvent::SaveSlotCellSelected, SlotIndex);
}

void SaveSlotPanelCell::OnPointerClick(engine::ui::PointerEventData&) {
    OnClick();
}

void SaveSlotPanelCell::OnSelect(engine::ui::BaseEventData&) {
    OnClick();
}
