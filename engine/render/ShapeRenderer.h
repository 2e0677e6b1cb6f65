#pragma once
// Base of the vector shapes: a colour, drawn in the object's local XY plane.

#include "engine/math/Color.h"
#include "engine/render/Renderer.h"
#include "engine/render/Tessellator.h"

namespace engine {

enum class ThicknessSpace { Meters, Pixels };

class ShapeRenderer : public Renderer {
public:
    Color color = Color::white();

    void DrawWorld(RenderContext& context) override;

protected:
    virtual const char* shapeKind() const = 0;
    virtual void Tessellate(Tessellator& shapes) = 0;
};

} // namespace engine
