/*
 * Keeps the blend-shape weights and turns them into the slice's size, which DrawWorld reads afresh
 * on each call to lay out two overlapping rounded rectangles.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include "engine/core/Transform.h"
#include "engine/render/Tessellator.h"

#include <algorithm>

namespace engine {

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float value) {
    if (index >= 0 && index < BlendShapeCount)
        weights_[index] = value;
}

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
    return index >= 0 && index < BlendShapeCount ? weights_[index] : 0.0f;
}

Vector2 SkinnedMeshRenderer::SliceSize() const {
    // Weights are not clamped: 100 gives 1.5, 50 gives 1.25, and a negative weight shrinks the
    // slice below 1.
    return {1.0f + 0.005f * weights_[JumpShape], 1.0f + 0.005f * weights_[ExtrusionShape]};
}

void SkinnedMeshRenderer::DrawWorld(RenderContext& context) {
    context.list->Record("SkinnedMeshRenderer", GetInstanceID());
    Tessellator shapes(context, transform()->localToWorldMatrix());
    const Vector2 size = SliceSize();
    const Color tint = MaterialTint();
    // A slice of bread inside its 1 × 1 box: a rounded crown over the top half, a narrower body below.
    shapes.RoundedRect({0, -size.y * 0.175f}, size.x * 0.9f, size.y * 0.65f, size.x * 0.08f, 0, tint, tint);
    // At height 1 the body spans -0.5 to 0.15 and the crown 0 to 0.5, so the overlap covers the
    // crown's rounded lower corners.
    shapes.RoundedRect({0, size.y * 0.25f}, size.x, size.y * 0.5f, std::min(size.x, size.y) * 0.25f, 0, tint,
                       tint);
}

} // namespace engine
