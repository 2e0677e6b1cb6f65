#pragma once
// One tag chip of the level list's filter bar: a click selects or drops the tag for the opened
// folder, and a level cell dropped on it adds the tag to the level's name or takes it out.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string>

namespace engine {
class GameObject;
}
namespace engine::ui {
class Text;
}

class LevelListPanelTagItem : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Text> tagLabel;
    engine::Ref<engine::GameObject> unSelectedVisual;
    engine::Ref<engine::GameObject> selectedVisual;
    std::string tagData;
    bool isSelected = false;

    void SetTag(const std::string& tag);
    void SetSelected(bool newState);
    // Raises the tag's change with the opposite of its selection.
    void OnSubmmit();
};
