#pragma once
// A procedural rounded rectangle: corner radius, a stroke (0 = filled), a soft edge of
// `falloffDistance` pixels, and a radial fill clockwise from the top (`fillAmount` 0..1).

#include "engine/ui/Graphic.h"

namespace engine::ui {

class RoundedImage final : public Graphic {
public:
    float cornerRadius = 10.0f;
    float strokeWidth = 0.0f;
    float falloffDistance = 1.0f;
    float fillAmount = 1.0f;

    void DrawGraphic(RenderContext& context, const glm::mat4& localToWorld, const Rect& rect) override;
    bool DrawsAsLastDrawn() const override;

private:
    // The four shape values and the tint, as last drawn.
    struct DrawnLooks {
        float shape[4] = {};
        float color[4] = {};
    };
    DrawnLooks Looks() const;
    DrawnLooks drawn_;
    bool hasDrawn_ = false;
};

} // namespace engine::ui
