/*
 * Samples a spline between two clip fractions and draws it as a flat strip in world XY, then lays
 * cross lines over it. SampleCount decides first whether there is anything to draw and how finely,
 * and DrawWorld relies on that answer before it touches the mesh or its spline. The strip, its
 * core, the joins and the bands all find their edges through Side, so they line up along the
 * curve.
 */
#include "engine/render/SplineMeshRenderer.h"

#include "engine/core/Transform.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderContext.h"
#include "engine/render/Tessellator.h"
#include "engine/spline/Spline.h"
#include "engine/spline/SplineMesh.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kMinLength = 1e-5f;

// The side of a sample in the drawing plane: its tangent turned a quarter, or up for a tangent along
// the view.
Vector2 Side(const SplineSample& sample) {
    const Vector2 along(sample.tangent.x, sample.tangent.y);
    const float length = along.magnitude();
    // A tangent pointing along z has almost no XY length, and dividing by it would blow up the
    // side vector.
    if (length <= kMinLength)
        return {0, 1};
    return {-along.y / length, along.x / length};
}

} // namespace

float SplineMeshRenderer::TextureOffset() const {
    const std::shared_ptr<Material> shared = sharedMaterial();
    return shared ? shared->GetFloat(textureOffsetProperty) : 0.0f;
}

int SplineMeshRenderer::SampleCount() const {
    const SplineMesh* source = mesh.Get();
    const Spline* path = source ? source->spline.Get() : nullptr;
    const double from = std::clamp(clipFrom, 0.0, 1.0), to = std::clamp(clipTo, 0.0, 1.0);
    if (!path || to <= from)
        return 0;
    const float length = path->CalculateLength(from, to);
    // The count is ceil(length * 2) + 1, so a length of 3.2 gives 8 points; long paths stop at
    // kMaxSamples.
    if (length <= kMinLength)
        return 0;
    // About one point per half unit, at least the two ends.
    return std::clamp(static_cast<int>(std::ceil(length * 2)) + 1, 2, kMaxSamples);
}

void SplineMeshRenderer::DrawWorld(RenderContext& context) {
    const int count = SampleCount();
    // A count of 2 or more also proves that mesh and spline are set, so the pointers below need no
    // check, and it keeps count - 1 from being zero.
    if (count < 2)
        return;
    const SplineMesh* source = mesh.Get();
    const Spline* path = source->spline.Get();
    context.list->Record("SplineMesh", GetInstanceID());
    const double from = std::clamp(clipFrom, 0.0, 1.0), to = std::clamp(clipTo, 0.0, 1.0);
    const Vector3 offset = source->GetOffset();
    // The strip is laid out in world space.
    Tessellator shapes(context, glm::mat4(1.0f));
    const auto strip = [&](float width, Color tint) {
        left_.resize(static_cast<size_t>(count));
        right_.resize(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            const SplineSample sample = path->Evaluate(from + (to - from) * i / (count - 1));
            const Vector2 side = Side(sample);
            // The mesh's x offset moves the centre line sideways, along the side vector; the
            // offset's other components are not used here.
            const Vector2 centre = Vector2(sample.position.x, sample.position.y) + side * offset.x;
            const float half = width * sample.size * source->SizeFactor(sample.percent) / 2;
            left_[static_cast<size_t>(i)] = centre + side * half;
            right_[static_cast<size_t>(i)] = centre - side * half;
        }
        shapes.Ring(left_.data(), right_.data(), count, tint, tint, false);
    };
    const Color tint = color * MaterialTint();
    strip(source->width, tint);
    // Drawn after the full strip and from the same samples, in coreColor as it is, without the
    // material's tint.
    if (coreColor.a > 0)
        strip(source->width * coreWidth, coreColor);
    const Color band = Color(tint.r * 0.8f, tint.g * 0.8f, tint.b * 0.8f, tint.a);
    shapes.SetColor(band);
    const auto cross = [&](double at) {
        const SplineSample sample = path->Evaluate(at);
        const Vector2 side = Side(sample);
        const Vector2 centre = Vector2(sample.position.x, sample.position.y) + side * offset.x;
        const float half = source->width * sample.size * source->SizeFactor(at) / 2;
        shapes.Line(centre + side * half, centre - side * half, 0.06f);
    };
    // The joins between the repeated segments, evenly over the drawn range.
    for (int join = 1; join < source->repeatCount; ++join)
        cross(from + (to - from) * join / source->repeatCount);
    // The pattern's bands at whole repeats of the spline, shifted by the scroll.
    if (repeat <= 0)
        return;
    const float scroll = TextureOffset();
    const double step = 1.0 / repeat;
    // The scroll counts in repeats, so whole numbers change nothing: with repeat 4 and scroll 1.5,
    // 0.375 wraps to 0.125 and the bands sit at 0.125, 0.375, 0.625 and 0.875.
    const double phase = std::fmod(static_cast<double>(scroll) * step, step);
    // fmod keeps the sign of the scroll, so a negative phase is raised by one step to start within
    // the spline.
    for (double at = (phase < 0 ? phase + step : phase); at <= 1; at += step) {
        // Bands are placed on the whole spline, so changing the clip range hides or reveals them
        // without moving them.
        if (at < from || at > to)
            continue;
        cross(at);
    }
}

} // namespace engine
