/*
 * Sends the shape's settings to one tessellator call: Pie for the two solid types, Band for the
 * two outlined ones.
 */
#include "engine/render/Disc.h"

namespace engine {

void Disc::Tessellate(Tessellator& shapes) {
    constexpr float kFull = 6.2831853f;
    float t = thicknessSpace == ThicknessSpace::Pixels ? thickness * shapes.UnitsPerPixel() : thickness;
    switch (type) {
    case DiscType::Disc:
        shapes.Pie({0, 0}, radius, 0, kFull);
        break;
    case DiscType::Pie:
        shapes.Pie({0, 0}, radius, angRadiansStart, angRadiansEnd);
        break;
    case DiscType::Ring:
        // Half of t goes to each side: radius 1 with t 0.1 gives a band from 0.95 to 1.05.
        shapes.Band({0, 0}, radius - t * 0.5f, radius + t * 0.5f, 0, kFull, dash);
        break;
    case DiscType::Arc:
        shapes.Band({0, 0}, radius - t * 0.5f, radius + t * 0.5f, angRadiansStart, angRadiansEnd, dash);
        break;
    }
}

} // namespace engine
