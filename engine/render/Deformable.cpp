/*
 * Keeps a Deformable's list in step with the enabled deformers on its object. Deformers add and
 * remove themselves as they are enabled and disabled, and Awake gathers those enabled before the
 * Deformable was there. As both paths can report the same deformer, AddDeformer ignores
 * duplicates.
 */
#include "engine/render/Deformable.h"

#include "engine/core/GameObject.h"
#include "engine/render/Deformer.h"

#include <algorithm>

namespace engine {

void Deformer::OnEnable() {
    // Without a Deformable nothing is recorded; its Awake finds this deformer later.
    if (auto* deformable = GetComponent<Deformable>())
        deformable->AddDeformer(this);
}

void Deformer::OnDisable() {
    if (auto* deformable = GetComponent<Deformable>())
        deformable->RemoveDeformer(this);
}

void Deformable::AddDeformer(Deformer* deformer) {
    for (auto& ref : deformers_)
        if (ref == deformer)
            return;
    deformers_.push_back(deformer);
}

void Deformable::RemoveDeformer(Deformer* deformer) {
    // References whose deformer is gone are dropped in the same pass.
    deformers_.erase(std::remove_if(deformers_.begin(), deformers_.end(),
                                    [&](const Ref<Deformer>& ref) { return !ref || ref == deformer; }),
                     deformers_.end());
}

void Deformable::Awake() {
    // Deformers added before the mesh join it now.
    for (Deformer* deformer : GetComponents<Deformer>())
        if (deformer->isActiveAndEnabled())
            AddDeformer(deformer);
}

void Deformable::ForceUpdate() {
    ++updateCount_;
}

void Deformable::LateUpdate() {
    // Dead references go first, so that a list holding nothing else does not count as an update.
    deformers_.erase(
        std::remove_if(deformers_.begin(), deformers_.end(), [](const Ref<Deformer>& ref) { return !ref; }),
        deformers_.end());
    if (!deformers_.empty())
        ++updateCount_;
}

} // namespace engine
