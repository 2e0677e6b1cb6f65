/*
 * Stretches the object itself to the given width and height, keeping its depth scale.
 */
#include "game/gadgets/surfaces/StretchSliceVisual.h"

#include "engine/core/Transform.h"

void StretchSliceVisual::SetVisualSize(float width, float height) {
    engine::Transform* shown = transform();
    shown->SetLocalScale({width, height, shown->localScale().z});
}
