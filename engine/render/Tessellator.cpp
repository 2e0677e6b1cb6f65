/*
 * Turns shapes in a local plane into vertices and triangles in the render context's draw list. The
 * constructor fixes one projection and one pixel size from the object's matrix, and the shape
 * methods send their points through that projection, so an instance serves a single placement.
 * Most filled shapes go through FanOf and bands through RingOf; both ask a callable for point i.
 * SetColor applies from the next shape on, to shapes that take no colour of their own. The context
 * is held by reference and must outlive the tessellator.
 */
#include "engine/render/Tessellator.h"

#include "engine/render/DrawList.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

namespace {
constexpr int kMaxSegments = 128;
constexpr float kTwoPi = 6.28318530717958647692f;

Color32 Faded(Color c, float alpha) {
    // The fade is applied to the float alpha, before the colour is reduced to 8 bits per channel.
    c.a *= alpha;
    return Color32(c);
}

constexpr int kCorner = 8;
// Nine points per corner, as both ends of the quarter arc are kept. One corner's last direction
// equals the next corner's first, but they are used around different arc centres, and the gap
// between those two points is a straight side.
constexpr int kCornerPoints = 4 * (kCorner + 1);

// The unit directions of a rounded rectangle's corner arcs, counter-clockwise from the top-right
// corner's start: the same for every rectangle, so worked out once.
std::array<Vector2, kCornerPoints> CornerDirections() {
    std::array<Vector2, kCornerPoints> directions;
    int count = 0;
    for (int c = 0; c < 4; ++c) {
        for (int i = 0; i <= kCorner; ++i) {
            // The bracket counts quarter turns: c = 1 and i = 4 give 1.5, which is 135 degrees.
            float a = (float(c) + float(i) / float(kCorner)) * kTwoPi * 0.25f;
            directions[size_t(count++)] = {std::cos(a), std::sin(a)};
        }
    }
    return directions;
}

const std::array<Vector2, kCornerPoints> kCornerDirections = CornerDirections();
} // namespace

Tessellator::Tessellator(const RenderContext& context, const glm::mat4& localToWorld)
    : context_(context), projection_(context.ProjectPlane(context.worldToScreen * localToWorld)) {
    glm::vec4 origin = localToWorld * glm::vec4(0, 0, 0, 1);
    glm::vec4 unitX = localToWorld * glm::vec4(1, 0, 0, 0);
    // The w of 0 keeps the translation out, so this is the world length of the local x axis; the y
    // axis is not measured.
    float scale = std::sqrt(unitX.x * unitX.x + unitX.y * unitX.y + unitX.z * unitX.z);
    float depth = context.ViewDepth({origin.x, origin.y, origin.z});
    // With a scale of 2 and 0.01 world units per pixel, a pixel spans 0.005 local units. A scale
    // near zero counts as 1 to avoid the division. The value is taken at the object's origin and
    // used for the whole shape.
    unitsPerPixel_ = context.UnitsPerPixelAt(depth) / (scale > 1e-6f ? scale : 1.0f);
}

// Takes the larger of two counts. At one unit per pixel a full circle of radius 50 is about 314
// pixels long and gets 79 segments; one of radius 2 needs 4 by length but gets 8 by angle.
int Tessellator::ArcSegments(float spanRadians, float radius) const {
    float span = std::fabs(spanRadians);
    float pixels = span * std::fabs(radius) / (unitsPerPixel_ > 0 ? unitsPerPixel_ : 1.0f);
    if (!std::isfinite(pixels))
        return kMaxSegments;
    // Capping the pixels at 512 before the cast keeps a huge arc from overflowing the int; 512 / 4
    // is already the maximum of 128.
    int byLength = int(std::ceil(std::min(pixels, float(kMaxSegments * 4)) / 4.0f));
    int byAngle = int(std::ceil(span / (kTwoPi / 8.0f)));
    return std::clamp(std::max(byLength, byAngle), 1, kMaxSegments);
}

bool Tessellator::Project(Vector2 local, Vector2& screen) const {
    return projection_.Apply(local, screen);
}

template <class VertexAt>
void Tessellator::FanOf(Vector2 center, int count, const Color& centerColor, VertexAt vertexAt) {
    if (count < 2)
        return;
    Vector2 projected;
    // Every triangle shares the centre, so without its projection the whole fan is dropped, before
    // anything is reserved.
    if (!Project(center, projected))
        return;
    DrawList& list = *context_.list;
    // One vertex more than the outline has, for the centre. The fan is open, so count points make
    // count - 1 triangles.
    const uint32_t base = list.Reserve(nullptr, size_t(count) + 1, size_t(count - 1) * 3);
    DrawVertex* vertex = list.AppendVertices(size_t(count) + 1);
    *vertex++ = {projected, Faded(centerColor, context_.alpha), {0, 0}};
    // A copy the vertex writes cannot alias, so that it stays in registers.
    const RenderContext::PlaneProjection projection = projection_;
    for (int i = 0; i < count; ++i) {
        Vector2 local, p;
        Color32 color;
        vertexAt(i, local, color);
        // A point that cannot be projected takes the centre's place. The triangles that use it
        // shrink to no area, and the vertex count still matches what was reserved.
        if (!projection.Apply(local, p))
            p = projected;
        *vertex++ = {p, color, {0, 0}};
    }
    uint32_t* index = list.AppendIndices(size_t(count - 1) * 3);
    for (uint32_t i = 0; i + 1 < uint32_t(count); ++i) {
        *index++ = base;
        *index++ = base + 1 + i;
        *index++ = base + 2 + i;
    }
}

void Tessellator::Fan(const Vector2* outline, int count, Vector2 center, const Color* colors,
                      const Color& centerColor) {
    // Per-point colours are faded one by one; without them the current colour is faded once and
    // shared by the outline.
    if (colors) {
        const float alpha = context_.alpha;
        FanOf(center, count, centerColor, [=](int i, Vector2& point, Color32& color) {
            point = outline[i];
            color = Faded(colors[i], alpha);
        });
        return;
    }
    // One colour for the whole outline.
    const Color32 outlineColor = Faded(color_, context_.alpha);
    FanOf(center, count, centerColor, [=](int i, Vector2& point, Color32& color) {
        point = outline[i];
        color = outlineColor;
    });
}

// Expects the vertices as RingOf writes them, outer and inner alternating, so pair i sits at base
// + 2i and base + 2i + 1.
void Tessellator::StripIndices(uint32_t base, int count, bool closed) {
    const int quads = closed ? count : count - 1;
    uint32_t* index = context_.list->AppendIndices(size_t(quads) * 6);
    for (int i = 0; i < quads; ++i) {
        // The remainder matters only for a closed band: with 4 pairs, quad 3 joins pair 3 back to
        // pair 0.
        uint32_t j = uint32_t((i + 1) % count);
        uint32_t o0 = base + uint32_t(i) * 2, i0 = o0 + 1, o1 = base + j * 2, i1 = o1 + 1;
        *index++ = o0;
        *index++ = i0;
        *index++ = i1;
        *index++ = o0;
        *index++ = i1;
        *index++ = o1;
    }
}

void Tessellator::Strip(const Vector2* outer, const Vector2* inner, int count, bool closed) {
    if (count < 2)
        return;
    const Color32 c = Faded(color_, context_.alpha);
    RingVertices(outer, inner, count, c, c, closed);
}

void Tessellator::Ring(const Vector2* outer, const Vector2* inner, int count, Color outerColor,
                       Color innerColor, bool closed) {
    if (count < 2)
        return;
    RingVertices(outer, inner, count, Faded(outerColor, context_.alpha), Faded(innerColor, context_.alpha),
                 closed);
}

template <class PointsAt>
void Tessellator::RingOf(int count, Color32 co, Color32 ci, bool closed, PointsAt pointsAt) {
    DrawList& list = *context_.list;
    const int quads = closed ? count : count - 1;
    // The index count here must match what StripIndices appends: six per quad, with one quad fewer
    // when the band is open.
    const uint32_t base = list.Reserve(nullptr, size_t(count) * 2, size_t(quads) * 6);
    DrawVertex* vertex = list.AppendVertices(size_t(count) * 2);
    const RenderContext::PlaneProjection projection = projection_;
    for (int i = 0; i < count; ++i) {
        Vector2 outer, inner;
        pointsAt(i, outer, inner);
        Vector2 a, b;
        if (!projection.Apply(outer, a) || !projection.Apply(inner, b))
            a = b = {0, 0};
        *vertex++ = {a, co, {0, 0}};
        *vertex++ = {b, ci, {0, 0}};
    }
    StripIndices(base, count, closed);
}

void Tessellator::RingVertices(const Vector2* outer, const Vector2* inner, int count, Color32 co, Color32 ci,
                               bool closed) {
    RingOf(count, co, ci, closed, [outer, inner](int i, Vector2& o, Vector2& in) {
        o = outer[i];
        in = inner[i];
    });
}

void Tessellator::FanPoints(Vector2 center, const Vector2* points, int count) {
    Fan(points, count, center, nullptr, color_);
}

// The outline points go straight into the draw list, with no array between.
void Tessellator::Pie(Vector2 center, float radius, float angleStart, float angleEnd) {
    float span = angleEnd - angleStart;
    // The small tolerance lets a span that rounding left just short of a turn count as a full
    // disc. A full disc always runs counter-clockwise; a shorter negative span keeps its
    // direction.
    bool full = std::fabs(span) >= kTwoPi - 1e-5f;
    if (full)
        span = kTwoPi;
    const int segments = ArcSegments(span, radius);
    const Color32 outlineColor = Faded(color_, context_.alpha);
    // An arc of n segments has n + 1 ends. For a full disc the last point falls on the first,
    // which closes the open fan.
    FanOf(center, segments + 1, color_, [&](int i, Vector2& point, Color32& color) {
        float a = angleStart + span * float(i) / float(segments);
        point = center + Vector2(std::cos(a), std::sin(a)) * radius;
        color = outlineColor;
    });
}

void Tessellator::BandRange(Vector2 center, float inner, float outer, float a0, float a1) {
    // The outer edge is the longer one, so it decides the segment count for both edges.
    const int segments = ArcSegments(a1 - a0, outer);
    const Color32 c = Faded(color_, context_.alpha);
    RingOf(segments + 1, c, c, false, [&](int i, Vector2& outs, Vector2& ins) {
        float a = a0 + (a1 - a0) * float(i) / float(segments);
        Vector2 dir(std::cos(a), std::sin(a));
        outs = center + dir * outer;
        ins = center + dir * inner;
    });
}

void Tessellator::Band(Vector2 center, float inner, float outer, float angleStart, float angleEnd,
                       const DashStyle& dash) {
    if (inner < 0)
        inner = 0;
    float span = angleEnd - angleStart;
    // More than a turn is cut to one, so the band does not overlap itself. The sign is kept
    // because dashes are laid from angleStart in the direction of the span.
    if (std::fabs(span) >= kTwoPi - 1e-5f)
        span = span < 0 ? -kTwoPi : kTwoPi;
    float mid = (inner + outer) * 0.5f;
    float period = dash.size + dash.spacing;
    // Dash settings that could not advance the loop below, or a middle radius of zero that it
    // would divide by, give a solid band.
    if (!dash.enabled || dash.size <= 0 || period <= 0 || mid <= 0) {
        BandRange(center, inner, outer, angleStart, angleStart + span);
        return;
    }
    // Dash lengths are measured along the band's middle, so a ring keeps its look as it grows.
    float length = std::fabs(span) * mid;
    float sign = span < 0 ? -1.0f : 1.0f;
    float shift = std::fmod(dash.offset, 1.0f) * period;
    int guard = 0;
    // Starts one period early so that a dash already under way at the start shows its remaining
    // part. With size 1, spacing 1 and offset 0.75 the first dash runs from -0.5 to 0.5 and is
    // drawn from 0 to 0.5. The guard bounds the work when the period is tiny compared with the
    // length.
    for (float s = shift - period; s < length && guard < 4096; s += period, ++guard) {
        float d0 = std::max(s, 0.0f), d1 = std::min(s + dash.size, length);
        if (d1 <= d0)
            continue;
        // Dividing a length along the middle by the middle radius turns it back into an angle.
        BandRange(center, inner, outer, angleStart + sign * d0 / mid, angleStart + sign * d1 / mid);
    }
}

void Tessellator::Line(Vector2 a, Vector2 b, float thickness, const DashStyle& dash) {
    Vector2 along = b - a;
    float length = along.magnitude();
    // A line without length has no direction, and the division below would be by zero.
    if (length <= 0)
        return;
    Vector2 dir = along / length;
    // The normal is half the thickness long and is applied to both sides, so the line is centred
    // on a and b. The ends are cut square at those points, with no caps.
    Vector2 n = Vector2(-dir.y, dir.x) * (thickness * 0.5f);
    auto segment = [&](float d0, float d1) {
        Vector2 p0 = a + dir * d0, p1 = a + dir * d1;
        std::array<Vector2, 2> outer{p0 + n, p1 + n}, inner{p0 - n, p1 - n};
        Strip(outer.data(), inner.data(), 2, false);
    };
    float period = dash.size + dash.spacing;
    if (!dash.enabled || dash.size <= 0 || period <= 0) {
        segment(0, length);
        return;
    }
    float shift = std::fmod(dash.offset, 1.0f) * period;
    int guard = 0;
    // Places dashes as Band does, but measured in straight local units from a, with partial dashes
    // cut at both ends.
    for (float s = shift - period; s < length && guard < 4096; s += period, ++guard) {
        float d0 = std::max(s, 0.0f), d1 = std::min(s + dash.size, length);
        if (d1 > d0)
            segment(d0, d1);
    }
}

// Draws one of three forms: a border ring in the start colour alone, a plain quad when the radius
// is zero, or a fan with rounded corners. The outline points are relative to the centre, which is
// added just before projection.
void Tessellator::RoundedRect(Vector2 center, float width, float height, float radius, float border,
                              Color start, Color end) {
    float hw = std::fabs(width) * 0.5f, hh = std::fabs(height) * 0.5f;
    // The radius cannot exceed half the shorter side: a 4 by 2 rectangle with radius 5 gets radius
    // 1, which makes its short sides half circles.
    radius = std::clamp(radius, 0.0f, std::min(hw, hh));
    const Vector2 corners[4] = {{hw - radius, hh - radius},
                                {-hw + radius, hh - radius},
                                {-hw + radius, -hh + radius},
                                {hw - radius, -hh + radius}};
    // Outline point k from the centre: on the arc of corner k / (kCorner + 1).
    const auto outline = [&](int k) {
        // With nine points per corner, k = 20 belongs to corner 2, the bottom left.
        const int c = k / (kCorner + 1);
        Vector2 p = corners[c] + kCornerDirections[size_t(k)] * radius;
        // Square corners collapse the arc onto the corner point.
        if (radius <= 0)
            p = {c == 0 || c == 3 ? hw : -hw, c < 2 ? hh : -hh};
        return p;
    };
    if (border > 0) {
        // A border wider than half the shorter side would turn the inner outline inside out, so it
        // stops at the middle.
        const float inset = std::min(border, std::min(hw, hh));
        const Color32 color = Faded(start, context_.alpha);
        RingOf(kCornerPoints, color, color, true, [&](int k, Vector2& outer, Vector2& inner) {
            const int c = k / (kCorner + 1);
            outer = center + outline(k);
            // The inner arc keeps the outer arc's centre with a smaller radius, which gives the
            // border an even width around the bend.
            Vector2 q = corners[c] + kCornerDirections[size_t(k)] * std::max(radius - inset, 0.0f);
            // Once the border uses up the radius, the inner corner is square. A 10 by 6 rectangle
            // with radius 1 and border 2 has its inner top-right corner at (3, 1).
            if (radius - inset <= 0) {
                float ix = hw - inset, iy = hh - inset;
                q = {c == 0 || c == 3 ? ix : -ix, c < 2 ? iy : -iy};
            }
            inner = center + q;
        });
        return;
    }
    // The fill runs from `start` on the left to `end` on the right.
    const auto shade = [&](Vector2 p) {
        // Maps -hw to 0 and hw to 1; a rectangle without width takes the start colour instead of
        // dividing by zero.
        float t = hw > 0 ? (p.x + hw) / (2 * hw) : 0.0f;
        return Faded(Color::LerpUnclamped(start, end, t), context_.alpha);
    };
    if (radius <= 0) {
        // Square corners: the rectangle itself, two triangles over its four corners.
        Vector2 a, b, c, d;
        if (!Project(center + Vector2(-hw, -hh), a) || !Project(center + Vector2(hw, -hh), b) ||
            !Project(center + Vector2(hw, hh), c) || !Project(center + Vector2(-hw, hh), d))
            return;
        const Color32 left = shade({-hw, 0}), right = shade({hw, 0});
        DrawList& list = *context_.list;
        const uint32_t base = list.Reserve(nullptr, 4, 6);
        list.Vertex(a, left);
        list.Vertex(b, right);
        list.Vertex(c, right);
        list.Vertex(d, left);
        list.Triangle(base, base + 1, base + 2);
        list.Triangle(base, base + 2, base + 3);
        return;
    }
    // The centre lies halfway along the gradient, so its vertex needs the halfway colour for the
    // blend to run evenly from left to right.
    const Color middle = Color::LerpUnclamped(start, end, 0.5f);
    FanOf(center, kCornerPoints, middle, [&](int k, Vector2& point, Color32& color) {
        const Vector2 p = outline(k);
        point = center + p;
        color = shade(p);
    });
    // The fan closes through its last spoke back to the first.
    DrawList& list = *context_.list;
    // These are the two ends of the right side, (hw, hh - radius) and (hw, -hh + radius). The open
    // fan leaves the wedge between them and the centre unfilled, so one more triangle covers it.
    const Vector2 first = outline(0), last = outline(kCornerPoints - 1);
    Vector2 c0, cl, cc;
    if (Project(center, cc) && Project(center + first, c0) && Project(center + last, cl)) {
        uint32_t base = list.Reserve(nullptr, 3, 3);
        list.Vertex(cc, Faded(middle, context_.alpha));
        list.Vertex(cl, shade(last));
        list.Vertex(c0, shade(first));
        list.Triangle(base, base + 1, base + 2);
    }
}

void Tessellator::Triangle(Vector2 a, Vector2 b, Vector2 c) {
    Vector2 pa, pb, pc;
    // All three corners must project before anything is reserved; otherwise the triangle is left
    // out whole.
    if (!Project(a, pa) || !Project(b, pb) || !Project(c, pc))
        return;
    DrawList& list = *context_.list;
    uint32_t base = list.Reserve(nullptr, 3, 3);
    Color32 color = Faded(color_, context_.alpha);
    list.Vertex(pa, color);
    list.Vertex(pb, color);
    list.Vertex(pc, color);
    list.Triangle(base, base + 1, base + 2);
}

void Tessellator::TexturedQuad(Vector2 min, Vector2 max, const Texture* texture, Vector2 uvMin,
                               Vector2 uvMax) {
    Vector2 a, b, c, d;
    // Corners go round from min through (max.x, min.y) to max, and the texture coordinates below
    // follow the same order.
    if (!Project(min, a) || !Project({max.x, min.y}, b) || !Project(max, c) || !Project({min.x, max.y}, d))
        return;
    context_.list->Quad(a, b, c, d, Faded(color_, context_.alpha), texture, uvMin, {uvMax.x, uvMin.y}, uvMax,
                        {uvMin.x, uvMax.y});
}

} // namespace engine
