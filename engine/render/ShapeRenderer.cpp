/*
 * Records the draw, then has the subclass's Tessellate emit its geometry through a tessellator
 * preset with matrix and colour.
 */
#include "engine/render/ShapeRenderer.h"

#include "engine/core/Transform.h"

namespace engine {

void ShapeRenderer::DrawWorld(RenderContext& context) {
    context.list->Record(shapeKind(), GetInstanceID());
    Tessellator shapes(context, transform()->localToWorldMatrix());
    shapes.SetColor(color);
    Tessellate(shapes);
}

} // namespace engine
