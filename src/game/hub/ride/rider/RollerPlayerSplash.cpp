/*
 * Drives the spray's mesh, its surf sound and the material's edge value together. Play starts all
 * three and leaves the edge tween in splashTween; Hide and OnDestroy cancel that tween, and shown_
 * keeps a repeated Hide from doing anything.
 */
#include "game/hub/ride/rider/RollerPlayerSplash.h"

#include "engine/core/GameObject.h"
#include "game/services/VeskSFXUtil.h"
#include "tween/TweenExt.h"

#include <any>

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
    // The edge goes back to its start before the mesh's tween first updates, so a replay does not
    // open with the last value.
    material->SetFloat(splashStartKey, splashStart);
    VeskSFXUtil::PlaySFX(this, sfxSurfStart);
    // The splash rides in the tween's parameter rather than in a capture: the spray plays at every
    // landing, and a frame of the ride allocates nothing. The tween goes with this object.
    engine::Tween& tween = TweenExt::Tween(this, splashStart, splashEnd)
                               .SetTime(splashTweenTime)
                               .SetEase(splashTweenType)
                               .SetOnUpdate([](float value, const engine::TweenParam& param) {
                                   // any_cast needs the exact pointer type that
                                   // SetOnUpdateParam(this) stored; any other type would throw
                                   // std::bad_any_cast.
                                   auto* splash = std::any_cast<RollerPlayerSplash*>(param);
                                   if (splash->material)
                                       splash->material->SetFloat(splashStartKey, value);
                               })
                               .SetOnUpdateParam(this);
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
    // Cancelled first, so that no later update moves the edge after it is put back.
    splashTween.Cancel();
    if (!started_)
        return;
    if (material)
        material->SetFloat(splashStartKey, splashStart);
    VeskSFXUtil::PlaySFX(this, sfxSurfEnd);
}
