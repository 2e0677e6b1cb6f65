/*
 * Plays one of three strengths of camera shake through the current instance. The public calls
 * differ only in the source member they pass to Fire, which does the checks and triggers the
 * impulse.
 */
#include "game/characters/presentation/ScreenShake.h"

#include "game/services/GameSettings.h"

#include "engine/core/GameObject.h"
#include "engine/render/ImpulseSource.h"

void ScreenShake::Awake() {
    if (ScreenShake* older = instance.Get(); older && older != this)
        engine::Destroy(older);
    instance = this;
    auto make = [this](float amplitude, float duration) {
        auto* source = gameObject()->AddComponent<engine::ImpulseSource>();
        source->amplitude = amplitude;
        source->duration = duration;
        return source;
    };
    // A source that is already assigned keeps its own amplitude and duration; only empty ones are
    // made.
    if (!sourceLight)
        sourceLight = make(0.15f, 0.2f);
    if (!sourceMedium)
        sourceMedium = make(0.35f, 0.3f);
    if (!sourceHeavy)
        sourceHeavy = make(0.7f, 0.45f);
}

void ScreenShake::OnDestroy() {
    // An older component destroyed late must not clear its successor.
    if (instance.Get() == this)
        instance = nullptr;
}

// Taking a pointer to member lets callers name a source without having an instance; it is resolved
// only after the null check.
void ScreenShake::Fire(engine::Ref<engine::ImpulseSource> ScreenShake::*source) {
    ScreenShake* shake = instance.Get();
    if (!shake || !GameSettings::instance()->ScreenShakeOn)
        return;
    if (engine::ImpulseSource* impulse = (shake->*source).Get())
        impulse->GenerateImpulse();
}

void ScreenShake::LightShake() {
    Fire(&ScreenShake::sourceLight);
}

void ScreenShake::MediumShake() {
    Fire(&ScreenShake::sourceMedium);
}

void ScreenShake::HeavyShake() {
    Fire(&ScreenShake::sourceHeavy);
}
