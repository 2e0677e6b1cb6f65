/*
 * Passes one rounded rectangle to the tessellator; gradient ends keep their own RGB and take only
 * the alpha of `color` as a multiplier.
 */
#include "engine/render/Rectangle.h"

namespace engine {

void Rectangle::Tessellate(Tessellator& shapes) {
    bool gradient = fill == RectangleFill::LinearGradient && !hollow;
    Color start = gradient ? fillColorStart * Color(1, 1, 1, color.a) : color;
    Color end = gradient ? fillColorEnd * Color(1, 1, 1, color.a) : color;
    shapes.RoundedRect({0, 0}, width, height, cornerRadius, hollow ? thickness : 0.0f, start, end);
}

} // namespace engine
