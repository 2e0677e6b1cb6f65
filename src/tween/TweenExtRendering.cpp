/*
 * Runs a volume's weight from a start to an end value; the single-target form reads its start from
 * the volume at the call, so that pointer must not be null.
 */
#include "tween/TweenExtRendering.h"

#include "tween/TweenAdapter.h"

#include "engine/render/Volume.h"

namespace {

engine::Tween& Weight(engine::Volume* volume, float from, float to) {
    return TweenAdapter::Start(volume, from, to, TweenAdapterKind::Toolkit,
                               [](engine::Volume& v, float value) { v.weight = value; });
}

} // namespace

engine::Tween& TweenExtRendering::TweenWeight(engine::Volume* volume, float to) {
    return Weight(volume, volume->weight, to);
}

engine::Tween& TweenExtRendering::TweenWeight(engine::Volume* volume, engine::Vector2 range) {
    return Weight(volume, range.x, range.y);
}
