#pragma once
// A shine that slides its texture offset across a shell, optionally every few seconds.

#include "DrumelRunTime/ShinyShaderBase.h"

class ShinyShell : public ShinyShaderBase {
public:
    static constexpr const char* FullName = "ShinyShell";

    float offsetStart = -0.17f;
    float offsetEnd = 0.18f;
    float duration = 0.4f;
    bool autoShine = false;
    float shineDelay = 4.0f;

    void Shine();

    void Start() override;
};
