/*
 * Shows the sign's state by swapping the renderer's shared material between onMat and offMat;
 * without a renderer both calls do nothing.
 */
#include "game/gadgets/exits/ExitSign.h"

#include "engine/render/Renderer.h"

void ExitSign::Activate() {
    if (engine::Renderer* renderer = mainRenderer.Get())
        renderer->SetSharedMaterial(onMat);
}

void ExitSign::DeActivate() {
    if (engine::Renderer* renderer = mainRenderer.Get())
        renderer->SetSharedMaterial(offMat);
}
