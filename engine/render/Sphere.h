#pragma once
// A sphere drawn as its silhouette: a disc of its radius facing the camera's plane.

#include "engine/render/ShapeRenderer.h"

namespace engine {

class Sphere final : public ShapeRenderer {
public:
    float radius = 1.0f;

protected:
    const char* shapeKind() const override { return "Sphere"; }
    void Tessellate(Tessellator& shapes) override { shapes.Pie({0, 0}, radius, 0, 6.2831853f); }
};

} // namespace engine
