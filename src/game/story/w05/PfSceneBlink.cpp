/*
 * Animates one float of a material out and back with two tweens, the second started by a timer as
 * long as the first: at 0.5 s each way the blink ends after 1 s.
 */
#include "game/story/w05/PfSceneBlink.h"

#include "engine/render/Material.h"
#include "tween/TweenExt.h"

void PfSceneBlink::Start() {
    std::shared_ptr<engine::Material> material = blinkMaterial;
    if (!material)
        return;
    const std::string property = blinkShaderProperty;
    // The setter holds its own share of the material, which therefore outlives the running tween.
    auto set = [material, property](float value) { material->SetFloat(property, value); };
    matTween = TweenExt::Tween(this, startValue, endValue).SetTime(blinkDuration).SetOnUpdate(set).id();
    const float back = startValue, from = endValue, time = blinkDuration;
    TweenExt::After(this, blinkDuration, [this, set, back, from, time] {
        matTween = TweenExt::Tween(this, from, back).SetTime(time).SetOnUpdate(set).id();
    });
}

void PfSceneBlink::OnDestroy() {
    if (blinkMaterial)
        blinkMaterial->SetFloat(blinkShaderProperty, startValue);
}
