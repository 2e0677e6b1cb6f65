/*
 * Writes one float property of a material: toValue while stateOn is set, fromValue otherwise.
 */
#include "DrumelRunTime/MaterialPropertyFlicker.h"

#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

// Nothing is read from the material here. The shared one is set to fromValue, so that field must
// hold the value wanted outside the flicker.
void MaterialPropertyFlicker::StoreState() {
    if (!usingShareMaterial)
        return;
    if (engine::Renderer* renderer = mainRenderer.Get())
        if (auto shared = renderer->sharedMaterial())
            shared->SetFloat(propertyName, fromValue);
}

void MaterialPropertyFlicker::UpdateState() {
    engine::Renderer* renderer = mainRenderer.Get();
    if (!renderer)
        return;
    // The choice is made on each call, so switching usingShareMaterial takes effect at the next
    // update.
    auto material = usingShareMaterial ? renderer->sharedMaterial() : renderer->material();
    if (material)
        material->SetFloat(propertyName, stateOn ? toValue : fromValue);
}

void MaterialPropertyFlicker::OnApplicationQuit() {
    if (engine::Renderer* renderer = mainRenderer.Get())
        if (auto shared = renderer->sharedMaterial())
            shared->SetFloat(propertyName, fromValue);
}
