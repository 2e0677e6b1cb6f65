#pragma once
// A rich-text label. Under a canvas it draws into its rect in canvas units; outside any canvas it
// draws in the world with its rect in world units, sorted among the renderers.

#include "engine/render/WorldDrawable.h"
#include "engine/text/RichText.h"
#include "engine/text/TextDrawing.h"
#include "engine/ui/Graphic.h"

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
    // Layout metrics; the DejaVu font's when unset.
    std::shared_ptr<const FontMetrics> metrics;
    int sortingLayer = 0;
    int sortingOrder = 0;
    // How many elements of the text draw, the last partly (a TextReveal sets it); all by default.
    float revealedElements = TextDrawing::kAllRevealed;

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
