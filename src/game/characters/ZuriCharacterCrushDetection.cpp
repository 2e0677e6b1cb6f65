/*
 * Finds out each frame whether a moving gadget is squeezing the character, then kills it or holds
 * it frozen until the gadget has gone. Detection leaves its finding in CrushedThisFrame and
 * hitTFThisFrame, Application acts on it, and Recovery releases a frozen character, so the three
 * must run in that order. The crusher is copied to hitTF because the per-frame reference is
 * cleared at the next detection, while a recovery can take many frames.
 */
#include "game/characters/ZuriCharacterCrushDetection.h"

#include "Vesk.LD.Runtime/model/TriggerTarget.h"
#include "engine/core/Time.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/platformer/CharacterEvents.h"
#include "engine/platformer/CharacterSettings.h"
#include "engine/platformer/FeedbackPlayer.h"
#include "game/characters/ZuriCharacter.h"
#include "game/gadgets/MovingMotion.h"
#include "game/gadgets/PositionGate.h"

using engine::Vector2;
using engine::Vector3;
using engine::platformer::CharacterConditions;

// The cast gives null for a character of another kind; Application and Recovery then return early,
// so a crush has no consequence.
void ZuriCharacterCrushDetection::Initialization() {
    CharacterCrushDetection::Initialization();
    _zuricharacter = dynamic_cast<ZuriCharacter*>(character());
}

void ZuriCharacterCrushDetection::Configure(engine::platformer::CharacterSettings& settings) {
    CharacterCrushDetection::Configure(settings);
    if (settings.Read("recoverDelayCheckTime", recoverDelayCheckTime))
        settings.Require("recoverDelayCheckTime", recoverDelayCheckTime >= 0, "must not be negative");
}

// Authorization gates recovery as well, so a frozen character waits while the ability is not
// authorized, even if its delay has run out.
void ZuriCharacterCrushDetection::ProcessAbility() {
    if (!AbilityAuthorized())
        return;
    Detection();
    Application();
    Recovery();
}

bool ZuriCharacterCrushDetection::Crushes(Vector2 origin, Vector2 direction, float length) {
    const engine::phys2d::RaycastHit2D hit = DetectionRay(origin, direction, length);
    if (!hit)
        return false;
    engine::GameObject* crusher = hit.collider->gameObject();
    // A gadget's collider lies below the object that moves it (a gate's look and collider are its
    // children), so the crusher is the nearest moving gadget above the collider hit.
    const MovingMotion* motion = nullptr;
    // The gate is asked first because it hands out its motion through movingMotion(); the plain
    // search upwards is the fallback when there is no gate or it has no motion.
    if (const auto* gate = crusher->GetComponentInParent<PositionGate>())
        motion = gate->movingMotion();
    if (!motion)
        motion = crusher->GetComponentInParent<MovingMotion>();
    if (!motion || !motion->IsMatchMotionOpposite(Vector3(direction.x, direction.y, 0)))
        return false;
    // Flags are only set here, never cleared, so a later ray that misses keeps an earlier crush,
    // and with two hits the last crusher is the one kept.
    CrushedThisFrame = true;
    // Stores the object of the collider that was hit, not the mover above it, because Recovery
    // compares this with the transforms of overlapping colliders.
    hitTFThisFrame = crusher->transform();
    return true;
}

void ZuriCharacterCrushDetection::Detection() {
    // Cleared before the early returns, so that a skipped frame reads as not crushed.
    hitTFThisFrame = nullptr;
    CrushedThisFrame = false;
    // After a recovery in frame 100, frames 100 and 101 are skipped and detection resumes in 102.
    // The initial value is held in 64 bits, so adding 1 cannot overflow.
    if (_recoverFrame + 1 >= engine::Time::frameCount())
        return;
    engine::platformer::BodyController* body = controller();
    if (!body)
        return;
    const engine::platformer::BodyControllerState& state = body->State;
    if (DetectionDirection != DetectionDirections::Vertical) {
        // Contact on one side sends the ray out of the opposite side. A body 1 wide with a skin of
        // 0.1 gets a ray of 0.4.
        const float length = body->Width() * 0.5f - SkinWidth;
        if (state.IsCollidingRight)
            Crushes(body->BoundsLeft(), Vector2::left(), length);
        if (state.IsCollidingLeft)
            Crushes(body->BoundsRight(), Vector2::right(), length);
    }
    if (DetectionDirection != DetectionDirections::Horizontal) {
        const float length = body->Height() * 0.5f - SkinWidth;
        if (state.IsCollidingBelow)
            Crushes(body->BoundsTop(), Vector2::up(), length);
        if (state.IsCollidingAbove)
            Crushes(body->BoundsBottom(), Vector2::down(), length);
    }
}

void ZuriCharacterCrushDetection::Application() {
    ZuriCharacter* owner = _zuricharacter.Get();
    // A dead character is left alone, so it is not killed again while the crusher stays on it.
    if (!CrushedThisFrame || !owner || owner->ConditionState.CurrentState == CharacterConditions::Dead)
        return;
    if (DieWhenCrushed && owner->CharacterType == engine::platformer::Character::CharacterTypes::Player) {
        if (!owner->IsImmutable) {
            hitTF = hitTFThisFrame;
            owner->Kill();
            // A character that will revive leaves the crusher going.
            if (engine::Transform* crusher = hitTF.Get(); crusher && !owner->CouldRevive)
                if (auto* target = crusher->gameObject()->GetComponentInParent<TriggerTarget>(true))
                    target->Cancel();
            // Killing does not start a recovery, so this flag stays until ResetAbility clears it.
            _isCrushed = true;
        } else if (owner->ConditionState.CurrentState != CharacterConditions::Frozen) {
            hitTF = hitTFThisFrame;
            owner->Freeze();
            owner->SetControllerEnable(false);
            _isCrushed = true;
            _checkRecover = true;
            // A crush at 12.0 with a delay of 0.5 is first tested for release at 12.5. With a
            // delay of 0 the test comes in this same frame, since Recovery runs next.
            _checkRecoverTime = engine::Time::time() + recoverDelayCheckTime;
        }
    }
    // While the feedbacks are still playing neither they nor the Crush event are started again.
    if (!AbilityStartFeedbacks || !AbilityStartFeedbacks->IsPlaying()) {
        PlayAbilityStartFeedbacks();
        engine::platformer::CharacterEvent::Trigger(owner, engine::platformer::CharacterEventTypes::Crush);
    }
}

void ZuriCharacterCrushDetection::Recovery() {
    ZuriCharacter* owner = _zuricharacter.Get();
    if (!_checkRecover || !owner || engine::Time::time() < _checkRecoverTime)
        return;
    // Through the character's own controller, whichever character it is.
    if (ZuriBodyController* body = owner->zuriController()) {
        int count = 0;
        std::span<engine::phys2d::Collider2D*> results;
        body->OverlapMovingPlatforms(count, results);
        // Finding the crusher among the overlaps leaves _checkRecover set, so the test repeats
        // next frame.
        for (engine::phys2d::Collider2D* collider : results)
            if (collider->transform() == hitTF.Get())
                return;
    }
    _recoverFrame = engine::Time::frameCount();
    _isCrushed = false;
    _checkRecover = false;
    owner->UnFreeze();
    owner->SetControllerEnable(true);
    hitTF = nullptr;
}

void ZuriCharacterCrushDetection::ResetAbility() {
    CharacterCrushDetection::ResetAbility();
    _isCrushed = false;
    _checkRecover = false;
    hitTF = nullptr;
    hitTFThisFrame = nullptr;
    PermitAbility(true);
}
