/*
 * Switches a set of gravity objects and fades a material property to match. Activate, DeActivate
 * and Reset all end in SetActive, which combines the trigger state with the inversion flag.
 */
#include "game/gadgets/gates/GravityTriggerZone.h"

#include "Vesk.LD.Runtime/model/Unit.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "tween/TweenExt.h"

// Returns to the untriggered state, which means on when invertTrigger is set.
void GravityTriggerZone::Reset() {
    TriggerTarget::Reset();
    SetActive(false);
}

float GravityTriggerZone::Alpha() const {
    const engine::Renderer* look = meshRenderer.Get();
    const auto material = look ? look->sharedMaterial() : nullptr;
    return material ? material->GetFloat(tweenProperty) : 0.0f;
}

void GravityTriggerZone::SetActive(bool state) {
    if (!Unit::EngineIsPlaying())
        return;
    const bool on = state != invertTrigger;
    if (engine::Renderer* look = meshRenderer.Get()) {
        std::shared_ptr<engine::Material> material = look->material();
        // Starts from the value now shown, so a switch in the middle of a fade does not jump.
        engine::Tween& fade = TweenExt::Tween(this, material->GetFloat(tweenProperty), on ? 1.0f : 0.0f);
        fade.SetTime(tweenDuration);
        fade.SetEase(on ? showTween : hideTween);
        // The renderer is looked up again at each step, as it may be gone before the fade ends.
        fade.SetOnUpdate([this, look = meshRenderer](float value) {
            if (engine::Renderer* renderer = look.Get())
                renderer->material()->SetFloat(tweenProperty, value);
        });
        TweenExt::setTweenId(fade, mainTween);
    }
    // The objects switch at once, without waiting for the fade.
    for (const auto& ref : gravityGOs)
        if (engine::GameObject* object = ref.Get())
            object->SetActive(on);
}
