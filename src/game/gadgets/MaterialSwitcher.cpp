/*
 * Puts the requested state's material on each live renderer; if that state has no material, the
 * renderers keep their current one.
 */
#include "game/gadgets/MaterialSwitcher.h"

#include "engine/render/Renderer.h"

void MaterialSwitcher::SetState(bool state) {
    const std::shared_ptr<engine::Material>& shown = state ? matOn : matOff;
    if (!shown)
        return;
    for (const engine::Ref<engine::Renderer>& entry : renderers)
        if (engine::Renderer* renderer = entry.Get())
            renderer->SetMaterial(shown);
}
