#pragma once
// The level list's filter bar: the sort button with the current order, the tag-mode button, a chip
// per tag found in the folder's level names, and the description field of the selected tag.

#include "Vesk.LD.Runtime/model/FolderFilter.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Transform;
} // namespace engine
namespace engine::ui {
class InputField;
class Text;
} // namespace engine::ui
class LevelListPanelTagItem;

struct LevelListPanelSortNodeData {
    std::string displaySortText;
    int displaySortEnum = 0;
};

class LevelListPanelSortNode : public engine::Behaviour {
public:
    static constexpr const char* TAG_OPERATE_STR[] = {"NONE", "ARE", "OR", "NOT"};

    engine::Ref<engine::ui::Text> sortLabel;
    engine::Ref<engine::ui::Text> tagFilterLabel;
    engine::Ref<engine::ui::InputField> tagDescInputField;
    // Builds chip `index` of the row under the parent.
    std::function<LevelListPanelTagItem*(engine::Transform* parent, int index)> buildChip;
    engine::Ref<engine::Transform> tagParent;
    std::vector<LevelListPanelSortNodeData> displaySortData;
    std::shared_ptr<FolderFilter> folderFilter;

    void UpdateDisplay(std::shared_ptr<FolderFilter> filter, const std::vector<std::string>& allTags);
    void SortTypeButtonSubmmit();
    void FolderTagFilterChanged();
    void ChangeTagDesc(const std::string& newDesc);
    std::vector<LevelListPanelTagItem*> Chips() const;

private:
    std::vector<engine::Ref<LevelListPanelTagItem>> chips_;
};
