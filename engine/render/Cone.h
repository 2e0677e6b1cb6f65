#pragma once
// A cone drawn as its side silhouette: a triangle with the base of `radius` at the origin and the tip
// `length` up.

#include "engine/render/ShapeRenderer.h"

namespace engine {

class Cone final : public ShapeRenderer {
public:
    float radius = 1.0f;
    float length = 1.5f;

protected:
    const char* shapeKind() const override { return "Cone"; }
    void Tessellate(Tessellator& shapes) override { shapes.Triangle({-radius, 0}, {radius, 0}, {0, length}); }
};

} // namespace engine
