/*
 * Swaps a shape's colour between toColor and the one StoreState saved, so StoreState must run
 * while the normal colour shows.
 */
#include "DrumelRunTime/ShapeRendererFlicker.h"

#include "engine/render/ShapeRenderer.h"

void ShapeRendererFlicker::StoreState() {
    if (auto* target = mainRenderer.Get())
        fromColor = target->color;
}

void ShapeRendererFlicker::UpdateState() {
    if (auto* target = mainRenderer.Get())
        target->color = stateOn ? toColor : fromColor;
}
