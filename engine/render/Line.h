#pragma once
// A straight line between two local points, optionally dashed.

#include "engine/math/Vector3.h"
#include "engine/render/ShapeRenderer.h"

namespace engine {

class Line final : public ShapeRenderer {
public:
    Vector3 start{0, 0, 0};
    Vector3 end{1, 0, 0};
    float thickness = 0.1f;
    ThicknessSpace thicknessSpace = ThicknessSpace::Meters;
    DashStyle dash;

protected:
    const char* shapeKind() const override { return "Line"; }
    void Tessellate(Tessellator& shapes) override;
};

} // namespace engine
