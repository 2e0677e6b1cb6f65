/*
 * Each LateUpdate asks Evaluate for a position and leaves the object where it is when there is
 * none.
 */
#include "engine/core/PositionConstraint.h"

#include "engine/core/Transform.h"

namespace engine {

int PositionConstraint::AddSource(ConstraintSource source) {
    sources.push_back(std::move(source));
    return int(sources.size()) - 1;
}

bool PositionConstraint::Evaluate(Vector3& out) const {
    if (!constraintActive)
        return false;
    Vector3 sum;
    float total = 0;
    for (const auto& source : sources) {
        Transform* t = source.sourceTransform.Get();
        if (!t || source.weight == 0)
            continue;
        sum += t->position() * source.weight;
        total += source.weight;
    }
    if (total <= 0)
        return false;
    // Dividing by total means weights need not add up to 1: sources at x 0 and 4 weighing 1 and 3
    // give 12 / 4 = 3.
    out = Vector3::Lerp(translationAtRest, sum / total + translationOffset, weight);
    return true;
}

void PositionConstraint::LateUpdate() {
    Vector3 position;
    if (Evaluate(position))
        transform()->SetPosition(position);
}

} // namespace engine
