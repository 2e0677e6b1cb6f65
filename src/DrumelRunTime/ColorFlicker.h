#pragma once
// A flicker of the base colour, its alpha alone, or the emission colour of a renderer's own
// material instance, which goes with the component.

#include "DrumelRunTime/Flicker.h"

#include "engine/core/Object.h"
#include "engine/math/Color.h"

#include <memory>

namespace engine {
class Material;
class Renderer;
} // namespace engine

enum class ColorFlickerType { Color = 0, Alpha = 1, Emission = 2 };

class ColorFlicker : public Flicker {
public:
    static constexpr const char* FullName = "ColorFlicker";
    static constexpr const char* BASE = "_BaseColor";
    static constexpr const char* EMISSION = "_EmissionColor";

    engine::Ref<engine::Renderer> mainRenderer;
    ColorFlickerType type = ColorFlickerType::Color;
    engine::Color toColor = engine::Color::white();
    float toAlpha = 0.0f;
    engine::Color toEmissionColor{2, 2, 2, 2};
    engine::Color fromColor;

    bool isColorType() const { return type == ColorFlickerType::Color; }
    bool isAlphaType() const { return type == ColorFlickerType::Alpha; }
    bool isEmissionType() const { return type == ColorFlickerType::Emission; }
    void ResetEmission();

    void StoreState() override;
    void UpdateState() override;
    void OnDestroy() override;

private:
    engine::Material* Instance();
    std::shared_ptr<engine::Material> shared_;
    std::shared_ptr<engine::Material> instance_;
};
