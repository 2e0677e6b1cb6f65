/*
 * Runs one fire cell through warm-up, burning and dying out as a single cancellable task. Show
 * waits on the SHOW_TASK token between phases and keeps its tweens in colorTween and
 * fireVisualTween, so ResetState can stop the task and both tweens from outside. The collider is
 * on only during the sustain phase, and Hide sets the unlit state at once for a newly built cell.
 */
#include "game/bosses/stove/BossStoveFirePatternVisual.h"

#include "DrumelRunTime/GameUtil.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/tween/TweenEngine.h"
#include "game/bosses/stove/BossStoveFirePattern.h"
#include "tween/TweenExt.h"
#include "tween/TweenExtSystem.h"

using engine::Easing;
using engine::Vector3;

void BossStoveFirePatternVisual::Start() {
    TakeAttackMat();
}

// Fetched on first need as well as in Start, because SetMatLerp may be called before Start has
// run. Index 1 is the renderer's second material.
void BossStoveFirePatternVisual::TakeAttackMat() {
    if (!attackMat)
        if (engine::Renderer* renderer = mainRenderer.Get())
            attackMat = renderer->material(1);
}

engine::Task<void> BossStoveFirePatternVisual::Show(const BossStoveFirePattern& pattern, float delayTime) {
    co_await Show(delayTime, pattern.showUpTime, pattern.sustainTime, pattern.disappearTime);
}

engine::Task<void> BossStoveFirePatternVisual::Show(float delayTime, float showUpTime, float sustainTime,
                                                    float disappearTime) {
    const engine::CancellationToken token = GameUtil::GetToken(this, SHOW_TASK);
    if (delayTime > 0)
        co_await GameUtil::TaskDelay(delayTime, token);
    SetMatLerp(0);
    engine::Tween& warm = TweenExt::setTweenId(
        TweenExt::Tween(this, 0.0f, 1.0f).SetTime(showUpTime).SetOnUpdate([this](float v) { SetMatLerp(v); }),
        colorTween);
    co_await TweenExtSystem::GetUnitTask(warm, token);
    colorTween.Cancel();
    // Switched on only after the warm-up wait, so the warning phase does no harm.
    if (engine::GameObject* collider = mainCollider.Get())
        collider->SetActive(true);
    if (engine::Transform* flame = fireVisual.Get()) {
        // Growth always begins at zero, even if an earlier flame was still shrinking. Its 0.2 s
        // count as part of sustainTime.
        flame->SetLocalScale(Vector3::zero());
        TweenExt::setTweenId(TweenExt::TweenScale(flame, Vector3::one(), 0.2f).SetEase(Easing::InSine),
                             fireVisualTween);
    }
    co_await GameUtil::TaskDelay(sustainTime, token);
    // Looked up again because the objects may have gone during the wait. The shrink is not
    // awaited: with times 1, 2 and 0.5 and no delay, the collider is on from 1 s to 3 s, the task
    // ends at 3 s and the flame is gone at 3.5 s.
    if (engine::Transform* flame = fireVisual.Get())
        TweenExt::setTweenId(
            TweenExt::TweenScale(flame, Vector3::zero(), disappearTime).SetEase(Easing::InSine),
            fireVisualTween);
    if (engine::GameObject* collider = mainCollider.Get())
        collider->SetActive(false);
    SetMatLerp(0);
}

void BossStoveFirePatternVisual::Hide() {
    if (engine::Transform* flame = fireVisual.Get())
        flame->SetLocalScale(Vector3::zero());
    if (engine::GameObject* collider = mainCollider.Get())
        collider->SetActive(false);
}

void BossStoveFirePatternVisual::ResetState() {
    // The task is cancelled first so that Show does not carry on to its next phase and switch the
    // collider back on.
    GameUtil::CancelToken(this, SHOW_TASK);
    colorTween.Cancel();
    fireVisualTween.Cancel();
    if (engine::GameObject* collider = mainCollider.Get())
        collider->SetActive(false);
    if (engine::Transform* flame = fireVisual.Get())
        TweenExt::setTweenId(TweenExt::TweenScale(flame, Vector3::zero(), 0.1f).SetEase(Easing::InSine),
                             fireVisualTween);
    SetMatLerp(0);
}

void BossStoveFirePatternVisual::SetMatLerp(float lerp) {
    TakeAttackMat();
    if (attackMat)
        attackMat->SetFloat(attackMatProperty, lerp);
}
