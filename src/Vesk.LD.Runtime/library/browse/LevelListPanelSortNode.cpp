/*
 * Draws the filter bar from a shared filter and the tag names, and turns button clicks into
 * events. UpdateDisplay stores the filter, replaces the whole chip row and then refreshes the
 * labels and the description field. The two button handlers change no filter state themselves;
 * they only dispatch an event, and not while the game is loading. ChangeTagDesc writes to the
 * filter from the last UpdateDisplay.
 */
#include "Vesk.LD.Runtime/library/browse/LevelListPanelSortNode.h"

#include "Drumel.Common/GameLauncher.h"
#include "Vesk.LD.Runtime/library/browse/LevelListPanelTagItem.h"
#include "Vesk.LD.Runtime/model/LDEvent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/events/EventBus.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

#include <algorithm>

void LevelListPanelSortNode::UpdateDisplay(std::shared_ptr<FolderFilter> filter,
                                           const std::vector<std::string>& allTags) {
    folderFilter = std::move(filter);
    // Deferred: the click that changed the filter may still be running on a chip.
    for (const auto& chip : chips_)
        if (LevelListPanelTagItem* item = chip.Get()) {
            // Hidden at once because the destroy comes later; otherwise the old chips could show
            // beside the new row.
            item->gameObject()->SetActive(false);
            engine::Destroy(item->gameObject());
        }
    chips_.clear();
    engine::Transform* parent = tagParent.Get();
    if (buildChip && parent) {
        for (const std::string& tag : allTags) {
            // The index is the row's length before the chip is added, so the third tag gets 2. The
            // result is used unchecked, so buildChip must return a chip.
            LevelListPanelTagItem* chip = buildChip(parent, static_cast<int>(chips_.size()));
            chip->gameObject()->SetActive(true);
            chip->SetTag(tag);
            chip->SetSelected(folderFilter && folderFilter->ContainsTag(tag));
            chips_.emplace_back(chip);
        }
    }
    const FolderFilter shown = folderFilter ? *folderFilter : FolderFilter{};
    if (engine::ui::Text* label = tagFilterLabel.Get()) {
        const int mode = static_cast<int>(shown.tagFilterType);
        // A mode outside 0 to 3 must not index the table: 3 shows "NOT", 7 shows "OR".
        label->text = mode >= 0 && mode < 4 ? TAG_OPERATE_STR[mode] : "OR";
    }
    if (engine::ui::Text* label = sortLabel.Get()) {
        const auto match =
            std::find_if(displaySortData.begin(), displaySortData.end(), [&](const auto& entry) {
                return entry.displaySortEnum == static_cast<int>(shown.sortType);
            });
        // Without a filter the first entry is shown, whatever its sort number. With a filter whose
        // order has no entry, the label keeps its old text.
        if (!folderFilter && !displaySortData.empty())
            label->text = displaySortData.front().displaySortText;
        else if (match != displaySortData.end())
            label->text = match->displaySortText;
    }
    if (engine::ui::InputField* field = tagDescInputField.Get()) {
        const bool show = folderFilter && folderFilter->hasTags();
        field->gameObject()->SetActive(show);
        if (show) {
            // Several descriptions can be read but not edited; ChangeTagDesc accepts only a single
            // tag too.
            field->interactable = folderFilter->tags->size() == 1;
            field->SetTextWithoutNotify(folderFilter->GetTagsDescriptions());
        }
    }
}

void LevelListPanelSortNode::SortTypeButtonSubmmit() {
    if (!GameLauncher::InLoadingState)
        engine::Dispatch(this, LDEvent::LevelFolderSortTypeChanged);
}

void LevelListPanelSortNode::FolderTagFilterChanged() {
    if (!GameLauncher::InLoadingState)
        engine::Dispatch(this, LDEvent::LevelFolderTagFilterChanged);
}

void LevelListPanelSortNode::ChangeTagDesc(const std::string& newDesc) {
    if (folderFilter && folderFilter->tags && folderFilter->tags->size() == 1)
        folderFilter->ChangedTagsDescription(folderFilter->tags->front(), newDesc);
}

std::vector<LevelListPanelTagItem*> LevelListPanelSortNode::Chips() const {
    std::vector<LevelListPanelTagItem*> out;
    for (const auto& chip : chips_)
        if (LevelListPanelTagItem* item = chip.Get())
            out.push_back(item);
    return out;
}
