#pragma once
// Splits a track's drawing into `segmentCount` mesh pieces of equal share, piece i drawing from
// i / count to (i + 1) / count of the track, so that each piece can be culled on its own. A course
// tool: the ride's play never calls it.

#include "engine/core/Component.h"
#include "engine/render/SplineMeshRenderer.h"

#include <vector>

class RollerPathRenderer : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::SplineMeshRenderer>> splineMeshes;
    int segmentCount = 4;

    // Each piece shown with its share and rebuilt; with no count above 0 nothing changes.
    void Generate();
    // Every piece emptied, rebuilt and hidden.
    void Clear();
};
