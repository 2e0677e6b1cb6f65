/*
 * Draws the shape by walking round its outline in equal angles from the centre and finding, for
 * each direction, where the ray meets the outline shifted in or out. The points become a fan for a
 * filled shape or a ring for a stroke, with a second ring fading to transparent for the soft edge.
 * Each draw also records the looks it used, which DrawsAsLastDrawn compares bit by bit.
 */
#include "engine/ui/RoundedImage.h"

#include "engine/render/Tessellator.h"
#include "engine/ui/SameBits.h"

#include <array>
#include <cmath>

namespace engine::ui {

namespace {

// Signed distance to a rounded box of half size `half` and corner radius `r`, centred at the origin.
float RoundedBoxDistance(Vector2 p, Vector2 half, float r) {
    // Negative inside, zero on the outline. For half size (50, 30) and radius 10, the point (50,
    // 0) gives qx = 10 and qy = -20, so 10 + 0 - 10 = 0.
    float qx = std::fabs(p.x) - half.x + r, qy = std::fabs(p.y) - half.y + r;
    float outside =
        std::sqrt(std::max(qx, 0.0f) * std::max(qx, 0.0f) + std::max(qy, 0.0f) * std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - r;
}

// Where a ray from the centre meets the outline pushed out by `offset` (negative: inside).
float RayToOutline(Vector2 dir, Vector2 half, float r, float offset) {
    // Bisects between the centre and a distance sure to lie outside. If the offset reaches deeper
    // than the centre, no step raises lo and the result is 0, so the shape closes up at its
    // middle.
    float lo = 0, hi = (half.x + half.y + std::fabs(offset)) * 2 + 1;
    for (int i = 0; i < 24; ++i) {
        float mid = (lo + hi) * 0.5f;
        if (RoundedBoxDistance(dir * mid, half, r) < offset)
            lo = mid;
        else
            hi = mid;
    }
    return lo;
}

} // namespace

RoundedImage::DrawnLooks RoundedImage::Looks() const {
    const Color c = drawColor();
    return {{cornerRadius, strokeWidth, falloffDistance, fillAmount}, {c.r, c.g, c.b, c.a}};
}

bool RoundedImage::DrawsAsLastDrawn() const {
    const DrawnLooks now = Looks();
    return hasDrawn_ && SameBits(&now, &drawn_, sizeof(DrawnLooks));
}

void RoundedImage::DrawGraphic(RenderContext& context, const glm::mat4& localToWorld, const Rect& rect) {
    context.list->Record("RoundedImage", GetInstanceID());
    // Recorded before the early return, so a draw that came out empty is remembered as well.
    drawn_ = Looks();
    hasDrawn_ = true;
    float fill = Mathf::Clamp01(fillAmount);
    if (fill <= 0 || rect.width == 0 || rect.height == 0)
        return;
    Tessellator shapes(context, localToWorld);
    Vector2 center = rect.center();
    Vector2 half{std::fabs(rect.width) * 0.5f, std::fabs(rect.height) * 0.5f};
    float r = Mathf::Clamp(cornerRadius, 0.0f, std::min(half.x, half.y));
    float pixel = shapes.UnitsPerPixel();
    float soft = std::max(falloffDistance, 0.0f) * pixel;
    // The soft edge fades across the outline: half inside, half outside.
    constexpr int kMax = 96;
    // A full turn takes 96 steps and a quarter fill 24; small slices keep at least 8.
    int count = std::max(8, int(std::ceil(fill * kMax)));
    std::array<Vector2, kMax + 1> outer, edge, inner, softOut;
    float sweep = fill * 6.2831853f;
    for (int i = 0; i <= count; ++i) {
        // Clockwise from the top.
        float a = sweep * float(i) / float(count);
        Vector2 dir{std::sin(a), std::cos(a)};
        edge[size_t(i)] = center + dir * RayToOutline(dir, half, r, -soft * 0.5f);
        softOut[size_t(i)] = center + dir * RayToOutline(dir, half, r, soft * 0.5f);
        // The stroke is made no thinner than the soft width, or the inner line could land outside
        // the edge line, which already sits half that width inside.
        if (strokeWidth > 0)
            inner[size_t(i)] =
                center + dir * RayToOutline(dir, half, r, -std::max(strokeWidth * pixel, soft));
        outer[size_t(i)] = edge[size_t(i)];
    }
    const Color color = drawColor();
    shapes.SetColor(color);
    Color transparent = color;
    transparent.a = 0;
    bool full = fill >= 1.0f;
    // At a full turn the last point falls on the first, so the rings leave it out.
    int points = full ? count : count + 1;
    (void)outer;
    if (strokeWidth > 0) {
        shapes.Ring(edge.data(), inner.data(), points, color, color, full);
    } else {
        shapes.FanPoints(center, outer.data(), count + 1);
    }
    if (soft > 0)
        shapes.Ring(softOut.data(), edge.data(), points, transparent, color, full);
}

} // namespace engine::ui
