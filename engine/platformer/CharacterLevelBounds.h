#pragma once
// Keeps a character inside its level's box after every frame's updates: per side it does nothing,
// holds the collider inside, or kills the character through its health. An empty box does nothing.

#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/math/Vector2.h"

namespace engine::platformer {

class BodyController;
class Character;
class CharacterSettings;

class CharacterLevelBounds : public Behaviour {
public:
    enum class BoundsBehavior { Nothing = 0, Constrain = 1, Kill = 2 };

    BoundsBehavior Top = BoundsBehavior::Constrain;
    BoundsBehavior Bottom = BoundsBehavior::Kill;
    BoundsBehavior Left = BoundsBehavior::Constrain;
    BoundsBehavior Right = BoundsBehavior::Constrain;
    // A constrained bottom puts the collider this far above the box's bottom.
    float PushUpValue = 0.2f;

    void SetBounds(const Bounds& box) { bounds_ = box; }
    const Bounds& LevelBounds() const { return bounds_; }

    void Start() override;
    void LateUpdate() override;
    void Configure(CharacterSettings& settings);

protected:
    void Apply(BoundsBehavior behavior, Vector2 constrained);

    Bounds bounds_;
    Ref<BodyController> controller_;
    Ref<Character> character_;
};

} // namespace engine::platformer
