#pragma once
// Fades and switches off a UI subtree: `alpha` multiplies down the tree, `interactable` and
// `blocksRaycasts` are ANDed down it.

#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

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

private:
    // Groups in memory: with none, every query answers its default without walking the tree.
    static inline int live_ = 0;
};

} // namespace engine::ui
