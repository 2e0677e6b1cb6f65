#pragma once
// The mesh that its object's deformers reshape: it lists them and counts its updates (one per frame
// while it has deformers, and one per ForceUpdate).

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <vector>

namespace engine {

class Deformer;

class Deformable final : public Behaviour {
public:
    const std::vector<Ref<Deformer>>& deformers() const { return deformers_; }
    int64_t updateCount() const { return updateCount_; }

    void AddDeformer(Deformer* deformer);
    void RemoveDeformer(Deformer* deformer);
    // Finishes pending work, updates now and schedules the next update.
    void ForceUpdate();

    void Awake() override;
    void LateUpdate() override;

private:
    std::vector<Ref<Deformer>> deformers_;
    int64_t updateCount_ = 0;
};

} // namespace engine
