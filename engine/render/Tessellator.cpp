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
    c.a *= alpha;
    return Color32(c);
}
} // namespace

Tessellator::Tessellator(const RenderContext& context, const glm::mat4& localToWorld)
    : context_(context), modelToScreen_(context.worldToScreen * localToWorld) {
    glm::vec4 origin = localToWorld * glm::vec4(0, 0, 0, 1);
    glm::vec4 unitX = localToWorld * glm::vec4(1, 0, 0, 0);
    float scale = std::sqrt(unitX.x * unitX.x + unitX.y * unitX.y + unitX.z * unitX.z);
    float depth = context.ViewDepth({origin.x, origin.y, origin.z});
    unitsPerPixel_ = context.UnitsPerPixelAt(depth) / (scale > 1e-6f ? scale : 1.0f);
}

int Tessellator::ArcSegments(float spanRadians, float radius) const {
    float span = std::fabs(spanRadians);
    float pixels = span * std::fabs(radius) / (unitsPerPixel_ > 0 ? unitsPerPixel_ : 1.0f);
    if (!std::isfinite(pixels))
        return kMaxSegments;
    int byLength = int(std::ceil(std::min(pixels, float(kMaxSegments * 4)) / 4.0f));
    int byAngle = int(std::ceil(span / (kTwoPi / 8.0f)));
    return std::clamp(std::max(byLength, byAngle), 1, kMaxSegments);
}

bool Tessellator::Project(Vector2 local, Vector2& screen) const {
    return context_.Project(modelToScreen_, local, screen);
}

void Tessellator::Fan(const Vector2* outline, int count, Vector2 center, const Color* colors,
                      const Color& centerColor) {
    if (count < 2)
        return;
    Vector2 projected;
    if (!Project(center, projected))
        return;
    DrawList& list = *context_.list;
    uint32_t base = list.Reserve(nullptr, size_t(count) + 1, size_t(count) * 3);
    list.Vertex(projected, Faded(centerColor, context_.alpha));
    for (int i = 0; i < count; ++i) {
        Vector2 p;
        if (!Project(outline[i], p))
            p = projected;
        list.Vertex(p, Faded(colors ? colors[i] : color_, context_.alpha));
    }
    for (int i = 0; i + 1 < count; ++i)
        list.Triangle(base, base + 1 + uint32_t(i), base + 2 + uint32_t(i));
}

void Tessellator::Strip(const Vector2* outer, const Vector2* inner, int count, bool closed) {
    if (count < 2)
        return;
    DrawList& list = *context_.list;
    int quads = closed ? count : count - 1;
    uint32_t base = list.Reserve(nullptr, size_t(count) * 2, size_t(quads) * 6);
    Color32 c = Faded(color_, context_.alpha);
    for (int i = 0; i < count; ++i) {
        Vector2 a, b;
        if (!Project(outer[i], a) || !Project(inner[i], b))
            a = b = {0, 0};
        list.Vertex(a, c);
        list.Vertex(b, c);
    }
    for (int i = 0; i < quads; ++i) {
        uint32_t j = uint32_t((i + 1) % count);
        uint32_t o0 = base + uint32_t(i) * 2, i0 = o0 + 1, o1 = base + j * 2, i1 = o1 + 1;
        list.Triangle(o0, i0, i1);
        list.Triangle(o0, i1, o1);
    }
}

void Tessellator::Ring(const Vector2* outer, const Vector2* inner, int count, Color outerColor,
                       Color innerColor, bool closed) {
    if (count < 2)
        return;
    DrawList& list = *context_.list;
    int quads = closed ? count : count - 1;
    uint32_t base = list.Reserve(nullptr, size_t(count) * 2, size_t(quads) * 6);
    Color32 co = Faded(outerColor, context_.alpha), ci = Faded(innerColor, context_.alpha);
    for (int i = 0; i < count; ++i) {
        Vector2 a, b;
        if (!Project(outer[i], a) || !Project(inner[i], b))
            a = b = {0, 0};
        list.Vertex(a, co);
        list.Vertex(b, ci);
    }
    for (int i = 0; i < quads; ++i) {
        uint32_t j = uint32_t((i + 1) % count);
        uint32_t o0 = base + uint32_t(i) * 2, i0 = o0 + 1, o1 = base + j * 2, i1 = o1 + 1;
        list.Triangle(o0, i0, i1);
        list.Triangle(o0, i1, o1);
    }
}

void Tessellator::FanPoints(Vector2 center, const Vector2* points, int count) {
    Fan(points, count, center, nullptr, color_);
}

void Tessellator::Pie(Vector2 center, float radius, float angleStart, float angleEnd) {
    std::array<Vector2, kMaxSegments + 1> outline;
    float span = angleEnd - angleStart;
    bool full = std::fabs(span) >= kTwoPi - 1e-5f;
    if (full)
        span = kTwoPi;
    int segments = ArcSegments(span, radius);
    for (int i = 0; i <= segments; ++i) {
        float a = angleStart + span * float(i) / float(segments);
        outline[size_t(i)] = center + Vector2(std::cos(a), std::sin(a)) * radius;
    }
    Fan(outline.data(), segments + 1, center, nullptr, color_);
}

void Tessellator::BandRange(Vector2 center, float inner, float outer, float a0, float a1) {
    std::array<Vector2, kMaxSegments + 1> outs, ins;
    int segments = ArcSegments(a1 - a0, outer);
    for (int i = 0; i <= segments; ++i) {
        float a = a0 + (a1 - a0) * float(i) / float(segments);
        Vector2 dir(std::cos(a), std::sin(a));
        outs[size_t(i)] = center + dir * outer;
        ins[size_t(i)] = center + dir * inner;
    }
    Strip(outs.data(), ins.data(), segments + 1, false);
}

void Tessellator::Band(Vector2 center, float inner, float outer, float angleStart, float angleEnd,
                       const DashStyle& dash) {
    if (inner < 0)
        inner = 0;
    float span = angleEnd - angleStart;
    if (std::fabs(span) >= kTwoPi - 1e-5f)
        span = span < 0 ? -kTwoPi : kTwoPi;
    float mid = (inner + outer) * 0.5f;
    float period = dash.size + dash.spacing;
    if (!dash.enabled || dash.size <= 0 || period <= 0 || mid <= 0) {
        BandRange(center, inner, outer, angleStart, angleStart + span);
        return;
    }
    // Dash lengths are measured along the band's middle, so a ring keeps its look as it grows.
    float length = std::fabs(span) * mid;
    float sign = span < 0 ? -1.0f : 1.0f;
    float shift = std::fmod(dash.offset, 1.0f) * period;
    int guard = 0;
    for (float s = shift - period; s < length && guard < 4096; s += period, ++guard) {
        float d0 = std::max(s, 0.0f), d1 = std::min(s + dash.size, length);
        if (d1 <= d0)
            continue;
        BandRange(center, inner, outer, angleStart + sign * d0 / mid, angleStart + sign * d1 / mid);
    }
}

void Tessellator::Line(Vector2 a, Vector2 b, float thickness, const DashStyle& dash) {
    Vector2 along = b - a;
    float length = along.magnitude();
    if (length <= 0)
        return;
    Vector2 dir = along / length;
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
    for (float s = shift - period; s < length && guard < 4096; s += period, ++guard) {
        float d0 = std::max(s, 0.0f), d1 = std::min(s + dash.size, length);
        if (d1 > d0)
            segment(d0, d1);
    }
}

void Tessellator::RoundedRect(Vector2 center, float width, float height, float radius, float border,
                              Color start, Color end) {
    float hw = std::fabs(width) * 0.5f, hh = std::fabs(height) * 0.5f;
    radius = std::clamp(radius, 0.0f, std::min(hw, hh));
    constexpr int kCorner = 8;
    std::array<Vector2, 4 * (kCorner + 1)> outer, inner;
    std::array<Color, 4 * (kCorner + 1)> colors;
    const Vector2 corners[4] = {{hw - radius, hh - radius},
                                {-hw + radius, hh - radius},
                                {-hw + radius, -hh + radius},
                                {hw - radius, -hh + radius}};
    float inset = border > 0 ? std::min(border, std::min(hw, hh)) : 0.0f;
    int count = 0;
    for (int c = 0; c < 4; ++c) {
        for (int i = 0; i <= kCorner; ++i) {
            float a = (float(c) + float(i) / float(kCorner)) * kTwoPi * 0.25f;
            Vector2 dir(std::cos(a), std::sin(a));
            Vector2 p = corners[c] + dir * radius;
            // Square corners collapse the arc onto the corner point.
            if (radius <= 0)
                p = {c == 0 || c == 3 ? hw : -hw, c < 2 ? hh : -hh};
            outer[size_t(count)] = center + p;
            Vector2 q = corners[c] + dir * std::max(radius - inset, 0.0f);
            if (radius - inset <= 0) {
                float ix = hw - inset, iy = hh - inset;
                q = {c == 0 || c == 3 ? ix : -ix, c < 2 ? iy : -iy};
            }
            inner[size_t(count)] = center + q;
            float t = hw > 0 ? (p.x + hw) / (2 * hw) : 0.0f;
            colors[size_t(count)] = Color::LerpUnclamped(start, end, t);
            ++count;
        }
    }
    if (border > 0) {
        Color saved = color_;
        color_ = start;
        Strip(outer.data(), inner.data(), count, true);
        color_ = saved;
        return;
    }
    Fan(outer.data(), count, center, colors.data(), Color::LerpUnclamped(start, end, 0.5f));
    // The fan closes through its last spoke back to the first.
    DrawList& list = *context_.list;
    Vector2 c0, cl, cc;
    if (Project(center, cc) && Project(outer[0], c0) && Project(outer[size_t(count - 1)], cl)) {
        uint32_t base = list.Reserve(nullptr, 3, 3);
        list.Vertex(cc, Faded(Color::LerpUnclamped(start, end, 0.5f), context_.alpha));
        list.Vertex(cl, Faded(colors[size_t(count - 1)], context_.alpha));
        list.Vertex(c0, Faded(colors[0], context_.alpha));
        list.Triangle(base, base + 1, base + 2);
    }
}

void Tessellator::Triangle(Vector2 a, Vector2 b, Vector2 c) {
    Vector2 pa, pb, pc;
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
    if (!Project(min, a) || !Project({max.x, min.y}, b) || !Project(max, c) || !Project({min.x, max.y}, d))
        return;
    context_.list->Quad(a, b, c, d, Faded(color_, context_.alpha), texture, uvMin, {uvMax.x, uvMin.y}, uvMax,
                        {uvMin.x, uvMax.y});
}

} // namespace engine
