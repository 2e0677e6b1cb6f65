/*
 * Takes the image's present colour as the off look, then paints that or `toColor` by `stateOn`.
 */
#include "DrumelRunTime/CanvasFlicker.h"

#include "engine/ui/Image.h"

void CanvasFlicker::StoreState() {
    if (auto* target = mainRenderer.Get())
        fromColor = target->color;
}

void CanvasFlicker::UpdateState() {
    if (auto* target = mainRenderer.Get())
        target->color = stateOn ? toColor : fromColor;
}
