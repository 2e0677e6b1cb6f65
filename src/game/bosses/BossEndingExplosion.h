#pragma once
// The effect a boss level plays when its boss is beaten: spheres that grow and pulse, a dashed ring
// of light that spins and closes up, a camera shake, and at the end a full-screen overlay that fades
// in so that the boss can be swapped for its reward unseen. `Play` lasts about 7 s and `Hide` 1.6 s;
// their waits end early only when the explosion's object goes. Camera impulses are cleared on a
// player reset, an exit-portal entry and the object's removal.

#include "engine/async/Task.h"
#include "engine/core/Object.h"
#include "engine/events/EventListener.h"

#include <vector>

namespace engine {
class Disc;
class ImpulseSource;
class Transform;
namespace ui {
class CanvasGroup;
}
} // namespace engine

class BossEndingExplosion : public engine::EventListener {
public:
    engine::Ref<engine::ImpulseSource> screenShake;
    engine::Ref<engine::ui::CanvasGroup> canvasGroup;
    std::vector<engine::Ref<engine::Transform>> explosionSpheres;
    engine::Ref<engine::Disc> lightRay;

    float sphereTweenTime = 0.4f;
    float sphereDelay = 0.3f;
    float lightRaySpinTime = 1.5f;
    float lightRayDashShowTime = 1.5f;
    float lightRayDashSpacing = 0.5f;

    bool isFollowingTarget = false;
    engine::Ref<engine::Transform> followTarget;

    static constexpr float kSphereStageTime = 3.0f;
    static constexpr float kRayStageTime = 3.0f;
    static constexpr float kFadeTime = 1.0f;
    static constexpr float kHideFadeDelay = 0.6f;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    engine::Task<void> Play();
    engine::Task<void> Hide();
    // None stops the following.
    void SetFollowTarget(engine::Transform* newTarget);
    void ClearImpulse();

    void ResetSpheres();
    void ResetLightRay();
    void PlaySpheres();
    void PlayLightRay();
    void Shake();

protected:
    const engine::ListenerTable& Listeners() const override;
};
