/*
 * Sorts passages through the sensor by the character's movement and drives the spin and the linked
 * targets. A dashing contact and a direct Trigger call both end in Trip, which takes effect once
 * until ResetState; another player contact only starts a turn that ends by itself. Both kinds of
 * turn are registered under one tween id, which the reset cancels.
 */
#include "game/gadgets/SpeedySensor.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/platformer/CharacterStates.h"
#include "engine/tween/Easing.h"
#include "engine/tween/TweenEngine.h"
#include "game/characters/ZuriCharacter.h"
#include "tween/TweenExt.h"

void SpeedySensor::OnTriggerEnter2D(engine::phys2d::Collider2D& other) {
    if (state || other.removed())
        return;
    engine::GameObject* body = other.gameObject();
    if (!body->CompareTag("Player"))
        return;
    auto* character = body->GetComponent<ZuriCharacter>();
    if (!character)
        return;
    // The side is judged by world x at the moment of contact; an equal x counts as the right side
    // and turns counterclockwise.
    const bool isClockWise = body->transform()->position().x < transform()->position().x;
    if (character->MovementState.CurrentState == engine::platformer::MovementStates::Dashing)
        Trip(isClockWise);
    else
        SpinSlow(isClockWise);
}

void SpeedySensor::Trigger(bool isClockWise) {
    ++triggerCount_;
    Trip(isClockWise);
}

void SpeedySensor::Trip(bool isClockWise) {
    if (state)
        return;
    // With the collider off, later passages raise no contact; the state check above covers direct
    // Trigger calls, which do not depend on it.
    if (engine::phys2d::Collider2D* own = mainCollider.Get())
        own->SetEnabled(false);
    SetState(true);
    Spin(isClockWise);
}

void SpeedySensor::Spin(bool isClockWise) {
    engine::Transform* shown = visual.Get();
    if (!shown)
        return;
    // A clockwise turn is a negative angle about the forward axis, seen from the camera.
    engine::Tween& spin = engine::TweenEngine::Get().RotateAround(
        shown, engine::Vector3::forward(), isClockWise ? -360.0f : 360.0f, spinTime, true);
    // A linear ease keeps the speed even where one full turn runs into the next.
    spin.SetEase(engine::Easing::Linear).SetRepeat(-1);
    TweenExt::setTweenId(spin, rotTween);
}

void SpeedySensor::SpinSlow(bool isClockWise) {
    engine::Transform* shown = visual.Get();
    if (!shown)
        return;
    engine::Tween& spin = engine::TweenEngine::Get().RotateAround(
        shown, engine::Vector3::forward(), isClockWise ? -360.0f : 360.0f, slowSpinTime, true);
    spin.SetEase(engine::Easing::OutCubic);
    TweenExt::setTweenId(spin, rotTween);
}

void SpeedySensor::SetState(bool value) {
    state = value;
    SetTargetsState(value);
}

void SpeedySensor::ResetState() {
    rotTween.Cancel();
    // The field is cleared directly, without SetState, so a reset sends nothing to the targets
    // from here.
    state = false;
    if (engine::phys2d::Collider2D* own = mainCollider.Get())
        own->SetEnabled(true);
}
