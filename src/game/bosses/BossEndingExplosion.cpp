#include "game/bosses/BossEndingExplosion.h"

#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/GameUtil.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Disc.h"
#include "engine/render/ImpulseSource.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/CanvasGroup.h"
#include "game/services/GameSettings.h"
#include "tween/TweenExt.h"
#include "tween/TweenExtShape.h"
#include "tween/TweenExtSystem.h"

const engine::ListenerTable& BossEndingExplosion::Listeners() const {
    static const engine::ListenerTable table{
        engine::On<&BossEndingExplosion::ClearImpulse>(
            "ClearImpulse", {GameEvent::PlayerEnterExitPortal, GameEvent::ResetPlayer}),
    };
    return table;
}

void BossEndingExplosion::Start() {
    ResetSpheres();
    ResetLightRay();
}

void BossEndingExplosion::Update() {
    if (!isFollowingTarget)
        return;
    if (engine::Transform* target = followTarget.Get())
        transform()->SetPosition(target->position());
}

void BossEndingExplosion::OnDestroy() {
    ClearImpulse();
}

void BossEndingExplosion::SetFollowTarget(engine::Transform* newTarget) {
    followTarget = newTarget;
    isFollowingTarget = newTarget != nullptr;
}

void BossEndingExplosion::ClearImpulse() {
    engine::ClearImpulses();
}

void BossEndingExplosion::ResetSpheres() {
    for (const engine::Ref<engine::Transform>& ref : explosionSpheres) {
        engine::Transform* sphere = ref.Get();
        if (!sphere)
            continue;
        sphere->gameObject()->SetActive(false);
        sphere->SetLocalScale(engine::Vector3::zero());
        if (auto* tweens = engine::TweenEngine::TryGet())
            tweens->Cancel(sphere->gameObject());
    }
}

void BossEndingExplosion::ResetLightRay() {
    engine::Disc* ray = lightRay.Get();
    if (!ray)
        return;
    if (auto* tweens = engine::TweenEngine::TryGet())
        tweens->Cancel(ray->gameObject());
    // Idle, the ray is not drawn; only `PlayLightRay` shows it.
    ray->gameObject()->SetActive(false);
    ray->dash.offset = 0;
    ray->dash.spacing = 1;
}

void BossEndingExplosion::PlaySpheres() {
    for (size_t i = 0; i < explosionSpheres.size(); ++i) {
        engine::Transform* sphere = explosionSpheres[i].Get();
        if (!sphere)
            continue;
        sphere->gameObject()->SetActive(true);
        sphere->SetLocalScale(engine::Vector3::zero());
        TweenExt::TweenScale(sphere, engine::Vector3::one(), sphereTweenTime)
            .SetDelay(sphereDelay * static_cast<float>(i))
            .SetLoopPingPong(-1)
            .SetEase(engine::Easing::InSine);
    }
}

void BossEndingExplosion::PlayLightRay() {
    engine::Disc* ray = lightRay.Get();
    if (!ray)
        return;
    ray->gameObject()->SetActive(true);
    TweenExtShape::TweenDashOffset(ray, 1).SetTime(lightRaySpinTime).SetRepeat(-1);
    TweenExtShape::TweenDashSpacing(ray, lightRayDashSpacing).SetTime(lightRayDashShowTime);
}

void BossEndingExplosion::Shake() {
    if (!GameSettings::instance()->ScreenShakeOn)
        return;
    if (engine::ImpulseSource* source = screenShake.Get())
        source->GenerateImpulse();
}

engine::Task<void> BossEndingExplosion::Play() {
    const engine::CancellationToken token = destroyToken();
    PlaySpheres();
    Shake();
    co_await GameUtil::TaskDelay(kSphereStageTime, token);
    PlayLightRay();
    co_await GameUtil::TaskDelay(kRayStageTime, token);
    if (engine::ui::CanvasGroup* group = canvasGroup.Get())
        co_await TweenExtSystem::GetUnitTask(TweenExt::TweenAlpha(group, 1, kFadeTime), token);
}

engine::Task<void> BossEndingExplosion::Hide() {
    const engine::CancellationToken token = destroyToken();
    ResetSpheres();
    ResetLightRay();
    ClearImpulse();
    if (engine::ui::CanvasGroup* group = canvasGroup.Get())
        co_await TweenExtSystem::GetUnitTask(
            TweenExt::TweenAlpha(group, 0, kFadeTime).SetDelay(kHideFadeDelay), token);
}
