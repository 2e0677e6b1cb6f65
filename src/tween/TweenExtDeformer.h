#pragma once
// Property tweens for mesh-deformer parameters: a target and a range form for every parameter of
// every kind (generated from the engine's deformer table), the strength factor of any kind, and an
// immediate update of a deformable mesh.

#include "engine/math/Vector2.h"
#include "engine/render/Deformer.h"
#include "engine/tween/Tween.h"

namespace engine {
class Deformable;
}

class TweenExtDeformer {
public:
    TweenExtDeformer() = delete;

#define TWEEN_EXT_DEFORMER_NONE(Kind)
#define TWEEN_EXT_DEFORMER_DECLARE(Kind, Name, Default)                                                      \
    static engine::Tween& Tween##Name(engine::Kind* deformer, float to);                                     \
    static engine::Tween& Tween##Name(engine::Kind* deformer, engine::Vector2 range);
    ENGINE_DEFORMER_TABLE(TWEEN_EXT_DEFORMER_NONE, TWEEN_EXT_DEFORMER_DECLARE, TWEEN_EXT_DEFORMER_NONE)
#undef TWEEN_EXT_DEFORMER_DECLARE
#undef TWEEN_EXT_DEFORMER_NONE

    static engine::Tween& TweenFactor(engine::Deformer* deformer, float to);
    // Towards range.y with range.x as the start, set without a step: the factor keeps its value
    // until the tween's first update.
    static engine::Tween& TweenFactor(engine::Deformer* deformer, engine::Vector2 range);

    static void ForceUpdate(engine::Deformable* mesh);
};
