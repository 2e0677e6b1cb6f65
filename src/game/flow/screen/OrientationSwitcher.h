#pragma once
// Switches a canvas between its landscape, portrait and tablet layouts: portrait (height above
// width) scales from 1080 × 1980 matching 0.8, landscape (a square too) from 1920 × 1080 matching
// 0.2; a ratio below 1.5 is a tablet and shows the tablet layouts when the canvas has both. Runs at
// wake and whenever the canvas's rectangle changes size. A canvas without a landscape or a portrait
// layout switches nothing (one error); one with only one of the two tablet layouts uses none (one
// error). Each change of the layout shown writes the trace line `layout "OBJECT" NAME`.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector2.h"

#include <string>

namespace engine {
class GameObject;
}
namespace engine::ui {
class CanvasScaler;
class RectTransform;
} // namespace engine::ui

class OrientationSwitcher : public engine::Behaviour {
public:
    static constexpr float TABLETRATIOCUTOFF = 1.5f;
    static constexpr float kPortraitMatch = 0.8f;
    static constexpr float kLandscapeMatch = 0.2f;

    engine::Ref<engine::ui::RectTransform> rectTransform;
    engine::Ref<engine::ui::CanvasScaler> canvasScalar;
    engine::Ref<engine::GameObject> landscape;
    engine::Ref<engine::GameObject> portrait;
    engine::Ref<engine::GameObject> landscapeTablet;
    engine::Ref<engine::GameObject> portraitTablet;
    engine::Vector2 landscapeRR{1920, 1080};
    engine::Vector2 portraitRR{1080, 1980};

    void Awake() override;
    void Update() override;

    // Missing references from the object: its rectangle and scaler, and the children named
    // "Landscape", "Portrait", "LandscapeTablet", "PortraitTablet".
    void SetupComponents();
    // From the rectangle's size now.
    void SetOrientation();
    void ToggleView(bool vertical, bool tablet);

private:
    engine::Vector2 lastSize_{-1, -1};
    std::string shownLayout_;
};
