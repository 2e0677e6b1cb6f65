/*
 * Holds the cat below a butter paddle and moves it by hand while gravity is off. EnterSticky
 * starts the hang with an elastic drop, whose updates KeepDropOutOfWalls corrects; ProcessAbility
 * then turns input into small moves and stretches the goo, as long as the movement state is
 * Dangling. ExitSticky undoes the changes to gravity, animator and goo, but leaves the movement
 * state to its caller. Two timers gate the flow: one delays input after the start, the other
 * delays the next hang after an exit.
 */
#include "game/characters/abilities/KittyCharacterStickToButter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platformer/CharacterSettings.h"
#include "engine/platformer/InputManager.h"
#include "engine/render/Animator.h"
#include "engine/tween/Easing.h"
#include "game/characters/KittyController.h"
#include "game/characters/PlayerZuri.h"
#include "game/characters/PlayerZuriState.h"
#include "game/characters/ZuriInputManager.h"
#include "game/characters/abilities/AbilitySettings.h"
#include "game/characters/abilities/KittyCharacterDanglingGrabing.h"
#include "game/characters/abilities/ZuriCharacterFloat.h"
#include "game/gadgets/ButterPaddle.h"
#include "tween/TweenExt.h"

#include <cmath>

using engine::Vector2;
using engine::Vector3;
using engine::platformer::MovementStates;

void KittyCharacterStickToButter::Initialization() {
    CharacterAbility::Initialization();
    playerZuri = dynamic_cast<PlayerZuri*>(character());
    playerZuriState = playerZuri ? playerZuri->ZuriState() : nullptr;
    grabingAbility = character() ? character()->FindAbility<KittyCharacterDanglingGrabing>() : nullptr;
    SetGooVisible(false);
}

void KittyCharacterStickToButter::SetInputManager(engine::platformer::InputManager* manager) {
    CharacterAbility::SetInputManager(manager);
    zuriInputManager = dynamic_cast<ZuriInputManager*>(manager);
}

void KittyCharacterStickToButter::Configure(engine::platformer::CharacterSettings& settings) {
    CharacterAbility::Configure(settings);
    ability_settings::ReadNonNegative(settings, {{"moveSpeed", &moveSpeed},
                                                 {"stickyMinHeight", &stickyMinHeight},
                                                 {"acceptInputDelay", &acceptInputDelay},
                                                 {"postStickyDelay", &postStickyDelay},
                                                 {"horizontalFlipTH", &horizontalFlipTH}});
}

ButterPaddle* KittyCharacterStickToButter::butter() const {
    return butter_.Get();
}

void KittyCharacterStickToButter::SetGooVisible(bool visible) {
    if (engine::Transform* goo = stickyGoo.Get())
        goo->gameObject()->SetActive(visible);
}

// Does nothing while the delay from the last exit runs, so the cat is not caught again by the
// paddle it just left: after an exit at 10 with a delay of 0.8, calls are refused until 10.8.
void KittyCharacterStickToButter::EnterSticky(ButterPaddle* paddle) {
    PlayerZuri* cat = playerZuri.Get();
    engine::platformer::BodyController* body = controller();
    if (!paddle || !cat || !body || engine::Time::time() < postStickyCDTimer_)
        return;
    butter_ = paddle;
    body->GravityActive(false);
    body->SetForce(Vector2());
    cat->MovementState.ChangeState(MovementStates::Dangling);
    acceptInputTimer_ = engine::Time::time() + acceptInputDelay;
    // Taken before the drop moves the cat, as the fixed top from which the strand's length is
    // measured.
    stickyGooHeight = body->transform()->position().y;
    if (engine::Animator* animator = cat->CharacterAnimator.Get())
        animator->SetEnabled(false);
    // An earlier drop must end before a new one starts, or both would move the cat. The starting
    // height serves as the first free height for the wall check.
    stickyTween.Cancel();
    stickyFreeY_ = cat->transform()->position().y;
    // The tween's callback can outlive this call, so it holds a Ref and tests it on each update
    // instead of using a bare pointer.
    engine::Ref<KittyCharacterStickToButter> self(this);
    TweenExt::setTweenId(TweenExt::TweenLocalPosByY(cat->transform(), -stickyMinHeight, 1), stickyTween)
        .SetEase(engine::Easing::OutElastic)
        .SetOvershoot(4)
        .SetOnUpdate([self](float) {
            if (KittyCharacterStickToButter* ability = self.Get())
                ability->KeepDropOutOfWalls();
        });
    SetGooVisible(true);
}

// Runs after each tween step. A free position is only remembered; a blocked one is replaced by the
// lowest free height the search can find, which also becomes the start for the next step.
void KittyCharacterStickToButter::KeepDropOutOfWalls() {
    PlayerZuri* cat = playerZuri.Get();
    engine::platformer::BodyController* body = controller();
    if (!cat || !body)
        return;
    engine::Transform* moved = cat->transform();
    const Vector3 at = moved->position();
    if (body->IsFreeAt(Vector2(at.x, at.y))) {
        stickyFreeY_ = at.y;
        return;
    }
    // The floor's top lies between the last free height and this one: halve the step down to it.
    float free = stickyFreeY_;
    // With free at 5 and blocked at 3, the middle 4 is tested: if free, the search goes on between
    // 4 and 3, otherwise between 5 and 4. Twelve halvings shrink a gap of 2 to about 0.0005, and
    // taking the free end means a height that tested blocked is not used.
    float blocked = at.y;
    for (int i = 0; i < 12; ++i) {
        const float mid = 0.5f * (free + blocked);
        (body->IsFreeAt(Vector2(at.x, mid)) ? free : blocked) = mid;
    }
    stickyFreeY_ = free;
    moved->SetPosition(Vector3(at.x, free, at.z));
}

void KittyCharacterStickToButter::ProcessAbility() {
    CharacterAbility::ProcessAbility();
    PlayerZuri* cat = playerZuri.Get();
    engine::platformer::BodyController* body = controller();
    if (!cat || !body || cat->MovementState.CurrentState != MovementStates::Dangling)
        return;
    // Cleared on each hanging frame, so that no force left on the body adds to the moves made
    // below.
    body->SetForce(Vector2());
    const engine::platformer::InputManager* input = inputManager();
    if (input && engine::Time::time() >= acceptInputTimer_) {
        const Vector2 axis = input->PrimaryMovement;
        const Vector3 at = body->transform()->position();
        const float step = moveSpeed * body->DeltaTime;
        float y = at.y;
        // Climbing stops at a ceiling and sinking stops at the ground. With full input, speed 2
        // and a frame of 0.02, the step is 0.04.
        if (axis.y > 0 && !body->State.IsCollidingAbove)
            y += axis.y * step;
        else if (axis.y < 0 && !body->State.IsGrounded())
            y += axis.y * step;
        float x = at.x + axis.x * step;
        // The paddle limits the sideways move; if it is gone, x is used as it is.
        if (const ButterPaddle* paddle = butter_.Get())
            x = paddle->GetSafeMoveRange(body, x);
        body->MovePosition(Vector2(x, y), true);
        // The threshold keeps slight stick drift from turning the cat: at 0.1, an input of 0.05
        // slides it without a flip.
        if ((axis.x > horizontalFlipTH && !cat->IsFacingRight) ||
            (axis.x < -horizontalFlipTH && cat->IsFacingRight))
            cat->Flip();
        KittyCharacterDanglingGrabing* grab = grabingAbility.Get();
        const ZuriInputManager* buttons = zuriInputManager.Get();
        // Tested before the jump button, so with both down the cat drops without a jump.
        if (buttons && buttons->IsDisassembleButtonDown()) {
            if (grab && grab->HaveGrabbed())
                grab->ReleaseGrab();
            ExitSticky();
            cat->MovementState.ChangeState(MovementStates::Idle);
        } else if (buttons && buttons->IsToastJumpButtonDown()) {
            // With something grabbed, this press only releases it and the cat stays hanging; a
            // further press is needed to jump off.
            if (grab && grab->HaveGrabbed()) {
                grab->ReleaseGrab();
            } else {
                // The hang must be undone before the jump starts, as ExitSticky turns gravity and
                // the animator back on.
                ExitSticky();
                cat->MovementState.ChangeState(MovementStates::Idle);
                if (ZuriCharacterFloat* jump = cat->zuriFloat())
                    jump->JumpStart();
            }
        }
    }
    // Runs during the input delay too, so the strand follows the drop. Hung at height 8 with the
    // body now at 6, its y scale becomes 2.
    if (engine::Transform* goo = stickyGoo.Get()) {
        Vector3 scale = goo->localScale();
        scale.y = std::fabs(stickyGooHeight - body->transform()->position().y);
        goo->SetLocalScale(scale);
    }
}

// A caller must also move the cat out of Dangling, as ProcessAbility does with Idle; otherwise the
// hanging moves would go on. A grab still held is released here, and the drop is cancelled so that
// it cannot keep pulling the cat.
void KittyCharacterStickToButter::ExitSticky() {
    if (engine::platformer::BodyController* body = controller())
        body->GravityActive(true);
    if (PlayerZuri* cat = playerZuri.Get())
        if (engine::Animator* animator = cat->CharacterAnimator.Get())
            animator->SetEnabled(true);
    postStickyCDTimer_ = engine::Time::time() + postStickyDelay;
    if (KittyCharacterDanglingGrabing* grab = grabingAbility.Get(); grab && grab->HaveGrabbed())
        grab->ReleaseGrab();
    stickyTween.Cancel();
    SetGooVisible(false);
}

// Zeroed timers let the cat hang again at once, without waiting out a delay from before the reset.
void KittyCharacterStickToButter::ResetAbility() {
    CharacterAbility::ResetAbility();
    acceptInputTimer_ = 0;
    postStickyCDTimer_ = 0;
    stickyTween.Cancel();
    SetGooVisible(false);
}
