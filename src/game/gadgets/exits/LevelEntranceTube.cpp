/*
 * Runs the tube's fans, suction effect and trigger. EnterPlayState chooses the role: an entrance
 * shuts its trigger and lets the fans wind down, an exit opens it and spins without end. A cat's
 * touch raises an event and speeds up the fans. The spins share one tween id, and ResetState
 * brings everything to rest until the next EnterPlayState.
 */
#include "game/gadgets/exits/LevelEntranceTube.h"

#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/GameUtil.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/TweenEngine.h"
#include "game/characters/PlayerZuri.h"

namespace {
constexpr float kTurnTime = 0.8f;
}

void LevelEntranceTube::Start() {
    if (InitOnStart)
        EnterPlayState();
}

void LevelEntranceTube::OnTriggerEnter2D(engine::phys2d::Collider2D& other) {
    // Unlike the exit portal, the tube does not ask whether the cat is assembled.
    if (!other.GetComponentInParent<PlayerZuri>())
        return;
    GameUtil::Dispatch(this, GameEvent::PlayerEnterEntranceTube, this);
    SpeedSpin();
}

void LevelEntranceTube::EnterPlayState() {
    if (IsEntrance) {
        SetColliderEnabled(false);
        EndingSpin();
        return;
    }
    if (engine::ParticleSystem* vfx = suckVFX.Get())
        vfx->Play();
    SetColliderEnabled(true);
    NormalSpin();
}

void LevelEntranceTube::Spin(float turns, float seconds, bool endless) {
    engine::Transform* fans = fansVisual.Get();
    // Cancelled before the check for fans, so that the old spin ends in either case.
    spinTween.Cancel();
    if (!fans)
        return;
    engine::Tween& tween =
        engine::TweenEngine::Get().RotateAround(fans, engine::Vector3::up(), 360.0f * turns, seconds, true);
    // Endless spins repeat whole turns at constant speed, so each repeat starts at the angle where
    // the last one ended. A single spin slows to a stop instead.
    if (endless)
        tween.SetEase(engine::Easing::Linear).SetRepeat(-1);
    else
        tween.SetEase(engine::Easing::OutCubic);
    spinTween = tween.id();
}

void LevelEntranceTube::SpeedSpin() {
    // Three turns in 0.8 seconds, or 3.75 a second, against 1.25 for NormalSpin.
    Spin(3.0f, kTurnTime, true);
}

void LevelEntranceTube::NormalSpin() {
    Spin(1.0f, kTurnTime, true);
}

void LevelEntranceTube::EndingSpin() {
    Spin(4.0f, 3.0f, false);
}

void LevelEntranceTube::StopSpin() {
    spinTween.Cancel();
    // Only the fans' local angles are cleared; a tilt on their parent stays.
    if (engine::Transform* fans = fansVisual.Get())
        fans->SetLocalEulerAngles(engine::Vector3::zero());
}

void LevelEntranceTube::SetColliderEnabled(bool state) {
    if (engine::phys2d::Collider2D* collider = mainCollider.Get())
        collider->SetEnabled(state);
}

void LevelEntranceTube::ResetState() {
    if (engine::ParticleSystem* vfx = suckVFX.Get())
        vfx->Stop();
    SetColliderEnabled(false);
    StopSpin();
}

bool LevelEntranceTube::GetEntracePoint(engine::Vector3& point) {
    for (LevelEntranceTube* tube : engine::GameObject::FindObjectsOfType<LevelEntranceTube>(true))
        if (tube->IsEntrance) {
            const engine::Transform* spawn = tube->spawnPoint.Get();
            // Without a spawn point the tube's own position is used.
            point = spawn ? spawn->position() : tube->transform()->position();
            return true;
        }
    // The origin can also be a real spawn position, so callers must go by the return value.
    point = engine::Vector3::zero();
    return false;
}
