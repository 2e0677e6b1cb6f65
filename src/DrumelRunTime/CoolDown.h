#pragma once
// A flag that clears itself a while after it was set.

#include "tween/TweenID.h"

#include "engine/core/Component.h"

class CoolDown : public engine::Behaviour {
public:
    static constexpr const char* FullName = "CoolDown";

    float duration = 1.0f;
    bool inCD = false;
    bool unscaleTime = true;
    TweenID cdTween;

    void ResetCD();
    void Cancel();
};
