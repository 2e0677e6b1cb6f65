#pragma once
// A UI picture: its sprite (or `overrideSprite` when set) stretched over the rect and tinted by
// `color`; with no sprite, a rectangle in `color`.

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

#include <memory>

namespace engine::ui {

class Image final : public Graphic {
public:
    std::shared_ptr<Sprite> sprite;
    std::shared_ptr<Sprite> overrideSprite;

    const std::shared_ptr<Sprite>& activeSprite() const { return overrideSprite ? overrideSprite : sprite; }
    void DrawGraphic(RenderContext& context, const glm::mat4& localToWorld, const Rect& rect) override;
};

} // namespace engine::ui
