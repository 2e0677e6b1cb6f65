#pragma once
// A disc, pie, ring or arc; angles in radians, counter-clockwise from +x; the ring's thickness is
// centred on the radius.

#include "engine/render/ShapeRenderer.h"

namespace engine {

enum class DiscType { Disc, Pie, Ring, Arc };

class Disc final : public ShapeRenderer {
public:
    DiscType type = DiscType::Disc;
    float radius = 1.0f;
    float thickness = 0.1f;
    ThicknessSpace thicknessSpace = ThicknessSpace::Meters;
    float angRadiansStart = 0.0f;
    float angRadiansEnd = 6.2831853f;
    DashStyle dash;

protected:
    const char* shapeKind() const override { return "Disc"; }
    void Tessellate(Tessellator& shapes) override;
};

} // namespace engine
