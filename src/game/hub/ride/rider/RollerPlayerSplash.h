#pragma once
// The spray under the surfing board: shown with its surf sound while the rider surfs, its edge
// opening from `splashStart` to `splashEnd`. The surf sound stops whenever the splash hides, and when
// it goes; the material is shared, so its edge is put back then too.

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Easing.h"
#include "tween/TweenID.h"

#include <memory>
#include <string>

class RollerPlayerSplash : public engine::Behaviour {
public:
    static constexpr const char* splashStartKey = "_ShapeEdge";

    engine::Ref<engine::Renderer> mainMesh;
    std::shared_ptr<engine::Material> material;
    float splashStart = 0;
    float splashEnd = 1;
    float splashTweenTime = 1;
    engine::Easing splashTweenType = engine::Easing::OutSine;
    std::string sfxSurfStart = "Play_sfx_roller_ski";
    std::string sfxSurfEnd = "Stop_sfx_roller_ski";
    TweenID splashTween;

    bool shown() const { return shown_; }
    // Nothing without a material.
    void Play();
    // Nothing while hidden.
    void Hide();

    void Start() override;
    void OnDestroy() override;

private:
    void Show(bool on);

    bool shown_ = false;
    bool started_ = false;
};
