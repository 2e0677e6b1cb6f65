/*
 * Takes a collectible through pickup, return and reset, with one flag for the taken state and four
 * tween handles for what is still running. A cat's contact sets the flag and starts the model's
 * tweens in Activate. Kill clears the flag at once but leaves the way home to a delayed
 * ResetState, which stops the tweens and restores the position, model and collider. The position
 * to return to is the one SaveOriginPos took in Start.
 */
#include "game/gadgets/collectibles/Collectible.h"

#include "DrumelRunTime/Vibrator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/tween/Easing.h"
#include "engine/tween/TweenEngine.h"
#include "game/characters/PlayerZuri.h"
#include "tween/TweenExt.h"

void Collectible::OnTriggerEnter2D(engine::phys2d::Collider2D& other) {
    if (isCollected_ || other.removed())
        return;
    engine::GameObject* body = other.gameObject();
    if (!body->CompareTag("Player") || !other.GetComponentInParent<PlayerZuri>())
        return;
    // Set before the tweens start, so a second collider of the cat returns early and does not
    // start them again.
    isCollected_ = true;
    if (engine::phys2d::CircleCollider2D* own = mainCollider.Get())
        own->SetRadius(followingRaidus);
    Activate();
}

void Collectible::SaveOriginPos() {
    originPos = transform()->position();
    hasOrigin_ = true;
}

void Collectible::Activate() {
    engine::Transform* visual = visualTF.Get();
    if (!visual)
        return;
    const engine::Vector3 local = visual->localPosition();
    // The bob repeats without end, so it runs on after the model has shrunk, until Kill or
    // ResetState cancels it.
    TweenExt::setTweenId(
        TweenExt::TweenLocalPosY(visual, local.y + 1, 1).SetEase(engine::Easing::InOutSine).SetLoopPingPong(),
        visualHoverTween);
    TweenExt::setTweenId(TweenExt::TweenLocalPosZ(visual, local.z + activateZDepth, 0.5f),
                         visualActiveZTween);
    // The delay equals the length of the depth move, so the shrinking starts as that ends and is
    // over after 1 s. InBack first swells the model a little past its size.
    TweenExt::setTweenId(TweenExt::TweenScale(visual, engine::Vector3::zero(), 0.5f)
                             .SetDelay(0.5f)
                             .SetEase(engine::Easing::InBack)
                             .SetOvershoot(4),
                         visualScaleTween);
}

void Collectible::Kill() {
    // The taken flag is cleared below while the object is still away from home; with the collider
    // off, the cat cannot take it again before ResetState turns it back on.
    SetColliderEnabled(false);
    if (Vibrator* shaker = vibrator.Get())
        shaker->Shake();
    isCollected_ = false;
    visualHoverTween.Cancel();
    visualActiveZTween.Cancel();
    visualScaleTween.Cancel();
    engine::Ref<Collectible> self(this);
    TweenExt::setTweenId(engine::TweenEngine::Get().DelayedCall(gameObject(), kKillResetSeconds,
                                                                [self] {
                                                                    if (Collectible* collectible = self.Get())
                                                                        collectible->ResetState();
                                                                }),
                         delayResetTween);
}

void Collectible::ResetState() {
    // Before play first began there is no home to go back to.
    if (hasOrigin_)
        transform()->SetPosition(originPos);
    isCollected_ = false;
    visualHoverTween.Cancel();
    visualActiveZTween.Cancel();
    visualScaleTween.Cancel();
    // A reset that comes during the wait after Kill drops the pending one, which would otherwise
    // reset the object a second time.
    delayResetTween.Cancel();
    if (engine::Transform* visual = visualTF.Get()) {
        // Activate moves the model relative to where it stands, so without this return to zero
        // each new pickup would start from the last one's offset.
        visual->SetLocalPosition(engine::Vector3::zero());
        visual->SetLocalRotation(engine::Quaternion::identity());
        visual->SetLocalScale(engine::Vector3::one());
    }
    if (engine::phys2d::CircleCollider2D* own = mainCollider.Get()) {
        own->SetRadius(normalRaidus);
        own->SetEnabled(true);
    }
}

void Collectible::SetColliderEnabled(bool state) {
    if (engine::phys2d::CircleCollider2D* own = mainCollider.Get())
        own->SetEnabled(state);
}
