/*
 * Keeps a fixed difference between two scales: source 3 and own 2 store 1, so 5 gives 4.
 */
#include "game/gadgets/ScaleAdaptVisual.h"

#include "engine/core/Transform.h"

void ScaleAdaptVisual::OnSourceScaleChanged() {
    scaleOffset = sourceScale - transform()->localScale();
}

void ScaleAdaptVisual::SetScale(engine::Vector3 scale) {
    transform()->SetLocalScale(scale - scaleOffset);
}
