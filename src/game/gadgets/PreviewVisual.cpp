/*
 * Replaces the renderer's whole material list; without a renderer nothing happens.
 */
#include "game/gadgets/PreviewVisual.h"

#include "engine/render/Renderer.h"

void PreviewVisual::EnablePreview() {
    if (engine::Renderer* renderer = mainRenderer.Get())
        renderer->SetSharedMaterials(previewMats);
}
