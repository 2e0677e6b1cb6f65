#pragma once
// A centred rectangle with rounded corners: filled (solid, or a left-to-right gradient from
// `fillColorStart` to `fillColorEnd`), or only its border.

#include "engine/render/ShapeRenderer.h"

namespace engine {

enum class RectangleFill { Solid, LinearGradient };

class Rectangle final : public ShapeRenderer {
public:
    float width = 1.0f;
    float height = 1.0f;
    float cornerRadius = 0.0f;
    bool hollow = false;
    float thickness = 0.1f;
    RectangleFill fill = RectangleFill::Solid;
    Color fillColorStart = Color::white();
    Color fillColorEnd = Color::black();

protected:
    const char* shapeKind() const override { return "Rectangle"; }
    void Tessellate(Tessellator& shapes) override;
};

} // namespace engine
