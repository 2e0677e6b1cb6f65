/*
 * Hands a segment to the tessellator, a pixel thickness first turned into units.
 */
#include "engine/render/Line.h"

namespace engine {

void Line::Tessellate(Tessellator& shapes) {
    float t = thicknessSpace == ThicknessSpace::Pixels ? thickness * shapes.UnitsPerPixel() : thickness;
    shapes.Line(start, end, t, dash);
}

} // namespace engine
