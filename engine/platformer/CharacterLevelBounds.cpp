/*
 * Compares the body's collider box with the level box once a frame and applies the chosen
 * behaviour for each side it crosses. It runs in LateUpdate, after the frame's updates have moved
 * the character. TouchingLevelBounds on the body's state tells other code whether a side was
 * crossed this frame.
 */
#include "engine/platformer/CharacterLevelBounds.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platformer/BodyController.h"
#include "engine/platformer/Character.h"
#include "engine/platformer/CharacterSettings.h"
#include "engine/platformer/Health.h"

namespace engine::platformer {

// Searching the parents lets this sit on a child node. Without a controller LateUpdate does
// nothing; without a character only the flag is set.
void CharacterLevelBounds::Start() {
    controller_ = GetComponentInParent<BodyController>(true);
    character_ = GetComponentInParent<Character>(true);
}

void CharacterLevelBounds::LateUpdate() {
    BodyController* body = controller_.Get();
    if (!body)
        return;
    // Cleared before the returns below, so a dead character or an empty box does not keep the last
    // frame's flag.
    body->State.TouchingLevelBounds = false;
    Character* owner = character_.Get();
    // Also stops a Kill side from killing again on every frame the dead character spends outside.
    if (owner && owner->ConditionState.CurrentState == CharacterConditions::Dead)
        return;
    if (bounds_.extents.x <= 0 || bounds_.extents.y <= 0)
        return;
    const Vector3 lo = bounds_.min();
    const Vector3 hi = bounds_.max();
    const Vector2 center = body->BoundsCenter();
    const Vector2 position(body->transform()->position());
    const float halfWidth = body->Width() * 0.5f;
    const float halfHeight = body->Height() * 0.5f;
    if (Top != BoundsBehavior::Nothing && center.y + halfHeight > hi.y)
        Apply(Top, Vector2(position.x, hi.y - halfHeight));
    // With the box's bottom at 0, a half height of 0.5 and PushUpValue 0.2, a centre below 0.5
    // triggers this and the constrained y is 0.7. Merely touching the edge does not count.
    if (Bottom != BoundsBehavior::Nothing && center.y - halfHeight < lo.y)
        Apply(Bottom, Vector2(position.x, lo.y + halfHeight + PushUpValue));
    if (Right != BoundsBehavior::Nothing && center.x + halfWidth > hi.x)
        Apply(Right, Vector2(hi.x - halfWidth, position.y));
    if (Left != BoundsBehavior::Nothing && center.x - halfWidth < lo.x)
        Apply(Left, Vector2(lo.x + halfWidth, position.y));
}

void CharacterLevelBounds::Apply(BoundsBehavior behavior, Vector2 constrained) {
    BodyController* body = controller_.Get();
    // Raised for Kill as well as Constrain, whether or not a character was found.
    body->State.TouchingLevelBounds = true;
    Character* owner = character_.Get();
    if (!owner)
        return;
    if (behavior == BoundsBehavior::Constrain) {
        owner->transform()->SetPosition(Vector3(constrained.x, constrained.y, 0));
    } else if (behavior == BoundsBehavior::Kill) {
        // The health linked to the character comes first; a Health on its own object is used only
        // when there is no link.
        if (Health* health = owner->CharacterHealth.Get())
            health->Kill();
        else if (Health* own = owner->GetComponent<Health>())
            own->Kill();
    }
}

void CharacterLevelBounds::Configure(CharacterSettings& settings) {
    // The order must match BoundsBehavior's values, because the index of the name is cast to the
    // enum: "Kill" is 2. A side missing from the file keeps its current behaviour.
    const std::initializer_list<std::string_view> names = {"Nothing", "Constrain", "Kill"};
    for (auto [name, side] : {std::pair{"Top", &Top}, std::pair{"Bottom", &Bottom}, std::pair{"Left", &Left},
                              std::pair{"Right", &Right}}) {
        int value = int(*side);
        if (settings.ReadChoice(name, value, names))
            *side = BoundsBehavior(value);
    }
    settings.Read("PushUpValue", PushUpValue);
}

} // namespace engine::platformer
