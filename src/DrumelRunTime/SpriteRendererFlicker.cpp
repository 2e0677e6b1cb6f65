/*
 * Switches a sprite between its stored colour and toColor as stateOn changes; without a renderer
 * both steps do nothing.
 */
#include "DrumelRunTime/SpriteRendererFlicker.h"

#include "engine/render/SpriteRenderer.h"

void SpriteRendererFlicker::StoreState() {
    if (auto* target = mainRenderer.Get())
        fromColor = target->color;
}

void SpriteRendererFlicker::UpdateState() {
    if (auto* target = mainRenderer.Get())
        target->color = stateOn ? toColor : fromColor;
}
