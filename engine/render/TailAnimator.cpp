/*
 * Draws a tail as six straight pieces along a curve that is worked out afresh from the parameters
 * and the current time on each draw. CurvePoints does the maths in the object's local plane, and
 * DrawWorld hands neighbouring points to a Tessellator.
 */
#include "engine/render/TailAnimator.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Tessellator.h"

#include <cmath>

namespace engine {

void TailAnimator::CurvePoints(float t, Vector2 (&points)[Segments + 1]) const {
    // Angles in the drawing plane (about z), in radians; the tail points down-left at rest.
    const float root = rotationOffset.eulerAngles().z * 0.0174532925f;
    const float bend = curving.eulerAngles().z * 0.0174532925f;
    const float step = length / Segments;
    float angle = -2.35619449f + root;
    points[0] = {0, 0};
    for (int i = 1; i <= Segments; ++i) {
        const float share = float(i) / Segments;
        // Over the six steps bend adds up to its full angle, while curling adds 21/36 of its
        // value, most of it near the tip.
        angle += (bend + curling * share) / Segments;
        // Springier tails sway a little later at the tip.
        angle += waving * 0.2f * std::sin(t * 3.0f - share * (1.0f + springiness)) / Segments;
        points[i] = points[i - 1] + Vector2(std::cos(angle), std::sin(angle)) * step;
    }
}

void TailAnimator::RefreshBones() {
    bones.clear();
    for (Transform* bone = startBone.Get(); bone; bone = bone->childCount() > 0 ? bone->GetChild(0) : nullptr)
        bones.emplace_back(bone);
}

void TailAnimator::DrawWorld(RenderContext& context) {
    context.list->Record("TailAnimator", GetInstanceID());
    Vector2 points[Segments + 1];
    CurvePoints(Time::time(), points);
    Tessellator shapes(context, transform()->localToWorldMatrix());
    shapes.SetColor(MaterialTint());
    // Line takes its width in local units, so the pixel thickness is converted first.
    const float width = shapes.UnitsPerPixel() * thickness;
    for (int i = 0; i < Segments; ++i)
        shapes.Line(points[i], points[i + 1], width);
}

} // namespace engine
