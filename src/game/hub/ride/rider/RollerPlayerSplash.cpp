#include "game/hub/ride/rider/RollerPlayerSplash.h"

#include "engine/core/GameObject.h"
#include "game/services/VeskSFXUtil.h"
#include "tween/TweenExt.h"

void RollerPlayerSplash::Start() {
    started_ = true;
}

void RollerPlayerSplash::Show(bool on) {
    shown_ = on;
    if (engine::Renderer* mesh = mainMesh.Get())
        mesh->SetEnabled(on);
}

void RollerPlayerSplash::Play() {
    if (!material)
        return;
    Show(true);
    material->SetFloat(splashStartKey, splashStart);
    VeskSFXUtil::PlaySFX(this, sfxSurfStart);
    std::shared_ptr<engine::Material> shared = material;
    engine::Tween& tween =
        TweenExt::Tween(this, splashStart, splashEnd)
            .SetTime(splashTweenTime)
            .SetEase(splashTweenType)
            .SetOnUpdate([shared](float value) { shared->SetFloat(splashStartKey, value); });
    TweenExt::setTweenId(tween, splashTween);
}

void RollerPlayerSplash::Hide() {
    if (!shown_)
        return;
    if (gameObject()->activeInHierarchy())
        VeskSFXUtil::PlaySFX(this, sfxSurfEnd);
    splashTween.Cancel();
    Show(false);
}

void RollerPlayerSplash::OnDestroy() {
    splashTween.Cancel();
    if (!started_)
        return;
    if (material)
        material->SetFloat(splashStartKey, splashStart);
    VeskSFXUtil::PlaySFX(this, sfxSurfEnd);
}
