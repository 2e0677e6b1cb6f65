/*
 * Blinks one colour property of a renderer through a material instance fetched at first use and
 * kept until the component is destroyed. StoreState reads the off look from that instance and
 * UpdateState writes one of the two looks back, so both go through Instance().
 */
#include "DrumelRunTime/ColorFlicker.h"

#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

engine::Material* ColorFlicker::Instance() {
    if (!instance_) {
        engine::Renderer* renderer = mainRenderer.Get();
        if (!renderer)
            return nullptr;
        // Kept before `material()` puts the instance in its place, because OnDestroy must hand
        // this one back.
        shared_ = renderer->sharedMaterial();
        instance_ = renderer->material();
    }
    return instance_.get();
}

void ColorFlicker::ResetEmission() {
    if (engine::Renderer* renderer = mainRenderer.Get())
        if (auto shared = renderer->sharedMaterial())
            toEmissionColor = shared->GetColor(EMISSION);
}

void ColorFlicker::StoreState() {
    engine::Material* material = Instance();
    if (!material)
        return;
    switch (type) {
    case ColorFlickerType::Color:
        fromColor = material->GetColor(BASE);
        break;
    case ColorFlickerType::Alpha:
        fromColor = material->GetColor(BASE);
        // Rebuilt at each store, so the on look differs from the present base colour in alpha
        // alone.
        toColor = engine::Color(fromColor.r, fromColor.g, fromColor.b, toAlpha);
        break;
    case ColorFlickerType::Emission:
        fromColor = material->GetColor(EMISSION);
        break;
    }
}

void ColorFlicker::UpdateState() {
    engine::Material* material = Instance();
    if (!material)
        return;
    if (type == ColorFlickerType::Emission)
        material->SetColor(EMISSION, stateOn ? toEmissionColor : fromColor);
    else
        material->SetColor(BASE, stateOn ? toColor : fromColor);
}

void ColorFlicker::OnDestroy() {
    // The renderer outlives this component: give it back the material it had, so the instance goes.
    engine::Renderer* renderer = mainRenderer.Get();
    // A material that someone else has put on the renderer since is left there.
    if (renderer && instance_ && renderer->sharedMaterial() == instance_)
        renderer->SetSharedMaterial(shared_);
    instance_.reset();
}
