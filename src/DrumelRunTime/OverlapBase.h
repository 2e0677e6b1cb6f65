#pragma once
// Base of the overlap query components: a layer mask and a result buffer made once, so that asking
// what lies inside a shape allocates nothing.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

#include <vector>

namespace engine::phys3d {
class Collider;
} // namespace engine::phys3d

class OverlapBase : public engine::Behaviour {
public:
    engine::LayerMask layerMask = engine::LayerMask::Everything();
    int overlapCount = 0;
    // Raw pointers are valid only until the next frame's removals; read them right after a query.
    std::vector<engine::phys3d::Collider*> hitResult;

    bool hasOverlaped() const { return overlapCount > 0; }
    virtual bool Overlap() { return false; }
};
