/*
 * Turns a spline into flat coloured quads in the draw list, anew on each draw. `DrawWorld` checks
 * the spline and range, then calls `Band` once for each strip across the width. `Band` walks the
 * samples, joins each to the one before, cuts the quad at the near plane, projects it and tints it
 * by fog. Later strips are added after the base band, so they lie over it.
 */
#include "game/hub/ride/course/RollerTrackRenderer.h"

#include "engine/render/DrawList.h"
#include "engine/render/Fog.h"
#include "engine/render/RenderContext.h"

#include <algorithm>
#include <cmath>

namespace {

// The near-plane depth a cut puts the band's end at, a hair in front of the plane.
constexpr float kNearMargin = 0.01f;

} // namespace

void RollerTrackRenderer::DrawWorld(engine::RenderContext& context) {
    const engine::Spline* path = spline.Get();
    // `Band` uses the spline unchecked and relies on this test. An empty or reversed range draws
    // nothing.
    if (!path || path->points().size() < 2 || !(clipTo > clipFrom))
        return;
    context.list->Record("RollerTrack", GetInstanceID());
    // Offsets are fractions of `width`, from -0.5 to 0.5: at width 3 each rail is 0.3 wide and the
    // core 0.48.
    Band(context, -0.5f, 0.5f, color);
    Band(context, -0.5f, -0.4f, railColor);
    Band(context, 0.4f, 0.5f, railColor);
    engine::Color core = color * 0.85f;
    // The scaling may darken alpha too, so the track's own alpha is put back.
    core.a = color.a;
    Band(context, -0.08f, 0.08f, core);
}

engine::Vector3 RollerTrackRenderer::drawPosition() const {
    const engine::Spline* path = spline.Get();
    if (!path || path->points().size() < 2)
        return Renderer::drawPosition();
    return path->EvaluatePosition(std::clamp(clipTo, 0.0, 1.0));
}

void RollerTrackRenderer::Band(engine::RenderContext& context, float from, float to, engine::Color tint) {
    const engine::Spline& path = *spline.Get();
    const double a = std::clamp(clipFrom, 0.0, 1.0), b = std::clamp(clipTo, 0.0, 1.0);
    const float length = path.CalculateLength(a, b);
    // A length of 100 at 0.5 per unit gives 50 samples, so 49 quads. The lower bound of 2 keeps
    // `count - 1` from being zero below; the upper one limits the cost of a long track.
    const int count = std::clamp(static_cast<int>(length * samplesPerUnit), 2, 2048);
    const engine::Fog& fog = engine::Fog::Scene();
    // Without perspective the plane lies so far back that nothing is cut.
    const float nearPlane = context.perspective ? context.nearClip + kNearMargin : -1e30f;
    engine::Vector3 lastLeft, lastRight;
    float lastDepth = 0;
    for (int i = 0; i < count; ++i) {
        const engine::SplineSample sample = path.Evaluate(a + (b - a) * i / (count - 1));
        const engine::Vector3 side = sample.rotation * engine::Vector3::right();
        engine::Vector3 left = sample.position + side * (from * width);
        engine::Vector3 right = sample.position + side * (to * width);
        const float depth = context.ViewDepth(sample.position);
        // A quad is dropped only when both ends are behind the plane. Depth is measured at the
        // track's centre, so both edges are cut at the same fraction.
        if (i > 0 && (depth >= nearPlane || lastDepth >= nearPlane)) {
            engine::Vector3 l0 = lastLeft, r0 = lastRight, l1 = left, r1 = right;
            // One end behind the near plane: cut the band where it crosses it.
            if (lastDepth < nearPlane) {
                // With the plane at 0.11, a last depth of -0.89 and a new one of 1.11, t is 1 / 2,
                // so the near edge moves halfway. The depths lie on opposite sides of the plane,
                // so the divisor is never zero.
                const float t = (nearPlane - lastDepth) / (depth - lastDepth);
                l0 = l0 + (l1 - l0) * t;
                r0 = r0 + (r1 - r0) * t;
            } else if (depth < nearPlane) {
                const float t = (nearPlane - lastDepth) / (depth - lastDepth);
                l1 = l0 + (l1 - l0) * t;
                r1 = r0 + (r1 - r0) * t;
            }
            engine::Vector2 p[4];
            if (context.Project(l0, p[0]) && context.Project(r0, p[1]) && context.Project(r1, p[2]) &&
                context.Project(l1, p[3])) {
                // Fog takes the uncut depths, with an end behind the camera counted as distance 0.
                const engine::Color near = fog.Apply(tint, std::max(lastDepth, 0.0f));
                const engine::Color far = fog.Apply(tint, std::max(depth, 0.0f));
                engine::DrawList& list = *context.list;
                const uint32_t base = list.Reserve(nullptr, 4, 6);
                list.Vertex(p[0], near * engine::Color(1, 1, 1, context.alpha));
                list.Vertex(p[1], near * engine::Color(1, 1, 1, context.alpha));
                list.Vertex(p[2], far * engine::Color(1, 1, 1, context.alpha));
                list.Vertex(p[3], far * engine::Color(1, 1, 1, context.alpha));
                // The corners run round the quad, so the two triangles share the diagonal from
                // corner 0 to corner 2.
                list.Triangle(base, base + 1, base + 2);
                list.Triangle(base, base + 2, base + 3);
            }
        }
        // Kept even when the quad was skipped, and uncut, so the next quad starts from the true
        // sample.
        lastLeft = left;
        lastRight = right;
        lastDepth = depth;
    }
}
