/*
 * Lets a group of orbs that share a `HostKey` fire one set of targets once enough are collected. A
 * touched orb turns off its collider, shrinks, hides and then dispatches its key; the orb marked
 * `IsHost` hears the event, counts down from `TotalCount` and switches its targets on.
 * `ResetState` undoes the collection and refills the host's count.
 */
#include "game/gadgets/KeyOrb.h"

#include "Drumel.Common/GameEnums.h"
#include "Drumel.Common/GameEvent.h"
#include "Drumel.Common/GameLauncher.h"
#include "DrumelRunTime/GameUtil.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/tween/Easing.h"
#include "game/characters/PlayerZuri.h"
#include "game/services/VeskSFXUtil.h"
#include "game/services/VeskVibration.h"
#include "tween/TweenExt.h"

const engine::ListenerTable& KeyOrb::Listeners() const {
    static const engine::ListenerTable table{
        engine::On<&KeyOrb::OnKeyOrbCollected>("OnKeyOrbCollected", {GameEvent::KeyOrbCollected}),
    };
    return table;
}

void KeyOrb::Start() {
    if (GameLauncher::GameMode == GameMode::PlayLevel && IsHost)
        remainCount_ = TotalCount;
}

void KeyOrb::OnTriggerEnter2D(engine::phys2d::Collider2D& other) {
    engine::phys2d::Collider2D* own = mainCollider.Get();
    // `collected_` is set at the first touch, so further contacts during the shrink are not
    // counted again.
    if (collected_ || !own || !own->enabled() || other.removed())
        return;
    engine::GameObject* body = other.gameObject();
    // The tag alone is not enough: the body must also carry `PlayerZuri`.
    if (!body->CompareTag("Player") || !body->GetComponent<PlayerZuri>())
        return;
    if (!collectSFX.empty())
        VeskSFXUtil::PlaySFX(this, collectSFX);
    VeskVibration::Light(PlayerType::ZURI);
    BeingCollect();
}

void KeyOrb::BeingCollect() {
    collected_ = true;
    if (engine::phys2d::Collider2D* own = mainCollider.Get())
        own->SetEnabled(false);
    engine::Transform* visual = mainVisual.Get();
    // Without a visual there is nothing to shrink, so the orb is counted at once.
    if (!visual)
        return OnCollectedEnd();
    engine::Ref<KeyOrb> self(this);
    engine::Tween& shrink = TweenExt::TweenScale(visual, engine::Vector3::zero(), kShrinkSeconds);
    // `InBack` first moves the opposite way, so the orb swells before it shrinks. The callback
    // holds a `Ref` and checks it, in case the orb is gone by then.
    shrink.SetEase(engine::Easing::InBack).SetOvershoot(4).SetOnComplete([self] {
        if (KeyOrb* orb = self.Get())
            orb->OnCollectedEnd();
    });
    TweenExt::setTweenId(shrink, visualTween);
}

void KeyOrb::OnCollectedEnd() {
    if (engine::Transform* visual = mainVisual.Get())
        visual->gameObject()->SetActive(false);
    GameUtil::Dispatch(this, GameEvent::KeyOrbCollected, HostKey);
}

void KeyOrb::OnKeyOrbCollected(std::string key) {
    if (!IsHost || key != HostKey)
        return;
    // With a `TotalCount` of 3 the count goes 2, 1, 0 and the third orb fires the targets.
    if (--remainCount_ <= 0)
        ActiveTargets();
}

void KeyOrb::ActiveTargets() {
    if (!triggerSFX.empty())
        VeskSFXUtil::PlaySFX(this, triggerSFX);
    VeskVibration::Medium(PlayerType::Duvev);
    SetTargetsState(true);
}

void KeyOrb::ResetState() {
    collected_ = false;
    if (engine::phys2d::Collider2D* own = mainCollider.Get())
        own->SetEnabled(true);
    // The shrink is cancelled before the scale is restored, or it could go on shrinking the reset
    // orb.
    visualTween.Cancel();
    if (engine::Transform* visual = mainVisual.Get()) {
        visual->gameObject()->SetActive(true);
        visual->SetLocalScale(engine::Vector3::one());
    }
    ResetOrbCount();
}

void KeyOrb::ResetOrbCount() {
    if (IsHost)
        remainCount_ = TotalCount;
}
