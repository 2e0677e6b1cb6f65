/*
 * Starts tweens on the properties of mesh deformers. A table macro generates two functions for
 * each listed property, one from its value now and one over a range, and both go through
 * TweenAdapter with the Toolkit kind.
 */
#include "tween/TweenExtDeformer.h"

#include "tween/TweenAdapter.h"

#include "engine/render/Deformable.h"

// Expands to nothing, for the table entries that need no function.
#define TWEEN_EXT_DEFORMER_NONE(Kind)
// Default goes unused, but the table passes it, so the parameter has to stay.
#define TWEEN_EXT_DEFORMER_DEFINE(Kind, Name, Default)                                                       \
    engine::Tween& TweenExtDeformer::Tween##Name(engine::Kind* deformer, float to) {                         \
        return TweenAdapter::Member(deformer, &engine::Kind::Name, to, TweenAdapterKind::Toolkit);           \
    }                                                                                                        \
    engine::Tween& TweenExtDeformer::Tween##Name(engine::Kind* deformer, engine::Vector2 range) {            \
        return TweenAdapter::Member(deformer, &engine::Kind::Name, range.x, range.y,                         \
                                    TweenAdapterKind::Toolkit);                                              \
    }
ENGINE_DEFORMER_TABLE(TWEEN_EXT_DEFORMER_NONE, TWEEN_EXT_DEFORMER_DEFINE, TWEEN_EXT_DEFORMER_NONE)
#undef TWEEN_EXT_DEFORMER_DEFINE
#undef TWEEN_EXT_DEFORMER_NONE

engine::Tween& TweenExtDeformer::TweenFactor(engine::Deformer* deformer, float to) {
    return TweenAdapter::Member(deformer, &engine::Deformer::Factor, to, TweenAdapterKind::Toolkit);
}

// Starts from the current factor, then replaces that start with range.x.
engine::Tween& TweenExtDeformer::TweenFactor(engine::Deformer* deformer, engine::Vector2 range) {
    return TweenFactor(deformer, range.y).SetFrom({range.x, 0, 0, 0});
}

// The mesh must not be null.
void TweenExtDeformer::ForceUpdate(engine::Deformable* mesh) {
    mesh->ForceUpdate();
}
