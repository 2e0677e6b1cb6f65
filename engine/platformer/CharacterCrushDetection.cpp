/*
 * Decides on each authorised pass whether the body is crushed, then acts on it. Detection pairs
 * each contact the controller reports with a ray towards the opposite side and leaves the answer
 * in CrushedThisFrame, which Application reads, so the two must run in that order.
 */
#include "engine/platformer/CharacterCrushDetection.h"

#include "engine/physics2d/Collider2D.h"
#include "engine/platformer/BodyController.h"
#include "engine/platformer/Character.h"
#include "engine/platformer/CharacterEvents.h"
#include "engine/platformer/CharacterSettings.h"
#include "engine/platformer/Health.h"

#include <array>

namespace engine::platformer {

void CharacterCrushDetection::ProcessAbility() {
    if (!AbilityAuthorized())
        return;
    Detection();
    Application();
}

phys2d::RaycastHit2D CharacterCrushDetection::DetectionRay(Vector2 origin, Vector2 direction, float length) {
    // At most eight hits are looked at, and the first acceptable one in the array is returned.
    std::array<phys2d::RaycastHit2D, 8> hits;
    const int count = phys2d::Physics2D::Raycast(origin, direction, length, CrusherLayers, hits);
    for (int i = 0; i < count; ++i) {
        const phys2d::RaycastHit2D& hit = hits[size_t(i)];
        // The ability may sit on a child node, so both its own object and the character's are
        // passed over.
        if (!hit.collider->isTrigger() && hit.collider->gameObject() != gameObject() &&
            (!character() || hit.collider->gameObject() != character()->gameObject()))
            return hit;
    }
    return phys2d::RaycastHit2D();
}

void CharacterCrushDetection::Detection() {
    CrushedThisFrame = false;
    BodyController* body = controller();
    if (!body)
        return;
    const BodyControllerState& state = body->State;
    if (DetectionDirection != DetectionDirections::Vertical) {
        // Half the width less the skin: a width of 1 with the default 0.05 gives 0.45. SkinWidth
        // must stay below half the body's size for the length to be positive.
        const float length = body->Width() * 0.5f - SkinWidth;
        if (state.IsCollidingRight && DetectionRay(body->BoundsLeft(), Vector2::left(), length))
            CrushedThisFrame = true;
        if (state.IsCollidingLeft && DetectionRay(body->BoundsRight(), Vector2::right(), length))
            CrushedThisFrame = true;
    }
    if (DetectionDirection != DetectionDirections::Horizontal) {
        const float length = body->Height() * 0.5f - SkinWidth;
        if (state.IsCollidingBelow && DetectionRay(body->BoundsTop(), Vector2::up(), length))
            CrushedThisFrame = true;
        if (state.IsCollidingAbove && DetectionRay(body->BoundsBottom(), Vector2::down(), length))
            CrushedThisFrame = true;
    }
}

void CharacterCrushDetection::Application() {
    Character* owner = character();
    // A character already dead is left alone, so a lasting crush does not kill it again.
    if (!CrushedThisFrame || !owner || owner->ConditionState.CurrentState == CharacterConditions::Dead)
        return;
    if (DieWhenCrushed) {
        if (Health* health = owner->CharacterHealth.Get())
            health->Kill();
        else
            owner->ConditionState.ChangeState(CharacterConditions::Dead);
    }
    // While the start feedbacks still play, neither they nor the event are repeated; without a
    // feedback player, the event goes out on every crushed pass.
    if (!AbilityStartFeedbacks || !AbilityStartFeedbacks->IsPlaying()) {
        PlayAbilityStartFeedbacks();
        CharacterEvent::Trigger(owner, CharacterEventTypes::Crush);
    }
}

void CharacterCrushDetection::Configure(CharacterSettings& settings) {
    CharacterAbility::Configure(settings);
    settings.Read("CrusherLayers", CrusherLayers);
    // The names follow the enum's values, so "Both" stands for 2; reordering either one breaks the
    // cast.
    int direction = int(DetectionDirection);
    if (settings.ReadChoice("DetectionDirection", direction, {"Vertical", "Horizontal", "Both"}))
        DetectionDirection = DetectionDirections(direction);
    settings.Read("SkinWidth", SkinWidth);
    settings.Read("DieWhenCrushed", DieWhenCrushed);
}

} // namespace engine::platformer
