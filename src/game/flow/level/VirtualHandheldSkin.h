#pragma once
// The frame picture around the small screen of an upright phone: shown or hidden, and placed at the
// small screen's height within its canvas area.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Transform;
namespace ui {
class RectTransform;
}
} // namespace engine

class VirtualHandheldSkin : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> skinTransform;
    engine::Ref<engine::ui::RectTransform> rootTransform;
    float unitHeight = 1.0f;

    void SetEnable(bool state);
    // The frame goes to the local height `rootTransform`'s height × `unitPos`.
    void SetHeightByUnitPos(float unitPos);
};
