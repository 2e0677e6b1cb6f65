#pragma once
// A tool button of the side bar: its highlight shows that its tool is the one in use.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine::ui {
class Image;
}

class LdToolUiButton : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> selectedBG;
    engine::Ref<engine::ui::Image> mainImage;

    void SetSelected(bool state);
    bool IsSelected() const;
};
