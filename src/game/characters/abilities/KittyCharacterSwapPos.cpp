/*
 * Lets the cat aim a swap while the swap button is held and trade places with the toast on
 * release. HandleInput picks the partner and raises the aim flags; the release starts SwapAsync, a
 * coroutine that records both bodies' motion, freezes and tweens them, then hands the motion back.
 * An aim or swap is tracked by two member flags plus the global one in SlowMotion, and all of them
 * have to come down together whichever way it ends. Disabling or destroying the ability goes
 * through EndCutShort, which does that without waiting for the coroutine.
 */
#include "game/characters/abilities/KittyCharacterSwapPos.h"

#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/GameUtil.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/PhysicsLayers.h"
#include "engine/platformer/CharacterCrushDetection.h"
#include "engine/render/Animator.h"
#include "engine/tween/TweenEngine.h"
#include "game/characters/PlayerToast.h"
#include "game/characters/PlayerToastState.h"
#include "game/characters/PlayerZuri.h"
#include "game/characters/PlayerZuriState.h"
#include "game/characters/ZuriInputManager.h"
#include "game/characters/abilities/AbilitySettings.h"
#include "game/characters/abilities/KittyCharacterBounce.h"
#include "game/characters/abilities/ToastCharacterFlipJump.h"
#include "game/characters/abilities/ToastCharacterStickToButter.h"
#include "game/services/SlowMotion.h"

#include <cmath>

using engine::Vector2;
using engine::Vector3;
using engine::platformer::CharacterConditions;
using engine::platformer::MovementStates;
using ButtonStates = engine::platformer::InputButton::ButtonStates;

// Each cast yields null when the owner is of another type. HandleInput and SwapAsync check the
// cached references and do nothing in that case, so the ability can sit on a character that lacks
// these types.
void KittyCharacterSwapPos::Initialization() {
    CharacterAbility::Initialization();
    zuriInput_ = dynamic_cast<ZuriInputManager*>(inputManager());
    cat_ = dynamic_cast<PlayerZuri*>(character());
    kittyController_ = dynamic_cast<KittyController*>(controller());
}

// The typed reference has to follow every change of manager, or HandleInput would go on reading
// the button of the old one.
void KittyCharacterSwapPos::SetInputManager(engine::platformer::InputManager* manager) {
    CharacterAbility::SetInputManager(manager);
    zuriInput_ = dynamic_cast<ZuriInputManager*>(manager);
}

// Acts only on the press and release edges of the swap button. A press starts the aim and a
// release starts the swap; the frames between change nothing here.
void KittyCharacterSwapPos::HandleInput() {
    PlayerZuri* cat = cat_.Get();
    if (!AbilityPermitted || !cat || !cat->SwapConditionMatched() || !zuriInput_ || !zuriInput_->SwapButton)
        return;
    const ButtonStates button = zuriInput_->SwapButton->State;
    if (button != ButtonStates::ButtonDown && button != ButtonStates::ButtonUp)
        return;
    PlayerToast* partner = cat->SwappableToast();
    if (!partner)
        return;
    // Stored on both edges, so SwapAsync works with the toast that was swappable at the release,
    // even if another one was offered at the press.
    playerToast_ = partner;
    toastController_ = partner->toastController();
    // A frozen partner is refused, except one that is idling in jelly, which SwapAsync handles as
    // a case of its own.
    if (partner->ConditionState.CurrentState == CharacterConditions::Frozen &&
        partner->MovementState.CurrentState != MovementStates::SwimmingIdle)
        return;
    // A toast that jumped or dashed in this very frame is left alone until a later frame.
    if (const PlayerToastState* state = partner->ToastState();
        state && (state->JumpHappenedThisFrame || state->DashingHappenedThisFrame()))
        return;
    if (button == ButtonStates::ButtonUp) {
        // A release counts only after an aim, and not while a swap is already running. A press
        // refused in a forbidden area therefore has no effect on release either.
        if (_inSwapSlowMotion && !_isSwapping)
            GameUtil::Run(SwapAsync());
        swapButtonDownTime_ = 0;
        return;
    }
    // The area is tested on the press only; an aim begun outside it is not stopped here.
    if (InForbitArea)
        PlayForbit();
    else if (!_inSwapSlowMotion)
        StartAim();
}

// Raises the member flag and the global one before the event goes out, so listeners already find
// both set. CancelSlowMotion, EndCutShort and the end of SwapAsync each lower them again.
void KittyCharacterSwapPos::StartAim() {
    SlowMotion::InSwapSlowMotion = true;
    _inSwapSlowMotion = true;
    GameUtil::Dispatch(this, GameEvent::EnterSwapSlowMotion);
}

// Drops the aim without swapping: with the flag down, the later button release finds nothing to
// act on. Without an aim it returns early, so no stray exit event is sent.
void KittyCharacterSwapPos::CancelSlowMotion() {
    if (!_inSwapSlowMotion)
        return;
    _isSwapping = false;
    _inSwapSlowMotion = false;
    SlowMotion::InSwapSlowMotion = false;
    GameUtil::Dispatch(this, GameEvent::ExitSwapSlowMotion);
}

void KittyCharacterSwapPos::CheckSwapBuffer() {
    if (engine::Time::time() < swapButtonDownTime_ && !_inSwapSlowMotion && !_isSwapping)
        StartAim();
}

// Only announces the refusal. No flag changes, so there is nothing to undo afterwards.
void KittyCharacterSwapPos::PlayForbit() {
    GameUtil::Dispatch(this, GameEvent::SwapDroidForbit);
}

void KittyCharacterSwapPos::ResetAbility() {
    _isSwapping = false;
    InForbitArea = false;
    swapButtonDownTime_ = 0;
}

void KittyCharacterSwapPos::OnDisable() {
    // A freeze deactivates the ability's node mid-swap; only switching the ability itself off ends it.
    if (!enabled())
        EndCutShort();
    CharacterAbility::OnDisable();
}

void KittyCharacterSwapPos::OnDestroy() {
    EndCutShort();
    CharacterAbility::OnDestroy();
}

// Does nothing when neither flag is up, so the call from OnDestroy after one from OnDisable sends
// no second exit event.
void KittyCharacterSwapPos::EndCutShort() {
    // The time scale is global: an aim or a swap that stops here must not leave the next scene slowed.
    if (!_isSwapping && !_inSwapSlowMotion)
        return;
    swapSource_.Cancel();
    // A cancelled source stays cancelled, so the next swap needs a fresh one to take its token
    // from.
    swapSource_ = engine::CancellationTokenSource();
    _isSwapping = false;
    _inSwapSlowMotion = false;
    SlowMotion::InSwapSlowMotion = false;
    GameUtil::Dispatch(this, GameEvent::ExitSwapSlowMotion);
}

void KittyCharacterSwapPos::Configure(engine::platformer::CharacterSettings& settings) {
    CharacterAbility::Configure(settings);
    ability_settings::ReadNonNegative(settings, {{"swapBufferTime", &swapBufferTime}});
}

namespace {

// Accepts null because a character need not own every ability that the swap switches off.
template <class T>
void Permit(T* ability, bool on) {
    if (ability)
        ability->PermitAbility(on);
}

// Dereferences its argument unchecked; SwapAsync tests both controllers before calling it.
Vector3 Position(const engine::Component* component) {
    return component->transform()->position();
}

} // namespace

// Runs in three stages split by two waits: record and freeze, restore after the glide, and end the
// slow motion after the recovery. Everything the restore needs is copied to locals before the
// freeze, because positions, states and forces may differ once the bodies have been frozen and
// moved.
engine::Task<void> KittyCharacterSwapPos::SwapAsync() {
    PlayerZuri* cat = cat_.Get();
    PlayerToast* toast = playerToast_.Get();
    KittyController* kittyBody = kittyController_.Get();
    ToastController* toastBody = toastController_.Get();
    if (!cat || !toast || !kittyBody || !toastBody)
        co_return;
    const engine::CancellationToken token = swapSource_.Token();
    const engine::CancellationToken destroyed = destroyToken();

    auto* toastCrush = toast->FindAbility<engine::platformer::CharacterCrushDetection>();
    auto* catCrush = cat->FindAbility<engine::platformer::CharacterCrushDetection>();
    auto* bounce = cat->FindAbility<KittyCharacterBounce>();
    ToastCharacterStickToButter* stickToButter = toast->StickToButterAbility();
    ToastCharacterFlipJump* flipJump = toast->FlipJumpAbility();
    GameUtil::Dispatch(this, GameEvent::SwapDroidTrigger);

    // Ties to platforms and ignored colliders belong to the old place, so both bodies drop them
    // before their positions are read.
    kittyBody->ClearIgnoreCollider();
    toastBody->ClearIgnoreCollider();
    kittyBody->ForceDetachFromMovingPlatform();
    toastBody->ForceDetachFromMovingPlatform();
    // Ends the toast's charge vibration and its pending charge sound, which would otherwise run on
    // through the swap.
    if (flipJump)
        flipJump->StopLoop();

    const Vector3 pc = Position(kittyBody);
    const Vector3 pt = Position(toastBody);
    const Vector2 kittyForce = kittyBody->ForcesApplied;
    const Vector2 toastForce = toastBody->ForcesApplied;
    const bool toastFacingRight = toast->IsFacingRight;
    const MovementStates catMove = cat->MovementState.CurrentState;
    const MovementStates toastMove = toast->MovementState.CurrentState;
    const CharacterConditions toastCondition = toast->ConditionState.CurrentState;
    const PlayerToastState* toastState = toast->ToastState();
    const bool toastIsJumping = toastState && toastState->IsJumping;
    bool restoreKittyGravity = kittyBody->GravityActive();
    bool restoreToastGravity = toastBody->GravityActive();
    const bool isKittyInSwimmingIdle = catMove == MovementStates::SwimmingIdle;
    const bool isToastInSwimmingIdle = toastMove == MovementStates::SwimmingIdle;
    const bool isToastDashing = toastMove == MovementStates::Dashing;
    const bool isKittyDashing = catMove == MovementStates::Dashing;

    // Offset that shifts the cat's target away from the surface the toast touches, by half the
    // toast's size. For a toast 1 high and 1 wide in a corner with floor below and wall to the
    // left, r is 0.5 up plus 0.5 right. Floor wins over ceiling and left over right, so opposite
    // contacts never cancel out.
    Vector3 r;
    const Vector3 toastUp = toastBody->transform()->up();
    const Vector3 toastRight = toastBody->transform()->right();
    const engine::platformer::BodyControllerState& contacts = toastBody->State;
    const float height = toastBody->Height();
    const float width = toastBody->Width();
    if ((toastState && toastState->IsCollidingGround) || contacts.IsCollidingBelow)
        r += toastUp * (height * 0.5f);
    else if ((toastState && toastState->IsCollidingAbove) || contacts.IsCollidingAbove)
        r -= toastUp * (height * 0.5f);
    if ((toastState && toastState->IsCollidingLeft) || contacts.IsCollidingLeft)
        r += toastRight * (width * 0.5f);
    else if ((toastState && toastState->IsCollidingRight) || contacts.IsCollidingRight)
        r -= toastRight * (width * 0.5f);
    // The toast takes the cat's exact position; only the cat's target is corrected by r.
    const Vector3 toastTargetPos = pc;
    const Vector3 kittyTargetPos = pt + r;

    // Whoever takes a place in jelly enters the jelly, unless that character is dashing, in which
    // case it keeps its dash. A partner that was itself dashing is not in the swimming state, so
    // its position is tested against the jelly blocks instead.
    const bool toastPrepareEnterJelly =
        (isKittyInSwimmingIdle && !isToastDashing) ||
        (!isKittyInSwimmingIdle && isKittyDashing && kittyBody->CheckInJellyBlock(pc));
    const bool kittyPrepareEnterJelly =
        (isToastInSwimmingIdle && !isKittyDashing) ||
        (!isToastInSwimmingIdle && isToastDashing && toastBody->CheckInJellyBlock(pt));

    // Gravity recorded above may have been off only because of the old place, such as a ledge or
    // jelly. These states override the recorded value; others keep it.
    switch (toastMove) {
    case MovementStates::Idle:
        if (toastCondition == CharacterConditions::Normal || toastCondition == CharacterConditions::Frozen)
            restoreToastGravity = true;
        break;
    case MovementStates::WallJumping:
        restoreToastGravity = true;
        break;
    case MovementStates::SwimmingIdle:
        restoreToastGravity = !isKittyInSwimmingIdle;
        break;
    case MovementStates::LedgeHanging:
        toast->ExitSticky();
        restoreToastGravity = true;
        break;
    default:
        break;
    }
    // The cat leaves its wall behind, so it must fall again at the new place.
    if (cat->ZuriState() && cat->ZuriState()->IsWallClimbing)
        restoreKittyGravity = true;

    // Stays off until both bodies have been restored, further down.
    if (engine::Animator* animator = cat->CharacterAnimator.Get())
        animator->SetEnabled(false);
    toast->SwapFreeze();
    // Set before the first wait, so another release during the glide cannot start a second swap.
    _isSwapping = true;
    cat->Freeze();
    toast->Freeze();
    // Tweens carry the bodies straight through whatever lies between the two places, so reactions
    // to contact are withdrawn until the glide is over.
    Permit(toastCrush, false);
    Permit(catCrush, false);
    Permit(bounce, false);
    Permit(stickToButter, false);
    GameUtil::Dispatch(this, GameEvent::SwapDroidWorking, toastTargetPos, kittyTargetPos);

    engine::TweenEngine& tweens = engine::TweenEngine::Get();
    engine::Transform* kittyTF = kittyBody->transform();
    engine::Transform* toastTF = toastBody->transform();
    // Unscaled time keeps the glide at 0.4 s although the aim has slowed the game.
    tweens.Move(kittyTF, kittyTargetPos, kGlideSeconds).SetEase(engine::Easing::InSine).SetIgnoreTimeScale();
    tweens.Move(toastTF, toastTargetPos, kGlideSeconds).SetEase(engine::Easing::InSine).SetIgnoreTimeScale();
    // Shrinking to half size takes 0.2 s and growing back another 0.2 s, which fills the 0.4 s
    // glide exactly. Change these constants together.
    tweens.Scale(kittyTF, kittyTF->localScale() * 0.5f, kScalePulseSeconds)
        .SetEase(engine::Easing::InSine)
        .SetLoopPingPong(1)
        .SetIgnoreTimeScale();
    tweens.Scale(toastTF, toastTF->localScale() * 0.5f, kScalePulseSeconds)
        .SetEase(engine::Easing::InSine)
        .SetLoopPingPong(1)
        .SetIgnoreTimeScale();

    co_await GameUtil::TaskDelay(kGlideMs / 1000.0f, true, engine::Timing::Update, token);
    // The ability may have been destroyed during the wait; OnDestroy has then already reset the
    // slow motion, and members must not be touched any more.
    if (destroyed.IsCancellationRequested())
        co_return;

    Permit(toastCrush, true);
    Permit(catCrush, true);
    Permit(bounce, true);
    Permit(stickToButter, true);

    // In jelly the recorded force and gravity are not given back; EnterJelly takes over from
    // there.
    if (toastPrepareEnterJelly) {
        toast->UnFreeze();
        toast->EnterJelly();
        toast->SwapUnFreeze();
    } else {
        // The toast has left its jelly for a place outside, so the swimming state no longer
        // applies.
        if (isToastInSwimmingIdle && !isKittyInSwimmingIdle)
            toast->MovementState.ChangeState(MovementStates::Idle);
        else if (isToastDashing) {
            toast->MovementState.ChangeState(MovementStates::Dashing);
            toast->ResetAnimation();
            toast->SetJumpDirection(1);
        } else if (toastIsJumping) {
            toastBody->CollisionsOn();
        }
        toast->UnFreeze();
        // A jumping toast with sideways speed is relaunched through SwapJump. One at 0.0005, below
        // the 0.001 limit, just gets its recorded force back, as does a dashing toast.
        if (toastIsJumping && std::fabs(toastForce.x) > kKeepJumpSpeed && !isToastDashing && flipJump)
            flipJump->SwapJump(toastForce, toastFacingRight);
        else
            toastBody->SetForce(toastForce);
        toastBody->GravityActive(restoreToastGravity);
        toast->SwapUnFreeze();
    }

    if (kittyPrepareEnterJelly) {
        cat->UnFreeze();
        cat->EnterJelly();
    } else {
        // The same exit from jelly for the cat, which also needs its collisions and gravity back.
        if (isKittyInSwimmingIdle && !isToastInSwimmingIdle) {
            cat->MovementState.ChangeState(MovementStates::Idle);
            kittyBody->CollisionsOn();
            restoreKittyGravity = true;
        }
        cat->UnFreeze();
        kittyBody->SetForce(kittyForce);
        kittyBody->GravityActive(restoreKittyGravity);
    }

    // Checks both arrival points for platforms, using the toast's body each time. It is shrunk to
    // 0.9 so that merely resting against a platform does not count as being crushed.
    int hitCount = 0;
    std::span<engine::phys2d::Collider2D*> hits;
    const engine::LayerMask platforms = engine::LayerMask::Of(engine::phys2d::PhysicsLayers::Platforms);
    if (toastBody->SmallerBoundOverlap(kittyTargetPos, platforms, hitCount, hits, kCrushTestScale))
        cat->Kill();
    if (toastBody->SmallerBoundOverlap(toastTargetPos, platforms, hitCount, hits, kCrushTestScale))
        toast->Kill();

    if (engine::Animator* animator = cat->CharacterAnimator.Get())
        animator->SetEnabled(true);
    SlowMotion::ToggleSwapRecover();

    co_await GameUtil::TaskDelay(kRecoverMs / 1000.0f, true, engine::Timing::Update, token);
    if (destroyed.IsCancellationRequested())
        co_return;
    // Both member flags stay up through the recovery, so a press during these 0.3 s starts no new
    // aim.
    SlowMotion::InSwapSlowMotion = false;
    GameUtil::Dispatch(this, GameEvent::ExitSwapSlowMotion);
    _isSwapping = false;
    _inSwapSlowMotion = false;
    GameUtil::Dispatch(this, GameEvent::SwapDroidRecover);
}
