/*
 * Fits a fixed set of pieces to a size in cells by writing their local positions and scales. Each
 * call works from the given size alone and not from the last layout, so repeated resizing does not
 * drift. A piece that is not set is skipped.
 */
#include "game/gadgets/SliceStretchVisual.h"

#include "engine/core/Transform.h"

namespace {

void Place(const engine::Ref<engine::Transform>& piece, float x, float y) {
    if (engine::Transform* shown = piece.Get())
        shown->SetLocalPosition({x, y, 0});
}

// Scales keep the components not named.
void ScaleX(const engine::Ref<engine::Transform>& piece, float x) {
    if (engine::Transform* shown = piece.Get()) {
        engine::Vector3 scale = shown->localScale();
        scale.x = x;
        shown->SetLocalScale(scale);
    }
}

void ScaleY(const engine::Ref<engine::Transform>& piece, float y) {
    if (engine::Transform* shown = piece.Get()) {
        engine::Vector3 scale = shown->localScale();
        scale.y = y;
        shown->SetLocalScale(scale);
    }
}

} // namespace

void SliceStretchVisual::SetVisualSize(float width, float height) {
    const float halfW = width / 2;
    const float halfH = height / 2;
    // A single row uses the three top pieces on the centre line: width 5 puts the ends at -2.5 and
    // 2.5 and scales the centre to 3.
    if (!isNineSlice) {
        Place(topLeftTF, -halfW, 0);
        Place(topRightTF, halfW, 0);
        ScaleX(topCenterTF, width - 2);
        return;
    }
    Place(topLeftTF, -halfW, halfH);
    Place(topRightTF, halfW, halfH);
    Place(bottomLeftTF, -halfW, -halfH);
    Place(bottomRightTF, halfW, -halfH);
    // One cell at each end belongs to the corners, so a 5 × 4 size gives edges 3 long and 2 high.
    ScaleX(topCenterTF, width - 2);
    Place(topCenterTF, 0, halfH);
    Place(middleLeftTF, -halfW, 0);
    ScaleY(middleLeftTF, height - 2);
    Place(middleRightTF, halfW, 0);
    ScaleY(middleRightTF, height - 2);
    // The middle is not moved, and its whole scale is overwritten, depth included.
    if (engine::Transform* middle = middleCenterTF.Get())
        middle->SetLocalScale({width - 2, height - 2, 1});
    ScaleX(bottomCenterTF, width - 2);
    Place(bottomCenterTF, 0, -halfH);
}
