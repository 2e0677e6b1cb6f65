#pragma once
// Keeps a constant visible width for the virtual camera on any screen shape.

#include "engine/core/Component.h"

class AdaptOrthoSize : public engine::Behaviour {
public:
    static constexpr const char* FullName = "AdaptOrthoSize";

    float orthoWidth = 32.0f;

    void Start() override { OnOrthoSizeChanged(); }
    // The aspect divides in float: whole pixels would give 1 at 16:9.
    void OnOrthoSizeChanged();
    void EvaluateOrthoSize();
    // The main camera's pixels; 0 without one.
    static int screenWidth();
    static int screenHeight();
};
