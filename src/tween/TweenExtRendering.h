#pragma once
// Property tweens for post-processing volumes: their blend weight.

#include "engine/math/Vector2.h"
#include "engine/tween/Tween.h"

namespace engine {
class Volume;
}

class TweenExtRendering {
public:
    TweenExtRendering() = delete;

    static engine::Tween& TweenWeight(engine::Volume* volume, float to);
    static engine::Tween& TweenWeight(engine::Volume* volume, engine::Vector2 range);
};
