#pragma once
// Draws a ride's track as seen from a perspective camera: a band of `width` lying along the spline,
// turned with each sample's frame, with a darker core and rails at its edges, faded into the scene's
// fog by distance. Drawn between two clip fractions (the track mesh splitter's pieces). The part of a
// band behind the camera's near plane is cut at the plane, so the track under the rider reaches the
// picture's edge.

#include "engine/math/Color.h"
#include "engine/render/Renderer.h"
#include "engine/spline/Spline.h"

namespace engine {
struct RenderContext;
}

class RollerTrackRenderer final : public engine::Renderer {
public:
    engine::Ref<engine::Spline> spline;
    float width = 3;
    engine::Color color{0.93f, 0.74f, 0.42f, 1};
    engine::Color railColor{0.55f, 0.33f, 0.18f, 1};
    double clipFrom = 0;
    double clipTo = 1;
    // Samples per unit of length, so that a bend stays smooth.
    float samplesPerUnit = 0.5f;

    void SetClipRange(double from, double to) {
        clipFrom = from;
        clipTo = to;
    }
    void DrawWorld(engine::RenderContext& context) override;
    // The far end of the drawn range: the piece the rider stands on is drawn while any of it lies
    // ahead, and farther pieces sort behind nearer ones.
    engine::Vector3 drawPosition() const override;

private:
    void Band(engine::RenderContext& context, float from, float to, engine::Color tint);
};
