#pragma once
// A tool for building a new cat skin's model from a finished one: `Load` gives the new model the
// finished model's name, animator controller, tail set-up, toast anchors, place, scale, root turn and
// outlines. It is not used while the game runs, and nothing in the game makes one.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string_view>

namespace engine {
class Transform;
}

class KittySkinEditorLoader : public engine::Behaviour {
public:
    // A finished cat model, and the new skin's model.
    engine::Ref<engine::Transform> sourceTF;
    engine::Ref<engine::Transform> targetTF;

    // Without a source or a target nothing changes, with one warning.
    void Load();
    // Kept for the editing environment's menu; does nothing.
    void PinPrefabPath() {}

    // The first descendant of `parent` with that name, depth first over the children in order (a
    // child's own subtree before its next sibling); none without one.
    static engine::Transform* FindChildRecursively(engine::Transform* parent, std::string_view name);
};
