/*
 * Records the object's position over time and draws a tapering line between neighbouring points,
 * dropping those older than the trail's lifetime.
 */
#include "engine/render/TrailRenderer.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Tessellator.h"

#include <glm/mat4x4.hpp>

namespace engine {

void TrailRenderer::LateUpdate() {
    double now = double(Time::time());
    // Points are stored oldest first, so checking the front suffices.
    while (!points_.empty() && now - points_.front().time > double(time))
        points_.pop_front();
    if (!emitting)
        return;
    Vector3 position = transform()->position();
    if (points_.empty() || !Vector3::ExactlyEquals(points_.back().position, position))
        points_.push_back({position, now});
}

void TrailRenderer::DrawWorld(RenderContext& context) {
    context.list->Record("TrailRenderer", GetInstanceID());
    if (points_.size() < 2)
        return;
    Tessellator shapes(context, glm::mat4(1.0f));
    shapes.SetColor(color * MaterialTint());
    double now = double(Time::time());
    for (size_t i = 0; i + 1 < points_.size(); ++i) {
        // With a lifetime of 5, a point 2 seconds old has age 0.4 and width 0.6 under the default
        // widths; a zero lifetime skips the division.
        float age = time > 0 ? float((now - points_[i].time) / double(time)) : 1.0f;
        float width = Mathf::Lerp(startWidth, endWidth, age);
        shapes.Line(points_[i].position, points_[i + 1].position, width);
    }
}

} // namespace engine
