#pragma once
// Immediate-mode drawing: a command opened on a camera at a stage collects primitives under its
// current state (matrix, colour, line geometry, thickness units, dashes); closing it (destruction or
// `Close`) hands it to the render step, which draws it when that camera reaches that stage this frame.

#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/Tessellator.h"

#include <glm/mat4x4.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Camera;
class Texture;

enum class LineGeometry { Flat2D, Billboard };

class DrawCommand {
public:
    DrawCommand(Camera* camera, RenderStage stage = RenderStage::BeforePostProcessing);
    ~DrawCommand();
    DrawCommand(DrawCommand&& other) noexcept;
    DrawCommand& operator=(DrawCommand&& other) noexcept;
    DrawCommand(const DrawCommand&) = delete;
    DrawCommand& operator=(const DrawCommand&) = delete;

    glm::mat4 matrix{1.0f};
    Color color = Color::white();
    LineGeometry lineGeometry = LineGeometry::Flat2D;
    ThicknessSpace thicknessSpace = ThicknessSpace::Meters;
    float thickness = 0.1f;
    DashStyle dash;

    void Line(Vector3 start, Vector3 end);
    // Filled and centred.
    void Rectangle(Vector3 center, float width, float height, float cornerRadius = 0);
    void RectangleBorder(Vector3 center, float width, float height, float cornerRadius = 0);
    void Disc(Vector3 center, float radius);
    void Ring(Vector3 center, float radius);
    // Angles in radians.
    void Arc(Vector3 center, float radius, float angleStart, float angleEnd);
    void Pie(Vector3 center, float radius, float angleStart, float angleEnd);
    void Text(Vector3 position, std::string_view text, float fontSize = 1.0f);
    // The text wrapped and centred in a box of `box` (width, height) whose `pivot` (0..1 of the box,
    // from its bottom left) lies at `position`.
    void Text(Vector3 position, std::string_view text, float fontSize, Vector2 box, Vector2 pivot);
    // The picture centred at `center`, its longest side `longestSide`, tinted with `color`. The
    // command keeps the texture until it is drawn.
    void Texture(Vector3 center, std::shared_ptr<const engine::Texture> texture, float longestSide);

    void Close();
    Camera* camera() const { return camera_.Get(); }
    RenderStage stage() const { return stage_; }
    size_t primitiveCount() const { return used_; }

    // Called by the render step.
    void Draw(RenderContext& context);
    // Called by the render step once the command is drawn: its primitive list goes back to a pool
    // that the next commands take from, so a drawer that draws every frame allocates nothing. The
    // list keeps its primitives (their texts' buffers with them) for the next command to overwrite.
    void Recycle();

private:
    enum class Kind { Line, Rectangle, RectangleBorder, Disc, Ring, Arc, Pie, Text, BoxText, Texture };
    struct Primitive {
        Kind kind;
        glm::mat4 matrix;
        Color color;
        LineGeometry geometry;
        ThicknessSpace space;
        float thickness;
        DashStyle dash;
        Vector3 a, b;
        float p0 = 0, p1 = 0, p2 = 0, p3 = 0;
        std::string text;
        std::shared_ptr<const engine::Texture> texture;
    };
    Primitive& Add(Kind kind, Vector3 a);
    static std::vector<std::vector<Primitive>>& Pool();

    Ref<Camera> camera_;
    RenderStage stage_;
    // The first `used_` are this command's; the rest are kept from earlier commands for their texts.
    std::vector<Primitive> primitives_;
    size_t used_ = 0;
    bool open_ = true;
};

} // namespace engine
