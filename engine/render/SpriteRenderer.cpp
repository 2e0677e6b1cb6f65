/*
 * Draws either a textured quad placed around the sprite's pivot or, when there is no usable
 * texture, a plain rectangle centred on the object.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/Transform.h"
#include "engine/render/Tessellator.h"
#include "engine/render/Texture.h"

namespace engine {

void SpriteRenderer::DrawWorld(RenderContext& context) {
    context.list->Record("SpriteRenderer", GetInstanceID());
    Tessellator shapes(context, transform()->localToWorldMatrix());
    Color tint = color * MaterialTint();
    shapes.SetColor(tint);
    if (!sprite || !sprite->texture || sprite->texture->width() <= 0) {
        shapes.RoundedRect({0, 0}, size.x, size.y, 0, 0, tint, tint);
        return;
    }
    Vector2 world = sprite->size();
    // The pivot lands on the local origin: a 2 × 1 sprite with pivot (0.5, 0) spans (-1, 0) to (1,
    // 1).
    Vector2 min{-sprite->pivot.x * world.x, -sprite->pivot.y * world.y};
    Vector2 max = min + world;
    float tw = float(sprite->texture->width()), th = float(sprite->texture->height());
    Vector2 uvMin{sprite->rect.xMin() / tw, sprite->rect.yMin() / th};
    Vector2 uvMax{sprite->rect.xMax() / tw, sprite->rect.yMax() / th};
    // Flipping swaps texture coordinates only, so the picture mirrors inside an unmoved quad, even
    // with an off-centre pivot.
    if (flipX)
        std::swap(uvMin.x, uvMax.x);
    if (flipY)
        std::swap(uvMin.y, uvMax.y);
    shapes.TexturedQuad(min, max, sprite->texture.get(), uvMin, uvMax);
}

} // namespace engine
