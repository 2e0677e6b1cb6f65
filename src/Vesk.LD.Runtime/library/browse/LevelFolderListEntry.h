#pragma once
// One row of the folder column: a folder, the archive toggle or "New Folder". A click or "UI Submit"
// acts on it through the column's view; a level cell dropped on it goes to that folder.

#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/ui/Selectable.h"

#include <string>

namespace engine::ui {
class Image;
class Text;
} // namespace engine::ui
class LevelFolderListView;

class LevelFolderListEntry : public engine::ui::Selectable,
                             public engine::ui::PointerClickHandler,
                             public engine::ui::SubmitHandler {
public:
    engine::Ref<engine::ui::Image> mainImage;
    engine::Ref<engine::ui::Text> mainLabel;
    engine::Color titleColor{0.95f, 0.7f, 0.2f, 1};
    engine::Color entryColor{0.26f, 0.28f, 0.36f, 1};
    std::string orgMainLabelText;
    engine::Ref<LevelFolderListView> listView;
    int index = 0;

    void Init(LevelFolderListView* view, int row);
    void SetText(const std::string& text);
    void SetOriginText(const std::string& text) { orgMainLabelText = text; }
    void SetIsTitle(bool isTitle);
    void SetSelection(bool state) { SetIsTitle(state); }
    // The row's text without markup, as the trace shows it.
    const std::string& plainText() const { return plain_; }

    void OnClick(bool rightButton);
    void OnPointerClick(engine::ui::PointerEventData& data) override;
    void OnSubmit() override;

private:
    std::string plain_;
};
