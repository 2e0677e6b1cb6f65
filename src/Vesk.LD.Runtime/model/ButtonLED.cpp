/*
 * Swaps the renderer's shared material on each state change and does nothing once the renderer is
 * gone.
 */
#include "Vesk.LD.Runtime/model/ButtonLED.h"

#include "engine/render/Renderer.h"

void ButtonLED::Activate() {
    if (engine::Renderer* shown = renderer.Get())
        shown->SetSharedMaterial(onMat);
}

void ButtonLED::DeActivate() {
    if (engine::Renderer* shown = renderer.Get())
        shown->SetSharedMaterial(offMat);
}
