#include "engine/core/RotationConstraint.h"

#include "engine/core/Transform.h"

namespace engine {

int RotationConstraint::AddSource(ConstraintSource source) {
    sources.push_back(std::move(source));
    return int(sources.size()) - 1;
}

void RotationConstraint::RemoveSource(int index) {
    if (index >= 0 && index < int(sources.size()))
        sources.erase(sources.begin() + index);
}

bool RotationConstraint::Evaluate(Quaternion& out) const {
    if (!constraintActive)
        return false;
    // A running slerp towards each source by its share of the weight so far: the blend of two
    // sources weighing 1 and 3 lies a quarter of the way from the second to the first.
    Quaternion blend = Quaternion::identity();
    float total = 0;
    for (const auto& source : sources) {
        Transform* t = source.sourceTransform.Get();
        if (!t || source.weight <= 0)
            continue;
        total += source.weight;
        blend = Quaternion::Slerp(blend, t->rotation(), source.weight / total);
    }
    if (total <= 0)
        return false;
    out = Quaternion::Slerp(rotationAtRest, blend * rotationOffset, weight);
    return true;
}

void RotationConstraint::LateUpdate() {
    Quaternion rotation;
    if (Evaluate(rotation))
        transform()->SetRotation(rotation);
}

} // namespace engine
