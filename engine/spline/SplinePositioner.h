#pragma once
// Keeps its object at one percent of a spline, moved off the path in the sample's frame; it is placed
// again only on Rebuild, so the object stays put while the path is being edited.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector2.h"

namespace engine {

class Spline;

class SplinePositioner : public Component {
public:
    Ref<Spline> spline;
    double percent = 0;
    // x along the frame's right, y along the point normal.
    Vector2 motionOffset;

    void SetMotionOffset(Vector2 offset) { motionOffset = offset; }
    void Rebuild();
};

} // namespace engine
