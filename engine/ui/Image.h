#pragma once
// A UI picture: its sprite (or `overrideSprite` when set) stretched over the rect and tinted by
// `color`; with no sprite, a rectangle in `color`.

#include "engine/render/DrawList.h"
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
    bool DrawsAsLastDrawn() const override;

private:
    // The image's own inputs as last drawn: the sprite shown, its texture, size and place, and the tint.
    struct DrawnLooks {
        const void* sprite = nullptr;
        const void* texture = nullptr;
        int32_t width = 0, height = 0;
        float spriteRect[4] = {};
        float color[4] = {};
    };
    static_assert(sizeof(DrawnLooks) == 2 * sizeof(void*) + 10 * sizeof(float), "no padding");
    DrawnLooks Looks() const;
    DrawnLooks drawn_;
    bool hasDrawn_ = false;

    // A plain rectangle's drawn triangles are kept and appended again while what they were drawn
    // from reads the same (compared bitwise): a still menu tessellates nothing.
    struct ShapeLooks {
        float rect[4] = {};
        float color[4] = {};
        float alpha = 0, nearClip = 0;
        uint32_t perspective = 0, spare = 0;
    };
    static_assert(sizeof(ShapeLooks) == 12 * sizeof(float), "no padding");
    float keptToScreen_[16] = {}, keptToWorld_[16] = {};
    ShapeLooks keptLooks_;
    DrawRun kept_;
    bool hasKept_ = false;
};

} // namespace engine::ui
