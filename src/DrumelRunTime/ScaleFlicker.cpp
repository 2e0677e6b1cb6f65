/*
 * Switches a transform between its stored scale and a multiple of it; working from the stored
 * scale keeps repeated flickers from compounding.
 */
#include "DrumelRunTime/ScaleFlicker.h"

#include "engine/core/Transform.h"

void ScaleFlicker::StoreState() {
    if (engine::Transform* target = mainRenderer.Get())
        orgScale = target->localScale();
}

void ScaleFlicker::UpdateState() {
    if (engine::Transform* target = mainRenderer.Get())
        target->SetLocalScale(stateOn ? orgScale * targetScale : orgScale);
}
