/*
 * Decides what a player's touch does to the block: an attacking toast breaks it, another toast may
 * die. Breaking switches the collider off and starts the shaker, waits a few frames, then runs
 * three tweens that carry the look away. Reset undoes this from the poses recorded by SaveTFData,
 * so those must be taken while the block is whole.
 */
#include "game/gadgets/surfaces/DamagableObject.h"

#include "DrumelRunTime/Vibrator.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/tween/Easing.h"
#include "game/characters/PlayerToast.h"
#include "game/characters/PlayerToastState.h"
#include "tween/TweenExt.h"

void DamagableObject::OnTriggerEnter2D(engine::phys2d::Collider2D& other) {
    if (other.removed())
        return;
    engine::GameObject* body = other.gameObject();
    if (!body->CompareTag("Player"))
        return;
    auto* toast = body->GetComponent<PlayerToast>();
    if (!toast)
        return;
    // The attack is tested first, so an immutable toast that attacks still breaks the block. A
    // missing state counts as not attacking.
    const PlayerToastState* state = toast->ToastState();
    if (state && state->InAttack)
        Damage();
    else if (!toast->IsImmutable)
        toast->Kill();
}

void DamagableObject::Damage() {
    Damagable::Damage();
    GameUtil::Run(DamageSequence());
}

engine::Task<void> DamagableObject::DamageSequence() {
    if (engine::phys2d::Collider2D* collider = mainCollider.Get())
        collider->SetEnabled(false);
    if (Vibrator* shaker = vibrator.Get())
        shaker->Shake();
    // The wait uses the DEATH_TASK token, the one Reset cancels, which ties the delayed fall to
    // the current break.
    co_await GameUtil::TaskDelayFrame(this, kBreakDelayFrames, GameUtil::GetToken(this, DEATH_TASK));
    if (engine::Transform* visual = visualTF.Get()) {
        // The three motions have different lengths: 0.5 for depth, 1 for the fall and 8 for the
        // spin, so each keeps its own tween id.
        TweenExt::setTweenId(TweenExt::TweenLocalPosByZ(visual, -4, 0.5f).SetEase(engine::Easing::Linear),
                             visualPosZTween);
        TweenExt::setTweenId(
            TweenExt::TweenLocalPosByY(visual, -80, 1).SetEase(animationCurve).SetOvershoot(1),
            visualPosTween);
    }
    if (engine::Transform* spun = rotationTF.Get())
        TweenExt::setTweenId(GameUtil::SpinX(spun, 40).SetTime(8).SetEase(engine::Easing::Linear),
                             visualRotationTween);
}

void DamagableObject::SaveTFData() {
    if (engine::Transform* visual = visualTF.Get())
        visualTFData = GameUtil::Copy(visual);
    if (engine::Transform* spun = rotationTF.Get())
        rotationTFData = GameUtil::Copy(spun);
    hasInit = true;
}

void DamagableObject::Reset() {
    if (engine::phys2d::Collider2D* collider = mainCollider.Get())
        collider->SetEnabled(true);
    GameUtil::CancelToken(this, DEATH_TASK);
    // The tweens are cancelled before the poses are restored; one left running would move the
    // block away again.
    visualRotationTween.Cancel();
    visualPosZTween.Cancel();
    visualPosTween.Cancel();
    // With no pose recorded yet there is nothing to go back to, so the first reset records the
    // current one instead.
    if (!hasInit) {
        SaveTFData();
        return;
    }
    if (engine::Transform* visual = visualTF.Get())
        GameUtil::RestoreLocal(visual, visualTFData);
    if (engine::Transform* spun = rotationTF.Get())
        GameUtil::RestoreLocal(spun, rotationTFData);
}
