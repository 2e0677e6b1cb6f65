#pragma once
// Turns 2D shapes given in an object's local plane into screen triangles in a draw list: fans, bands,
// arcs with as many segments as their size on screen needs, dashed lines and arcs, rounded rectangles with
// gradients. Nothing allocates once the draw list is warm.

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/RenderContext.h"

#include <glm/mat4x4.hpp>

namespace engine {

class Texture;

// Dash lengths in the shape's units; the offset is a fraction of one period (dash + spacing).
struct DashStyle {
    bool enabled = false;
    float size = 1.0f;
    float spacing = 1.0f;
    float offset = 0.0f;
};

class Tessellator {
public:
    Tessellator(const RenderContext& context, const glm::mat4& localToWorld);

    void SetColor(Color color) { color_ = color; }
    const RenderContext& context() const { return context_; }

    // Segments for an arc of that span and radius (local units): each covers about 4 pixels of the arc,
    // at least one per 45 degrees so that large arcs stay round, at most 128.
    int ArcSegments(float spanRadians, float radius) const;

    // A filled disc or pie slice (angles in radians, counter-clockwise from +x).
    void Pie(Vector2 center, float radius, float angleStart, float angleEnd);
    // A band from `inner` to `outer` radius over the angles, optionally dashed along the mid radius.
    void Band(Vector2 center, float inner, float outer, float angleStart, float angleEnd,
              const DashStyle& dash = {});
    void Line(Vector2 a, Vector2 b, float thickness, const DashStyle& dash = {});
    // Centred on `center`; `border` > 0 draws only the border; the fill runs from `start` (left) to `end`
    // (right).
    void RoundedRect(Vector2 center, float width, float height, float radius, float border, Color start,
                     Color end);
    void Triangle(Vector2 a, Vector2 b, Vector2 c);
    // An axis-aligned quad in local units with texture coordinates (0,0) bottom-left to (1,1).
    void TexturedQuad(Vector2 min, Vector2 max, const Texture* texture, Vector2 uvMin = {0, 0},
                      Vector2 uvMax = {1, 1});

    // A closed band between two outlines of `count` points, each side with its own colour (soft edges).
    void Ring(const Vector2* outer, const Vector2* inner, int count, Color outerColor, Color innerColor,
              bool closed = true);
    // A fan from `center` through `count` outline points (open: the last point does not join the first).
    void FanPoints(Vector2 center, const Vector2* points, int count);

    // How many local units one pixel spans at the object's position.
    float UnitsPerPixel() const { return unitsPerPixel_; }

private:
    bool Project(Vector2 local, Vector2& screen) const;
    void Fan(const Vector2* outline, int count, Vector2 center, const Color* colors,
             const Color& centerColor);
    // A fan whose outline point i and its colour come from `vertexAt(i, point, color)`.
    template <class VertexAt>
    void FanOf(Vector2 center, int count, const Color& centerColor, VertexAt vertexAt);
    // A band whose point pair i comes from `pointsAt(i, outer, inner)`.
    template <class PointsAt>
    void RingOf(int count, Color32 outerColor, Color32 innerColor, bool closed, PointsAt pointsAt);
    void Strip(const Vector2* outer, const Vector2* inner, int count, bool closed);
    void RingVertices(const Vector2* outer, const Vector2* inner, int count, Color32 outerColor,
                      Color32 innerColor, bool closed);
    // The two triangles of each quad between consecutive point pairs from `base` on.
    void StripIndices(uint32_t base, int count, bool closed);
    void BandRange(Vector2 center, float inner, float outer, float a0, float a1);

    const RenderContext& context_;
    RenderContext::PlaneProjection projection_;
    Color color_ = Color::white();
    float unitsPerPixel_ = 1.0f;
};

} // namespace engine
