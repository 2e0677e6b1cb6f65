#pragma once
// One cat skin model: its animator, its tail, the two anchors where a toast sits on its back and
// whether the skin asks for the mirrored game view.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <vector>

namespace engine {
class Animator;
class Outline;
class Transform;
} // namespace engine

class TailAnimation;

class KittyModel : public engine::Behaviour {
public:
    engine::Ref<engine::Animator> animator;
    engine::Ref<TailAnimation> tail;
    engine::Ref<engine::Transform> toastAnchor1;
    engine::Ref<engine::Transform> toastAnchor2;
    bool shouldMirror = false;
    std::vector<engine::Ref<engine::Outline>> outlines;

    // Re-parents keeping the local position, rotation and scale.
    void AttachTo(engine::Transform* parent);
    // `toastAnchor2` for 1, `toastAnchor1` for any other index.
    engine::Transform* GetAnchorByIndex(int index) const;
    // The mesh and skinned-mesh renderers below each of the model's outlines join its list.
    void AddOutlines();
};
