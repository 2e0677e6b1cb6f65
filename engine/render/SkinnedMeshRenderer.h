#pragma once
// A deformable mesh with blend-shape weights by index (0 to 100 each, as authored, though any value
// is kept). With no skinned meshes of our own it draws the toast's slice: a rounded rectangle whose
// height grows with shape 0 (the extrusion) and whose width grows with shape 1 (the jump stretch).

#include "engine/render/Renderer.h"

#include <vector>

namespace engine {

class SkinnedMeshRenderer final : public Renderer {
public:
    // The number of shapes the mesh has; weights beyond it are neither kept nor read.
    static constexpr int BlendShapeCount = 2;
    static constexpr int ExtrusionShape = 0;
    static constexpr int JumpShape = 1;

    // Sets the weight of shape `index`; an index outside the mesh is ignored.
    void SetBlendShapeWeight(int index, float value);
    // The weight of shape `index`; 0 outside the mesh.
    float GetBlendShapeWeight(int index) const;

    // The slice's size in its local plane for the current weights: 1 × 1 at rest, each shape at
    // 100 adding half again along its axis.
    Vector2 SliceSize() const;

    void DrawWorld(RenderContext& context) override;

private:
    float weights_[BlendShapeCount] = {};
};

} // namespace engine
