#pragma once
// A torus drawn as its silhouette seen along its axis: a ring of `radius` and `thickness`.

#include "engine/render/ShapeRenderer.h"

namespace engine {

class Torus final : public ShapeRenderer {
public:
    float radius = 1.0f;
    float thickness = 0.5f;

protected:
    const char* shapeKind() const override { return "Torus"; }
    void Tessellate(Tessellator& shapes) override {
        shapes.Band({0, 0}, radius - thickness * 0.5f, radius + thickness * 0.5f, 0, 6.2831853f);
    }
};

} // namespace engine
