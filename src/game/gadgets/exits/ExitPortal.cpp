/*
 * Handles who may enter the portal and how it opens and closes. SetEnable switches scale, collider
 * and closed visuals in one step, while Activate and DeActivate switch the collider at once and
 * let a tween carry the scale. The scale tweens share scaleTween, so a new one cancels the one
 * before it. The base visual is taken out of the hierarchy on its first use in play, and from then
 * on this class must destroy it.
 */
#include "game/gadgets/exits/ExitPortal.h"

#include "Drumel.Common/GameEnums.h"
#include "Drumel.Common/GameEvent.h"
#include "Drumel.Common/GameLauncher.h"
#include "DrumelRunTime/GameUtil.h"
#include "Vesk.LD.Runtime/model/Unit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/tween/TweenEngine.h"
#include "game/characters/PlayerZuri.h"
#include "game/services/GameProgress.h"

void ExitPortal::Awake() {
    LevelExit::Awake();
    if (engine::Transform* visual = visualTF.Get())
        GameUtil::AutoSpinY(visual, 1.0f).SetTime(spinTime);
}

void ExitPortal::Start() {
    GameUtil::Run(FirstFrame());
}

// The mode and the flag are read after the wait, so a value set during the first frame still
// counts.
engine::Task<void> ExitPortal::FirstFrame() {
    co_await GameUtil::WaitForNextFrame(this);
    if (GameLauncher::GameMode == GameMode::PlayLevel && checkZizeriUnlock)
        CheckEnbaleByZizeriUnlock();
}

void ExitPortal::OnDestroy() {
    LevelExit::OnDestroy();
    // A detached base has no parent to take it down, so it is destroyed here. One that was not
    // detached goes with its own hierarchy.
    if (baseDetached_ && Unit::EngineIsPlaying())
        if (engine::GameObject* base = zizeriBaseVisual.Get())
            engine::Destroy(base);
}

void ExitPortal::OnTriggerEnter2D(engine::phys2d::Collider2D& other) {
    // The search goes up the parents, so a collider on a child of the cat counts too. A cat that
    // is not assembled is ignored.
    const PlayerZuri* cat = other.GetComponentInParent<PlayerZuri>();
    if (!cat || !cat->IsAssembled)
        return;
    GameUtil::Dispatch(this, GameEvent::PlayerEnterExitPortal, this);
    ScaleUp();
}

// The feature decides only whether the portal is open; the base is shown either way.
void ExitPortal::CheckEnbaleByZizeriUnlock() {
    SetEnable(GameProgress::HasFeature(FEATURE_ZIZERI));
    SetZizeriBaseVisual(true);
}

void ExitPortal::SetEnable(bool state) {
    transform()->SetLocalScale(state ? engine::Vector3::one() : engine::Vector3::zero());
    SetColliderEnabled(state);
    for (const auto& visual : unopenVisuals)
        if (engine::GameObject* object = visual.Get())
            object->SetActive(!state);
}

void ExitPortal::SetZizeriBaseVisual(bool state) {
    engine::GameObject* base = zizeriBaseVisual.Get();
    if (!base)
        return;
    // Done once per portal: later calls find baseDetached_ set and only show or hide the base.
    if (Unit::EngineIsPlaying() && !baseDetached_) {
        // Detached so that it does not scale with the portal; its local depth becomes its world depth.
        engine::Transform* baseTransform = base->transform();
        // Scale and depth are read before SetParent and written back after it, so the base keeps
        // its own numbers. A local z of 0.1 ends as world z 0.1, whatever depth the parent had.
        const engine::Vector3 scale = baseTransform->localScale();
        const float depth = baseTransform->localPosition().z;
        engine::Vector3 position = baseTransform->position();
        baseTransform->SetParent(nullptr, true);
        position.z = depth;
        baseTransform->SetPosition(position);
        baseTransform->SetLocalScale(scale);
        baseDetached_ = true;
    }
    base->SetActive(state);
}

engine::Tween& ExitPortal::ScaleUp() {
    engine::Tween& tween =
        engine::TweenEngine::Get().Scale(transform(), transform()->localScale() * 1.1f, 1.0f);
    tween.SetEase(engine::Easing::OutElastic);
    // The old tween must be cancelled before its id is overwritten, or two tweens would write the
    // same scale.
    scaleTween.Cancel();
    scaleTween = tween.id();
    return tween;
}

engine::Tween& ExitPortal::ScaleDown() {
    engine::Tween& tween = engine::TweenEngine::Get().Scale(transform(), engine::Vector3::zero(), 0.15f);
    tween.SetEase(engine::Easing::OutSine);
    scaleTween.Cancel();
    scaleTween = tween.id();
    return tween;
}

void ExitPortal::SetColliderEnabled(bool state) {
    if (engine::phys2d::Collider2D* collider = mainCollider.Get())
        collider->SetEnabled(state);
}

void ExitPortal::Activate() {
    LevelExit::Activate();
    // Contact returns before the 0.3 second growth is over.
    SetColliderEnabled(true);
    engine::Tween& tween = engine::TweenEngine::Get().Scale(transform(), engine::Vector3::one(), 0.3f);
    tween.SetEase(engine::Easing::OutBack).SetOvershoot(3.0f);
    scaleTween.Cancel();
    scaleTween = tween.id();
}

void ExitPortal::DeActivate() {
    LevelExit::DeActivate();
    // Contact ends at once, so the portal cannot be entered while it shrinks.
    SetColliderEnabled(false);
    ScaleDown();
}

void ExitPortal::Reset() {
    LevelExit::Reset();
    // Cancelled first, since a running tween would overwrite the scale set next.
    scaleTween.Cancel();
    transform()->SetLocalScale(engine::Vector3::one());
    SetColliderEnabled(true);
}
