#pragma once
// A rich-text label. Under a canvas it draws into its rect in canvas units; outside any canvas it
// draws in the world with its rect in world units, sorted among the renderers.

#include "engine/render/WorldDrawable.h"
#include "engine/text/RichText.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextStyle.h"

#include <memory>
#include <string>

namespace engine {
class SpriteSheet;
}

namespace engine::ui {

class Text final : public Graphic, public WorldDrawable {
public:
    std::string text;
    float fontSize = 36.0f;
    bool bold = false;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool enableWordWrapping = true;
    TextMargins margins;
    bool richText = true;
    std::shared_ptr<SpriteSheet> spriteSheet;
    // The label's look (face, outline, glow); plain glyphs in `color` when unset.
    std::shared_ptr<const TextStyle> style;
    // Layout metrics; the DejaVu font's when unset.
    std::shared_ptr<const FontMetrics> metrics;
    int sortingLayer = 0;
    int sortingOrder = 0;

    float preferredWidth();
    float preferredHeight();
    int characterCount();
    // The layout in the current rect.
    TextLayout Layout();

    void OnEnable() override;
    void OnDisable() override;
    void DrawGraphic(RenderContext& context, const glm::mat4& localToWorld, const Rect& rect) override;

    int drawSortingLayer() const override { return sortingLayer; }
    int drawSortingOrder() const override { return sortingOrder; }
    int64_t drawId() const override { return GetInstanceID(); }
    Vector3 drawPosition() const override;
    bool drawVisible() const override;
    const GameObject* drawObject() const override { return gameObject(); }
    void DrawWorld(RenderContext& context) override;

private:
    const FontMetrics& Metrics() const;
};

} // namespace engine::ui
