#pragma once
// One cart on the shelf: its name, author, level count and note, and the thumbnail of its first
// level. A click plays the cart; a right click or a long press opens the cart menu.

#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"

#include <memory>
#include <string>

namespace engine::ui {
class Image;
class Text;
} // namespace engine::ui
class LevelCartridgePanel;
struct LevelFolderData;

class LevelCartridgeCell : public engine::ui::Selectable,
                           public engine::ui::PointerClickHandler,
                           public engine::ui::SubmitHandler {
public:
    static constexpr const char* INFO_FORMAT = "{0} \nAuthor: {1} \nLevels:{2} \n{3}";

    engine::Ref<engine::ui::Text> titleLabel;
    engine::Ref<engine::ui::Text> infoLabel;
    engine::Ref<engine::ui::Image> rawImage;
    int index = 0;
    engine::Ref<LevelCartridgePanel> listView;
    std::shared_ptr<LevelFolderData> folderData;
    std::string folderPath;

    void SetFolderData(std::shared_ptr<LevelFolderData> data, const std::string& path);
    // The cart's name, or its folder's short path when it has none (kept in the head in memory).
    static std::string GetValidCartName(LevelFolderData& data, const std::string& path);
    // The info text; control characters of the cart's own texts show escaped, line breaks stay.
    static std::string BuildInfoText(const LevelFolderData& data, int levelCount);
    static std::string Escaped(const std::string& text);

    void OnPointerClick(engine::ui::PointerEventData& data) override;
    void OnSubmit() override;
    void OnPointerDown(engine::ui::PointerEventData& data) override;
    void OnPointerUp(engine::ui::PointerEventData& data) override;
    void Update() override;
    void OnDestroy() override;

private:
    float pressTime_ = -1;
    bool menuByPress_ = false;
};
