#pragma once
// A sized visual whose pieces are moved and stretched, never copied: a nine-slice keeps its corners
// and stretches its edges and middle; a three-slice is one row with a stretched centre.

#include "game/gadgets/SliceVisual.h"

namespace engine {
class Transform;
}

class SliceStretchVisual : public SliceVisual {
public:
    bool isNineSlice = false;
    engine::Ref<engine::Transform> topLeftTF;
    engine::Ref<engine::Transform> topRightTF;
    engine::Ref<engine::Transform> topCenterTF;
    engine::Ref<engine::Transform> middleLeftTF;
    engine::Ref<engine::Transform> middleRightTF;
    engine::Ref<engine::Transform> middleCenterTF;
    engine::Ref<engine::Transform> bottomLeftTF;
    engine::Ref<engine::Transform> bottomRightTF;
    engine::Ref<engine::Transform> bottomCenterTF;

    void SetVisualSize(float width, float height) override;
};
