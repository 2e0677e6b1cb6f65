/*
 * Draws a sprite as one textured quad, or a plain rectangle when there is no usable texture. Two
 * separate records save work: drawn_ holds the image's own inputs, which DrawsAsLastDrawn compares
 * with the present ones, and kept_ holds the rectangle's recorded triangles, appended again while
 * the rect, colour, context values and both matrices match bit for bit.
 */
#include "engine/ui/Image.h"

#include "engine/render/RenderContext.h"
#include "engine/render/Tessellator.h"
#include "engine/render/Texture.h"
#include "engine/ui/SameBits.h"

#include <cstring>

namespace engine::ui {

// Reads the sprite's rect and the texture's size afresh, so a sprite edited in place is noticed
// although its pointer is the same. Without a sprite those fields stay zero.
Image::DrawnLooks Image::Looks() const {
    DrawnLooks looks;
    if (const Sprite* shown = activeSprite().get()) {
        looks.sprite = shown;
        looks.texture = shown->texture.get();
        if (shown->texture)
            looks.width = shown->texture->width(), looks.height = shown->texture->height();
        looks.spriteRect[0] = shown->rect.x, looks.spriteRect[1] = shown->rect.y;
        looks.spriteRect[2] = shown->rect.width, looks.spriteRect[3] = shown->rect.height;
    }
    const Color c = drawColor();
    looks.color[0] = c.r, looks.color[1] = c.g, looks.color[2] = c.b, looks.color[3] = c.a;
    return looks;
}

bool Image::DrawsAsLastDrawn() const {
    const DrawnLooks now = Looks();
    return hasDrawn_ && SameBits(&now, &drawn_, sizeof(DrawnLooks));
}

void Image::DrawGraphic(RenderContext& context, const glm::mat4& localToWorld, const Rect& rect) {
    context.list->Record("Image", GetInstanceID());
    // Taken ahead of the branches, so every way out of this method leaves a current snapshot.
    drawn_ = Looks();
    hasDrawn_ = true;
    const Color color = drawColor();
    const auto& shown = activeSprite();
    if (shown && shown->texture && shown->texture->width() > 0) {
        Tessellator shapes(context, localToWorld);
        shapes.SetColor(color);
        float tw = float(shown->texture->width()), th = float(shown->texture->height());
        // Dividing by the texture's size turns the sprite's rect into 0 to 1 coordinates: x from
        // 64 to 128 in a texture 256 wide becomes 0.25 to 0.5.
        shapes.TexturedQuad(rect.min(), rect.max(), shown->texture.get(),
                            {shown->rect.xMin() / tw, shown->rect.yMin() / th},
                            {shown->rect.xMax() / tw, shown->rect.yMax() / th});
        return;
    }
    ShapeLooks looks;
    looks.rect[0] = rect.x, looks.rect[1] = rect.y, looks.rect[2] = rect.width, looks.rect[3] = rect.height;
    looks.color[0] = color.r, looks.color[1] = color.g, looks.color[2] = color.b, looks.color[3] = color.a;
    looks.alpha = context.alpha;
    looks.nearClip = context.nearClip;
    looks.perspective = context.perspective ? 1 : 0;
    if (hasKept_ && std::memcmp(keptToWorld_, &localToWorld[0][0], sizeof(keptToWorld_)) == 0 &&
        std::memcmp(keptToScreen_, &context.worldToScreen[0][0], sizeof(keptToScreen_)) == 0 &&
        SameBits(&looks, &keptLooks_, sizeof(ShapeLooks))) {
        context.list->Append(kept_);
        return;
    }
    const DrawList::Mark mark = context.list->Here();
    Tessellator shapes(context, localToWorld);
    shapes.SetColor(color);
    shapes.RoundedRect(rect.center(), rect.width, rect.height, 0, 0, color, color);
    // When KeepSince answers false, the next call tessellates again, whatever the keys stored
    // below say.
    hasKept_ = context.list->KeepSince(mark, kept_);
    std::memcpy(keptToWorld_, &localToWorld[0][0], sizeof(keptToWorld_));
    std::memcpy(keptToScreen_, &context.worldToScreen[0][0], sizeof(keptToScreen_));
    keptLooks_ = looks;
}

} // namespace engine::ui
