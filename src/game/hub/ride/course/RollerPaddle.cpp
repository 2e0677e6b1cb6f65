/*
 * Runs the change from one track to another as a single coroutine, timed by waits rather than by
 * per-frame state. It stops the follower, plays the bounce, then the flight, then sets the
 * follower on the new spline, and last announces the end. With the default times that takes 0.4 +
 * 2 + 1 = 3.4 seconds. Only the collider's return at a respawn lies outside this sequence.
 */
#include "game/hub/ride/course/RollerPaddle.h"

#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/GameUtil.h"
#include "engine/async/Waits.h"
#include "engine/core/PlayTrace.h"
#include "engine/core/Transform.h"
#include "game/characters/presentation/ScreenShake.h"
#include "game/hub/ride/rider/RollerZuriAnimation.h"
#include "game/services/VeskSFXUtil.h"
#include "tween/TweenExt.h"

#include <fmt/format.h>

namespace {

// Rounds instead of truncating, because a float is rarely exact: 0.7f times 1000 is just under 700
// and would be cut to 699.
int64_t Milliseconds(float seconds) {
    return static_cast<int64_t>(std::nearbyint(static_cast<double>(seconds) * 1000.0));
}

} // namespace

const engine::ListenerTable& RollerPaddle::Listeners() const {
    static const engine::ListenerTable table{
        engine::On<&RollerPaddle::OnRollerPlayerRespawn>("OnRollerPlayerRespawn",
                                                         {GameEvent::RollerPlayerRespawn}),
    };
    return table;
}

void RollerPaddle::OnRollerPlayerRespawn() {
    if (engine::phys3d::Collider* collider = mainCollider.Get())
        collider->SetEnabled(true);
}

// The follower and animation come as refs and are looked up again after each wait, since either
// may be gone by then; a missing one skips its own step and the rest goes on.
engine::Task<void> RollerPaddle::SwitchPath(engine::Ref<engine::SplineFollower> follower,
                                            engine::Ref<RollerZuriAnimation> animation) {
    const engine::CancellationToken token = destroyToken();
    if (engine::SplineFollower* f = follower.Get())
        f->StopFollowing();
    if (RollerZuriAnimation* a = animation.Get()) {
        a->PlaySpeedLines(false);
        if (engine::Transform* look = lookAtTF.Get())
            if (engine::Transform* zuri = a->zuriTF.Get()) {
                // Parented first and zeroed after, so the look-at point sits exactly on the rider
                // and moves with it.
                look->SetParent(zuri);
                look->SetLocalPosition(engine::Vector3::zero());
            }
        a->BounceTween(bounceHeight, bounceTime);
    }
    VeskSFXUtil::PlaySFX(this, kittyButterPaddleBounce);
    ScreenShake::HeavyShake();
    // The paddle jumps to its stretched height at once, holds it for 0.1 s and shrinks back to 1
    // over 0.3 s.
    if (engine::Transform* visual = paddleVisualTF.Get()) {
        engine::Vector3 scale = visual->localScale();
        scale.y = paddleScaleY;
        visual->SetLocalScale(scale);
        TweenExt::TweenScaleY(visual, 1, 0.3f).SetDelay(0.1f).SetEase(engine::Easing::InCubic);
    }
    co_await engine::Delay(Milliseconds(bounceTime), token);

    if (RollerZuriAnimation* a = animation.Get())
        a->BounceTravelTween(targetTF.Get(), travelTime);
    if (engine::GameObject* cam = cameraGO.Get())
        cam->SetActive(true);
    if (switchEndCamIndex != 0)
        GameUtil::Dispatch(this, GameEvent::RollerCamActive, switchEndCamIndex);
    co_await engine::Delay(Milliseconds(travelTime), token);

    if (engine::GameObject* cam = cameraGO.Get())
        cam->SetActive(false);
    if (RollerZuriAnimation* a = animation.Get())
        a->TravelLand();
    if (engine::SplineFollower* f = follower.Get()) {
        // The new spline goes in before `Restart(0)`, so that the start position is taken on the
        // new track and not on the old one.
        f->spline = newCPU;
        f->SetSpeed(travelRecoverSpeed);
        f->Restart(0);
        const engine::Spline* track = newCPU.Get();
        engine::PlayTrace::Write("ride",
                                 fmt::format("track {} {}",
                                             engine::PlayTrace::Quote(track ? track->gameObject()->name : ""),
                                             f->percent()));
    }
    co_await engine::Delay(1000, token);

    if (RollerZuriAnimation* a = animation.Get())
        a->PlaySpeedLines(true);
    GameUtil::Dispatch(this, GameEvent::RollerPathTransitionEnd);
}
