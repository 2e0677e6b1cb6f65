/*
 * Makes a cat notice the toast in control and walk after it. ProcessAbility feeds one counter,
 * shouldMoveCounter_, from the toast's position and the cat's wall contacts. Passing
 * FindToastMinTime puts a Normal cat into Stunned as the noticing phase, and passing MoveMinTime
 * starts ControlledMovement; a reset of the counter leads back to Normal. The target is searched
 * for until one is found and is then replaced by the soul transfer event. A separate coroutine
 * shrinks, moves and respawns the cat when a forbidden zone kills it.
 */
#include "game/characters/abilities/KittyCharacterFollowTarget.h"
#include "game/characters/presentation/CopyCatAnimation.h"
#include "game/characters/presentation/PopEmoji.h"

#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/GameUtil.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Animator.h"
#include "engine/tween/TweenEngine.h"
#include "game/characters/PlayerToast.h"
#include "game/characters/PlayerToastState.h"
#include "game/characters/PlayerZuri.h"
#include "game/characters/PlayerZuriState.h"
#include "game/characters/abilities/AbilitySettings.h"

#include <cmath>

using engine::platformer::CharacterConditions;
using engine::platformer::MovementStates;

std::span<const engine::Handler> KittyCharacterFollowTarget::PublishedHandlers() const {
    // The name given here has to match the one used in AddListener and RemoveListener.
    static const engine::Handler handlers[] = {
        engine::MakeHandler<&KittyCharacterFollowTarget::OnToastSoulTransfer>("OnToastSoulTransfer"),
    };
    return handlers;
}

void KittyCharacterFollowTarget::Initialization() {
    CharacterAbility::Initialization();
    copyCat_ = dynamic_cast<PlayerZuri*>(character());
    FindToastInControl();
}

void KittyCharacterFollowTarget::FindToastInControl() {
    // A target once found is kept even if it loses control; only OnToastSoulTransfer replaces it.
    // This also keeps the scene search from running each frame.
    if (followToast)
        return;
    for (PlayerToast* toast : engine::GameObject::FindObjectsOfType<PlayerToast>())
        if (toast->inControl) {
            followToast = toast;
            return;
        }
}

void KittyCharacterFollowTarget::OnEnable() {
    CharacterAbility::OnEnable();
    GameUtil::AddListener(this, GameEvent::ToastSoulTransfer, "OnToastSoulTransfer");
}

void KittyCharacterFollowTarget::OnDisable() {
    GameUtil::RemoveListener(this, GameEvent::ToastSoulTransfer, "OnToastSoulTransfer");
    if (copyCat_)
        PopEmoji::Clear(copyCat_->transform());
    CharacterAbility::OnDisable();
}

void KittyCharacterFollowTarget::OnToastSoulTransfer(
    engine::Ref<PlayerToast> /*oldToast*/, engine::Ref<PlayerToast> newToast,
    engine::Ref<engine::GameObject> /*toastVisualOnZuriGO*/) {
    if (newToast && newToast != followToast)
        followToast = newToast;
}

void KittyCharacterFollowTarget::ResetAbility() {
    // A kill sequence may still be waiting, so it is cancelled together with the follow progress.
    GameUtil::CancelToken(this, killTask);
    shouldMoveCounter_ = 0;
}

float KittyCharacterFollowTarget::GetPosXDiff() const {
    const PlayerToast* toast = followToast.Get();
    // A result of 0 can mean no toast or no cat as well as an exact match in x.
    if (!toast || !copyCat_)
        return 0;
    return std::fabs(toast->transform()->position().x - copyCat_->transform()->position().x);
}

void KittyCharacterFollowTarget::Trigger(const char* name) {
    PlayerZuri* cat = copyCat_.Get();
    if (!cat)
        return;
    // The copy cat's presentation adds its emoji and sounds to the triggers.
    if (auto* look = cat->gameObject()->GetComponentInChildren<CopyCatAnimation>(true)) {
        // The view makes the comparisons below work on the text; comparing the raw pointers would
        // not.
        const std::string_view trigger = name;
        if (trigger == LOCATE_TOAST)
            look->TriggerLocateToast();
        else if (trigger == FIND_TOAST)
            look->TriggerFindToast();
        else
            look->TriggerStopWalking();
        return;
    }
    if (engine::Animator* animator = cat->CharacterAnimator.Get())
        animator->SetTrigger(name);
}

void KittyCharacterFollowTarget::ProcessAbility() {
    CharacterAbility::ProcessAbility();
    // The units give the toast control on their first frame, which may come after this one's start.
    FindToastInControl();
    PlayerZuri* cat = copyCat_.Get();
    PlayerToast* toast = followToast.Get();
    engine::platformer::BodyController* body = controller();
    if (!AbilityAuthorized() || !cat || !toast || !body || cat->IsAssembled)
        return;
    const bool flipped = cat->characterGravity() && cat->characterGravity()->IsFlipped;
    MoveDirectionH = 0;
    const engine::Vector3 tp = toast->transform()->position();
    const engine::Vector3 cp = cat->transform()->position();
    float dx = tp.x - cp.x;
    const float dy = tp.y - cp.y;
    if (dx != 0)
        MoveDirectionH = dx > 0 ? 1.0f : -1.0f;
    // Flipped gravity mirrors the sign, so a toast at larger x gives -1. The contact checks and
    // the force below both use this mirrored value.
    if (flipped)
        MoveDirectionH = -MoveDirectionH;
    // Between -FlipThreshold and FlipThreshold the cat keeps its facing, so it does not turn back
    // and forth while almost level with the toast. These tests need the signed dx, which becomes a
    // distance only afterwards.
    if (dx > FlipThreshold && cat->IsFacingRight == flipped)
        cat->Flip();
    else if (dx < -FlipThreshold && cat->IsFacingRight != flipped)
        cat->Flip();
    dx = std::fabs(dx);

    const PlayerToastState* toastState = toast->ToastState();
    const engine::platformer::BodyControllerState& contacts = body->State;
    const bool settled =
        toast->isVisible && ((toastState && toastState->IsCollidingGround) ||
                             (toast->controller() && toast->controller()->State.IsGrounded()));
    const bool jumped = toastState && toastState->JumpHappenedThisFrame;
    auto& condition = cat->ConditionState;
    if (settled) {
        // A dash, a jump, a toast that is too near or one that is too far restarts the wait. With
        // a free path the code below still adds this frame's share, so the counter may end the
        // frame slightly above 0.
        if (toast->MovementState.CurrentState == MovementStates::Dashing || jumped || dx < FlipThreshold ||
            dx > FollowMaxDistance || std::fabs(dy) > FollowMaxDistance)
            shouldMoveCounter_ = 0;
        const bool free = (MoveDirectionH > 0 && !contacts.IsCollidingRight) ||
                          (MoveDirectionH < 0 && !contacts.IsCollidingLeft);
        const bool blocked = (MoveDirectionH > 0 && contacts.IsCollidingRight) ||
                             (MoveDirectionH < 0 && contacts.IsCollidingLeft);
        const PlayerZuriState* state = cat->ZuriState();
        if (cat->MovementState.CurrentState == MovementStates::SwimmingIdle) {
            // Swimming adds a whole 1 per frame instead of the frame time, so a threshold below 1
            // is passed in the first free frame.
            if (free)
                shouldMoveCounter_ += 1;
            else if (blocked)
                shouldMoveCounter_ = 0;
        } else if (free) {
            // On land the counter is in seconds. A wall in the way clears it only when the cat is
            // grounded and not climbing; in the air or on a wall it keeps its value.
            shouldMoveCounter_ += engine::Time::deltaTime();
        } else if (contacts.IsGrounded() && !(state && state->IsWallClimbing) && blocked) {
            shouldMoveCounter_ = 0;
        }
        // The trigger fires once, because the condition is no longer Normal afterwards. A counter
        // exactly at the threshold changes nothing in either direction.
        if (shouldMoveCounter_ > FindToastMinTime && condition.CurrentState == CharacterConditions::Normal) {
            condition.ChangeState(CharacterConditions::Stunned);
            Trigger(LOCATE_TOAST);
        } else if (shouldMoveCounter_ < FindToastMinTime &&
                   condition.CurrentState == CharacterConditions::Stunned) {
            condition.ChangeState(CharacterConditions::Normal);
            Trigger(STOP_WALKING);
        }
    } else if (toast->isVisible) {
        // While a visible toast is in the air the counter holds, so a cat already walking keeps
        // going unless the toast jumped in this frame.
        if (jumped)
            shouldMoveCounter_ = 0;
    } else {
        // A toast that is not visible cannot be followed, so the wait and the noticing phase both
        // end.
        shouldMoveCounter_ = 0;
        if (condition.CurrentState == CharacterConditions::Stunned) {
            condition.ChangeState(CharacterConditions::Normal);
            Trigger(STOP_WALKING);
        }
    }

    if (shouldMoveCounter_ > MoveMinTime) {
        // The force is set again each frame, while the condition and movement state change only on
        // the first. A swimming cat keeps its swimming state.
        body->SetHorizontalForce(MoveSpeed * MoveDirectionH);
        if (condition.CurrentState != CharacterConditions::ControlledMovement) {
            condition.ChangeState(CharacterConditions::ControlledMovement);
            if (cat->MovementState.CurrentState != MovementStates::SwimmingIdle)
                cat->MovementState.ChangeState(MovementStates::Walking);
        }
    } else {
        body->SetHorizontalForce(0);
    }
    // This ends a walk whose counter has dropped. Near the toast the cat plays FIND_TOAST; stopped
    // farther away, for example by a jump of the toast, it plays STOP_WALKING.
    if (condition.CurrentState == CharacterConditions::ControlledMovement &&
        !(shouldMoveCounter_ > MoveMinTime)) {
        shouldMoveCounter_ = 0;
        condition.ChangeState(CharacterConditions::Normal);
        body->SetHorizontalForce(0);
        Trigger(dx < FlipThreshold ? FIND_TOAST : STOP_WALKING);
        // Only Walking is turned into Idle, so a swimming cat or one in another state is left as
        // it is.
        if (cat->MovementState.CurrentState == MovementStates::Walking)
            cat->MovementState.ChangeState(MovementStates::Idle);
    }
}

void KittyCharacterFollowTarget::KillByForbitZone() {
    GameUtil::Run(KillByForbitZoneAsync());
}

engine::Task<void> KittyCharacterFollowTarget::KillByForbitZoneAsync() {
    // Both waits below take this token, which ResetAbility cancels.
    const engine::CancellationToken token = GameUtil::GetToken(this, killTask);
    PlayerZuri* cat = copyCat_.Get();
    if (!cat)
        co_return;
    if (PlayerZuriState* state = cat->ZuriState()) {
        state->CancelSlowFallToken();
        state->CancelFreezeToken();
    }
    cat->Freeze();
    engine::Transform* visual = cat->CharacterModel ? cat->CharacterModel->transform() : cat->transform();
    engine::TweenEngine::Get()
        .Scale(visual, engine::Vector3::zero(), kKillShrinkSeconds)
        .SetEase(engine::Easing::InCubic);
    co_await GameUtil::TaskDelay(kKillShrinkSeconds, token);
    const engine::Transform* parent = cat->transform()->parent();
    // The cat is moved while it is still shrunk, so the jump to its parent's position, or to the
    // origin without a parent, is not seen. Its scale is restored only after that.
    cat->ShowUpPos(parent ? parent->position() : engine::Vector3::zero());
    visual->SetLocalScale(engine::Vector3::one());
    co_await GameUtil::TaskDelay(kKillWaitSeconds, token);
    cat->Respawn();
}

void KittyCharacterFollowTarget::Configure(engine::platformer::CharacterSettings& settings) {
    CharacterAbility::Configure(settings);
    // FindToastMinTime has to stay below MoveMinTime for the noticing phase to show on land;
    // otherwise the cat would normally start walking first.
    ability_settings::ReadNonNegative(settings, {{"MoveSpeed", &MoveSpeed},
                                                 {"FlipThreshold", &FlipThreshold},
                                                 {"MoveMinTime", &MoveMinTime},
                                                 {"FollowMaxDistance", &FollowMaxDistance},
                                                 {"FindToastMinTime", &FindToastMinTime}});
}
