#pragma once
// The loading screen's fade: draws the share of the screen that the fade material's "_FadeControl"
// value covers, as two bars closing in from the top and the bottom.

#include "engine/render/Material.h"
#include "engine/ui/Graphic.h"

#include <memory>

class ZuriFadeImage final : public engine::ui::Graphic {
public:
    std::shared_ptr<engine::Material> material;

    void DrawGraphic(engine::RenderContext& context, const glm::mat4& localToWorld,
                     const engine::Rect& rect) override;
    bool DrawsAsLastDrawn() const override;

private:
    // The material, its fade value and the colour, as last drawn.
    struct DrawnLooks {
        const void* material = nullptr;
        float fade = 0;
        float color[4] = {};
        float spare = 0;
    };
    DrawnLooks Looks() const;
    DrawnLooks drawn_;
    bool hasDrawn_ = false;
};
