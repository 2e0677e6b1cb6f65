/*
 * Times how long a player stays in the trigger and knocks the prop over when that grows long
 * enough or the player leaves. Falling switches the collider off and moves the visual with three
 * tweens of equal length, then hides it. The respawn event cancels the tweens, restores the visual
 * and the collider, and clears the timer.
 */
#include "game/gadgets/surfaces/KnockDownableObject.h"

#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/GameUtil.h"
#include "engine/core/Time.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/tween/Easing.h"
#include "tween/TweenExt.h"

const engine::ListenerTable& KnockDownableObject::Listeners() const {
    static const engine::ListenerTable table{
        engine::On<&KnockDownableObject::OnRespawnPlayer>("OnRespawnPlayer", {GameEvent::RespawnPlayer}),
    };
    return table;
}

// The check on the prop's own collider also guards against falling twice: BeingKnockDown switches
// it off, so later contact calls are ignored until the respawn.
bool KnockDownableObject::Hears(const engine::phys2d::Collider2D& other) const {
    const engine::phys2d::Collider2D* own = thisCollider.Get();
    return own && own->enabled() && !other.removed() && other.gameObject()->CompareTag("Player");
}

void KnockDownableObject::OnTriggerStay2D(engine::phys2d::Collider2D& other) {
    if (!Hears(other))
        return;
    // The time must go past the limit, not just reach it: with steps of 0.1 the fourth call brings
    // 0.4, which is over 0.35. Leaving early knocks the prop down anyway.
    playerStayTime += engine::Time::deltaTime();
    if (playerStayTime > knockDownTime)
        BeingKnockDown();
}

void KnockDownableObject::OnTriggerExit2D(engine::phys2d::Collider2D& other) {
    // A player who leaves before any stay time was counted does not knock the prop down.
    if (Hears(other) && playerStayTime > 0)
        BeingKnockDown();
}

void KnockDownableObject::BeingKnockDown() {
    GameUtil::PlaySFX(knockDownSfx);
    // The collider goes off before the visual is looked up, so a prop without a visual still
    // counts as fallen.
    if (engine::phys2d::Collider2D* own = thisCollider.Get())
        own->SetEnabled(false);
    engine::Transform* visual = visualTF.Get();
    if (!visual)
        return;
    TweenExt::setTweenId(
        TweenExt::TweenLocalPosByZ(visual, zOffset, tweenTime).SetEase(engine::Easing::Linear), zPosTween);
    TweenExt::setTweenId(
        TweenExt::TweenLocalPosByY(visual, yOffset, tweenTime).SetEase(engine::Easing::InSine), yPosTween);
    engine::Ref<engine::Transform> shown(visual);
    engine::Tween& spin = GameUtil::SpinX(visual, spinX).SetTime(tweenTime).SetEase(engine::Easing::InSine);
    // Hiding hangs on the spin alone, which is enough because all three tweens last tweenTime.
    spin.SetOnComplete([shown] {
        if (engine::Transform* fallen = shown.Get())
            fallen->gameObject()->SetActive(false);
    });
    TweenExt::setTweenId(spin, spinXTween);
}

void KnockDownableObject::OnRespawnPlayer() {
    // Cancelling comes first, so that no running tween moves the visual after it is put back.
    zPosTween.Cancel();
    yPosTween.Cancel();
    spinXTween.Cancel();
    if (engine::Transform* visual = visualTF.Get()) {
        // The pose returns to the parent's origin without rotation, not to a recorded one, so the
        // visual must rest there; offsets belong on its children.
        visual->SetLocalPosition(engine::Vector3::zero());
        visual->SetLocalRotation(engine::Quaternion::identity());
        visual->gameObject()->SetActive(true);
    }
    if (engine::phys2d::Collider2D* own = thisCollider.Get())
        own->SetEnabled(true);
    playerStayTime = 0;
}
