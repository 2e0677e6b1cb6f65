#pragma once
// Moves a transform while its control is pressed: `selectedOffset` pressed, `unselectedOffset`
// released; selection changes nothing.

#include "game/ui/settings/looks/SwappaleGui.h"

#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

class SwappaleTransformOffset : public SwappaleGui {
public:
    engine::Ref<engine::Transform> mainTransform;
    engine::Vector3 selectedOffset;
    engine::Vector3 unselectedOffset;

    void SetPressed(bool isPressed, bool isDarkMode) override;
};
