#pragma once
// Draws a spline mesh seen from the camera: a strip of the mesh's width (and its size key) along its
// spline between two clip fractions, with a darker core, a line at each join of the mesh's repeated
// segment, and `repeat` cross bands that scroll with the material's float
// texture property, so that a tube's pattern moves while something travels in it. A clip range that
// is empty, or a spline without length, draws nothing.

#include "engine/math/Color.h"
#include "engine/render/Renderer.h"

#include <string>
#include <vector>

namespace engine {

class SplineMesh;

class SplineMeshRenderer final : public Renderer {
public:
    static constexpr int kMaxSamples = 256;

    Ref<SplineMesh> mesh;
    Color color = Color::white();
    // Drawn along the middle at `coreWidth` of the width; none when its alpha is 0.
    Color coreColor{0, 0, 0, 0};
    float coreWidth = 0.4f;
    double clipFrom = 0;
    double clipTo = 1;
    // How often the pattern repeats over the whole spline.
    int repeat = 1;
    // The material float whose value scrolls the pattern, in repeats.
    std::string textureOffsetProperty = "_Whirling";

    void SetClipRange(double from, double to) {
        clipFrom = from;
        clipTo = to;
    }
    // The pattern's scroll: the material's float, 0 without a material.
    float TextureOffset() const;
    // How many points the strip between the clip fractions is drawn with; 0 when it draws nothing.
    int SampleCount() const;

    void DrawWorld(RenderContext& context) override;

private:
    std::vector<Vector2> left_;
    std::vector<Vector2> right_;
};

} // namespace engine
