/*
 * Places child objects on a grid that follows a spline. One layout pass rounds the counts, derives
 * the gaps, has InstantiateChildren make the matching number of copies and then sets each child's
 * position and rotation. The order matters, because the later steps read the counts and gaps that
 * the earlier ones wrote. Without an InstantiateChildren on the object, the children already there
 * are laid out.
 */
#include "DrumelRunTime/PlaceOnSpline.h"

#include "DrumelRunTime/InstantiateChildren.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

void PlaceOnSpline::Start() {
    if (!tracer)
        tracer = gameObject()->GetComponent<engine::SplineFollower>();
    OnValidate();
}

void PlaceOnSpline::OnValidate() {
    ValidateCountToInt();
    UpdateGap();
    TryInstantiateChildren();
    UpdateChildren();
}

const engine::Spline* PlaceOnSpline::spline() const {
    const engine::SplineFollower* follower = tracer.Get();
    return follower ? follower->spline.Get() : nullptr;
}

void PlaceOnSpline::UpdateGap() {
    if (!fillSpline) {
        gap = gapVec3;
        return;
    }
    const engine::Spline* path = spline();
    const float length = path ? path->CalculateLength() : 0.0f;
    // n children have n - 1 gaps between them, so a length of 20 with 5 children gives 5. A single
    // child would mean dividing by zero; it takes the whole length, which does not move it, as its
    // index along the spline is 0.
    gap = {gapVec2.x, gapVec2.y, count.z <= 1.0f ? length : length / (count.z - 1.0f)};
}

// For example 2.5 becomes 2, 3.5 becomes 4 and 0 is raised to 1.
void PlaceOnSpline::ValidateCountToInt() {
    // The default rounding mode rounds halves to even.
    for (int axis = 0; axis < 3; ++axis)
        count[axis] = std::max(std::nearbyint(count[axis]), 1.0f);
}

void PlaceOnSpline::TryInstantiateChildren() {
    auto* children = gameObject()->GetComponent<InstantiateChildren>();
    if (!children)
        return;
    children->validating = true;
    children->count = int(count.x) * int(count.y) * int(count.z);
    children->Rebuild();
}

// The index runs along the spline first, then through the rows, then the columns. With 5 of each,
// child 37 has r = 7 and so lands at along 2, row 2, column 1. Children beyond the grid are held
// in the last column and share its places.
PlaceOnSpline::Cell PlaceOnSpline::CellOf(int i) const {
    const int along = std::max(int(count.z), 1);
    const int rows = std::max(int(count.y), 1);
    const int columns = std::max(int(count.x), 1);
    const int r = i / along;
    return {i % along, r % rows, std::min(r / rows, columns - 1)};
}

double PlaceOnSpline::GetChildPercent(int i) const {
    const engine::Spline* path = spline();
    return path ? path->Travel(0.0, gap.z * float(CellOf(i).along)) : 0.0;
}

engine::Vector2 PlaceOnSpline::GetChildGap(int i) const {
    const Cell cell = CellOf(i);
    return {gap.x * float(cell.column), gap.y * float(cell.row)};
}

void PlaceOnSpline::UpdateChildren() {
    const engine::Spline* path = spline();
    if (!path)
        return;
    engine::Transform* parent = transform();
    for (int i = 0; i < parent->childCount(); ++i) {
        engine::Transform* child = parent->GetChild(i);
        const engine::SplineSample sample = path->Evaluate(GetChildPercent(i));
        const engine::Quaternion rotation = sample.rotation * rotationOffset();
        const engine::Vector2 across = positionOffset + GetChildGap(i);
        child->SetRotation(rotation);
        // The offset is turned by the child's full rotation, so angleOffset also swings the
        // columns and rows around the spline.
        child->SetPosition(sample.position + rotation * engine::Vector3(across.x, across.y, 0.0f));
    }
}
