#pragma once
// The procedural tail's parameters as a record (no physics runs on them), drawn as a short curve
// from the object outwards that bends with them: the rotation offset turns its root, curling
// bends it more towards the tip, curving turns every segment, and waving sways it over time.

#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Renderer.h"

#include <vector>

namespace engine {

class Transform;

class TailAnimator final : public Renderer {
public:
    static constexpr int Segments = 6;

    float springiness = 0.0f;
    Quaternion rotationOffset = Quaternion::identity();
    float curling = 0.0f;
    Quaternion curving = Quaternion::identity();
    float waving = 0.0f;
    // The curve's length in local units and its thickness in pixels.
    float length = 1.0f;
    float thickness = 3.0f;
    // The model's first tail bone and the chain below it (each bone's first child), root first;
    // kept for the models' tools, the drawn curve does not follow them.
    Ref<Transform> startBone;
    std::vector<Ref<Transform>> bones;

    // Rebuilds `bones` from `startBone`; empty without one.
    void RefreshBones();

    // The curve's points in the object's local plane, root first, at time `t` in seconds.
    void CurvePoints(float t, Vector2 (&points)[Segments + 1]) const;

    void DrawWorld(RenderContext& context) override;
};

} // namespace engine
