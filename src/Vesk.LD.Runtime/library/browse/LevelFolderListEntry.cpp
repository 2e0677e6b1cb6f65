/*
 * Forwards a row's clicks to its list view by row number, and keeps the label twice: drawn with
 * markup and plain for the trace.
 */
#include "Vesk.LD.Runtime/library/browse/LevelFolderListEntry.h"

#include "Vesk.LD.Runtime/library/browse/LevelFolderListView.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <regex>

void LevelFolderListEntry::Init(LevelFolderListView* view, int row) {
    listView = view;
    index = row;
}

void LevelFolderListEntry::SetText(const std::string& text) {
    // The one whitespace after a tag goes with it: "<sprite=34> New Folder" becomes "New Folder".
    static const std::regex markup("<[^>]*>\\s?");
    plain_ = std::regex_replace(text, markup, "");
    if (engine::ui::Text* label = mainLabel.Get())
        label->text = LevelFolderListView::ShownLabel(text);
}

void LevelFolderListEntry::SetIsTitle(bool isTitle) {
    if (engine::ui::Image* image = mainImage.Get())
        image->color = isTitle ? titleColor : entryColor;
}

void LevelFolderListEntry::OnClick(bool rightButton) {
    if (LevelFolderListView* view = listView.Get())
        view->OnClick(index, rightButton);
}

void LevelFolderListEntry::OnPointerClick(engine::ui::PointerEventData& /*data*/) {
    OnClick(false);
}

void LevelFolderListEntry::OnSubmit() {
    // Submit counts as a left click; right clicks are found by the view's Update.
    OnClick(false);
}
