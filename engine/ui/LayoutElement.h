#pragma once
// Overrides what the layout pass reads of an object: its minimum, preferred and flexible sizes (a
// negative value leaves that one to the object's own content), or no part in the layout at all.

#include "engine/core/Component.h"

namespace engine::ui {

class LayoutElement final : public Behaviour {
public:
    bool ignoreLayout = false;
    float minWidth = -1;
    float minHeight = -1;
    float preferredWidth = -1;
    float preferredHeight = -1;
    float flexibleWidth = -1;
    float flexibleHeight = -1;
};

} // namespace engine::ui
