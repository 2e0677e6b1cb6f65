/*
 * Gives derived effects named access to the band's material properties, tweens for its two edges,
 * and shared timing settings. Awake must run before the properties have any effect, since it fills
 * mainMat.
 */
#pragma once
// Drives a shine band through its material's edge, offset, rotation and colour properties, on the
// renderer's own material instance.

#include "tween/TweenID.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"

#include <memory>

namespace engine {
class Material;
class Renderer;
class Tween;
} // namespace engine

class ShinyShaderBase : public engine::Behaviour {
public:
    static constexpr const char* EDGE_1 = "EDGE_1";
    static constexpr const char* EDGE_2 = "EDGE_2";
    static constexpr const char* TEXTURE_OFFSET = "TEXTURE_OFFSET";
    static constexpr const char* TEXTURE_ROTATION = "TEXTURE_ROTATION";
    static constexpr const char* MAIN_COLOR = "MAIN_COLOR";
    // Where both edges meet in a blink, halfway between 0 and 1.
    static constexpr float blinkMidPos = 0.5f;

    // A speed, not a length: 2 makes _timeScale() 0.5, so a 0.3 s sweep takes 0.15 s. It must not
    // be 0.
    float timeScale = 1.0f;
    float shinyDuration = 0.3f;
    float blinkDuration = 0.45f;
    // Used twice in a combined effect: between sweep and blink, and again before the blink's edges
    // move.
    float contrastDelay = 0.14f;
    engine::Ref<engine::Renderer> mainRenderer;
    // Empty until Awake finds a renderer, and again after OnDestroy.
    std::shared_ptr<engine::Material> mainMat;
    TweenID edgeATween;
    TweenID edgeBTween;

    float edgeStart() const;
    void SetEdgeStart(float value);
    float edgeEnd() const;
    void SetEdgeEnd(float value);
    float texOffset() const;
    void SetTexOffset(float value);
    float texRotation() const;
    void SetTexRotation(float value);
    engine::Color mainColor() const;
    void SetMainColor(engine::Color value);
    // Every duration is multiplied by this.
    float _timeScale() const { return 1.0f / timeScale; }

    void Hide();
    engine::Tween& EdgeStart(float startV, float endV);
    engine::Tween& EdgeEnd(float startV, float endV);

    void Awake() override;
    void OnDestroy() override;

protected:
    void SetFloat(const char* name, float value);
    float GetFloat(const char* name) const;
};
