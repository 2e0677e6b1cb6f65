#pragma once
// A rich-text label. Under a canvas it draws into its rect in canvas units; outside any canvas it
// draws in the world with its rect in world units, sorted among the renderers. It lays its text out
// again only when the text, font, size, rectangle or wrapping changes, and keeps its drawn glyphs
// while neither the layout nor where and how they land on screen changes, so a still label costs a
// copy per frame (and under a still canvas subtree not even that: the canvas appends the subtree's
// kept draws).

#include "engine/render/DrawList.h"
#include "engine/render/WorldDrawable.h"
#include "engine/text/RichText.h"
#include "engine/text/TextDrawing.h"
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
    // DejaVu Sans Mono, for text whose columns must line up; it has no bold cut, so `bold` is unused.
    bool monospace = false;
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
    // How many elements of the text draw, the last partly (a TextReveal sets it); all by default.
    float revealedElements = TextDrawing::kAllRevealed;

    float preferredWidth();
    float preferredHeight();
    int characterCount();
    // The size `text` would take with this label's font and settings, wrapped within `width` (0: no
    // wrapping); the label's own text and margins are not involved.
    Vector2 GetPreferredValues(const std::string& text, float width) const;
    // The layout in the current rect.
    TextLayout Layout();
    // The same, kept until what it depends on changes.
    const TextLayout& CurrentLayout();

    void OnEnable() override;
    void OnDisable() override;
    void DrawGraphic(RenderContext& context, const glm::mat4& localToWorld, const Rect& rect) override;
    bool DrawsAsLastDrawn() const override;

    int drawSortingLayer() const override { return sortingLayer; }
    int drawSortingOrder() const override { return sortingOrder; }
    int64_t drawId() const override { return GetInstanceID(); }
    Vector3 drawPosition() const override;
    bool drawVisible() const override;
    const GameObject* drawObject() const override { return gameObject(); }
    void DrawWorld(RenderContext& context) override;

private:
    // Everything of the label's own that its drawn glyphs are made of besides the text, gathered
    // whole (no padding) so that a still label is told by one bitwise compare.
    struct DrawnLooks {
        const void* metrics = nullptr;
        const void* sheet = nullptr;
        const void* style = nullptr;
        uint64_t sprites = 0;
        float fontSize = 0, revealed = 0;
        float color[4] = {}, margins[4] = {};
        float faceColor[4] = {}, outlineColor[4] = {}, glowColor[4] = {};
        float outlineWidth = 0, glowWidth = 0;
        uint32_t alignment = 0;
        // Bold, wrapping, rich text, styled and monospace, as bits 0 to 4.
        uint32_t flags = 0;
    };
    static_assert(sizeof(DrawnLooks) == 4 * sizeof(uint64_t) + 26 * sizeof(float), "no padding");
    DrawnLooks Looks() const;
    std::string drawnText_;
    DrawnLooks drawn_;
    bool hasDrawn_ = false;

    FontFace Face() const { return monospace ? FontFace::Mono : bold ? FontFace::Bold : FontFace::Regular; }
    const FontMetrics& Metrics() const;
    // The kept layout for a rect of that size.
    const TextLayout& LayoutIn(const Rect& rect);
    TextLayoutSettings Settings(bool wrap, float width, float height) const;

    // Everything a layout is made from besides the text.
    struct LayoutInputs {
        const FontMetrics* metrics = nullptr;
        const SpriteSheet* sheet = nullptr;
        size_t sprites = 0;
        float fontSize = 0, width = 0, height = 0;
        float margins[4] = {};
        int alignment = 0;
        bool wrap = false, richText = false;
        bool operator==(const LayoutInputs&) const = default;
    };
    LayoutInputs InputsFor(bool wrap, float width, float height) const;
    struct KeptLayout {
        std::string text;
        LayoutInputs inputs;
        TextLayout layout;
        bool valid = false;
        bool Holds(const std::string& now, const LayoutInputs& with) const {
            return valid && inputs == with && text == now;
        }
    };
    KeptLayout layout_, natural_;
    uint64_t layoutVersion_ = 0;

    // Everything the drawn glyphs depend on beyond the layout: where they land and how they look.
    // Compared bitwise every frame for every label: the matrices where they live, the rest (whole
    // 32-bit words, no padding) once gathered.
    struct RunLooks {
        float unitsPerPixel = 0, nearClip = 0, alpha = 0, revealed = 0;
        // The tint (colour times tint colour) and the style's looks, which the outline and glow draw in.
        float color[4] = {};
        float faceColor[4] = {}, outlineColor[4] = {}, glowColor[4] = {};
        float outlineWidth = 0, glowWidth = 0;
        float topLeft[2] = {};
        uint64_t layoutVersion = 0, atlasId = 0, atlasGeneration = 0;
        // Perspective, bold, styled and monospace, as bits 0 to 3.
        uint64_t flags = 0;
    };
    static_assert(sizeof(RunLooks) == 24 * sizeof(float) + 4 * sizeof(uint64_t), "no padding");
    struct RunInputs {
        float toScreen[16] = {}, toCamera[16] = {}, localToWorld[16] = {};
        RunLooks looks;
    };
    RunInputs run_;
    // Where the kept glyphs land, in target units per pixel: the atlas is found from it.
    float runUnitsPerPixel_ = 0;
    DrawRun glyphs_;
    bool hasGlyphs_ = false;
};

} // namespace engine::ui
