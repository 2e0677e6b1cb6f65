#pragma once
// Maps an ease family to the tween engine's in, out and in-out curves. Elastic, and every value
// outside Sine..Back, answers linear: callers rely on that.

#include "tween/Ease.h"

#include "engine/tween/Easing.h"

class EaseType {
public:
    EaseType() = delete;

    static engine::Easing In(Ease ease);
    static engine::Easing Out(Ease ease);
    static engine::Easing InOut(Ease ease);
};
