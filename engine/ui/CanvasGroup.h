#pragma once
// Fades and switches off a UI subtree: `alpha` multiplies down the tree, `interactable` and
// `blocksRaycasts` are ANDed down it.

#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

class RectTransform;

class CanvasGroup final : public Behaviour {
public:
    CanvasGroup() { ++live_; }
    ~CanvasGroup() override { --live_; }

    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;

    // The products over every enabled group on the object and above it.
    static float EffectiveAlpha(const GameObject& object);
    static bool Interactable(const GameObject& object);
    static bool BlocksRaycasts(const GameObject& object);
    // The same for walks that hold the object's rect (null for an object without one): the rects
    // keep their groups, so no component list is searched.
    static float EffectiveAlpha(const GameObject& object, const RectTransform* rect);
    static bool Interactable(const GameObject& object, const RectTransform* rect);
    static bool BlocksRaycasts(const GameObject& object, const RectTransform* rect);
    // Whether any group exists: without one, the walks skip these questions.
    static bool any() { return live_ > 0; }

private:
    // Groups in memory: with none, every query answers its default without walking the tree.
    static inline int live_ = 0;
};

} // namespace engine::ui
