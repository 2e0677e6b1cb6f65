#include "game/hub/ride/rider/RollerZuriAnimation.h"

#include "DrumelRunTime/Flicker.h"
#include "engine/render/ParticleSystem.h"
#include "game/hub/ride/rider/RollerSFX.h"
#include "game/services/VeskSFXUtil.h"

float RollerZuriAnimation::ImmuteDuration() const {
    const Flicker* flicker = immuteFlicker.Get();
    return flicker ? flicker->flickerDuration() : 0.0f;
}

void RollerZuriAnimation::PlaySound(std::string RollerSFX::*name) {
    const RollerSFX* names = sfx.Get();
    if (!names || (names->*name).empty())
        return;
    VeskSFXUtil::PlaySFX(this, names->*name);
}

void RollerZuriAnimation::PlaySpeedLines(bool on) {
    if (engine::ParticleSystem* lines = speedPS.Get()) {
        if (on)
            lines->Play();
        else
            lines->Stop();
    }
}

void RollerZuriAnimation::ResetZuri() {
    if (engine::Transform* zuri = zuriTF.Get())
        zuri->SetLocalPosition(engine::Vector3::zero());
}
