#pragma once
// A visual that follows the scale of a resizable body at a fixed offset taken while authoring, so
// its border keeps its thickness however the body is sized.

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

class ScaleAdaptVisual : public engine::Behaviour {
public:
    // The followed body's reference scale.
    engine::Vector3 sourceScale{1, 1, 1};
    engine::Vector3 scaleOffset;

    // Takes the offset between the reference scale and this visual's own.
    void OnSourceScaleChanged();
    void SetScale(engine::Vector3 scale);
};
