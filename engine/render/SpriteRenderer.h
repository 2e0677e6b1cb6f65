#pragma once
// Draws a sprite tinted by `color`, or, with no sprite, a rectangle of `size` in colour × main colour.

#include "engine/math/Color.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

class SpriteRenderer final : public Renderer {
public:
    std::shared_ptr<Sprite> sprite;
    Color color = Color::white();
    bool flipX = false;
    bool flipY = false;
    // The rectangle drawn without a sprite, in world units.
    Vector2 size{1, 1};

    void DrawWorld(RenderContext& context) override;
};

} // namespace engine
