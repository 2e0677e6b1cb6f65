#pragma once
// A flicker of one float property of a renderer's shared material (every user sees it) or of its
// own instance. The shared material gets its off value back at quit.

#include "DrumelRunTime/Flicker.h"

#include "engine/core/Object.h"

#include <string>

namespace engine {
class Renderer;
}

class MaterialPropertyFlicker : public Flicker {
public:
    static constexpr const char* FullName = "MaterialPropertyFlicker";

    engine::Ref<engine::Renderer> mainRenderer;
    bool usingShareMaterial = false;
    std::string propertyName = "_BaseColor";
    float fromValue = 0.0f;
    float toValue = 1.0f;

    void StoreState() override;
    void UpdateState() override;
    void OnApplicationQuit() override;
};
