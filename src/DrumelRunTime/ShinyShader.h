#pragma once
// A shine band that sweeps across, or whose edges close in on the middle (a blink), or both.

#include "DrumelRunTime/ShinyShaderBase.h"

class ShinyShader : public ShinyShaderBase {
public:
    static constexpr const char* FullName = "ShinyShader";

    void Shine();
    void Blink();
    void ShinyAndBlink();

    void Start() override;
};
