#include "engine/ui/Image.h"

#include "engine/render/Tessellator.h"
#include "engine/render/Texture.h"

namespace engine::ui {

void Image::DrawGraphic(RenderContext& context, const glm::mat4& localToWorld, const Rect& rect) {
    context.list->Record("Image", GetInstanceID());
    Tessellator shapes(context, localToWorld);
    const Color color = drawColor();
    shapes.SetColor(color);
    const auto& shown = activeSprite();
    if (shown && shown->texture && shown->texture->width() > 0) {
        float tw = float(shown->texture->width()), th = float(shown->texture->height());
        shapes.TexturedQuad(rect.min(), rect.max(), shown->texture.get(),
                            {shown->rect.xMin() / tw, shown->rect.yMin() / th},
                            {shown->rect.xMax() / tw, shown->rect.yMax() / th});
        return;
    }
    shapes.RoundedRect(rect.center(), rect.width, rect.height, 0, 0, color, color);
}

} // namespace engine::ui
