/*
 * Repaints the lamps from the progress given, threshold included: at 0.5 the lamps set to 0.25 and
 * 0.5 are lit.
 */
#include "game/gadgets/ToastSwitchGadget.h"

#include "engine/render/Renderer.h"

#include <algorithm>

void ToastSwitchGadget::SetProgress(float value) {
    progress = value;
    const std::size_t count = std::min(meshRenderers.size(), progressRef.size());
    for (std::size_t i = 0; i < count; ++i)
        if (engine::Renderer* lamp = meshRenderers[i].Get())
            lamp->SetSharedMaterial(progressRef[i] > progress ? offMat : onMat);
}
