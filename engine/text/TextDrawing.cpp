/*
 * Turns laid-out text into textured quads and rounded boxes, one placed element at a time.
 * DrawPlain and DrawBoxed lay a string out with the regular face and hand the result to Draw,
 * which does the drawing. Draw, AtlasFor and AtlasAt choose the atlas through the same AtlasOf, so
 * a caller that asks beforehand gets the one Draw will use. Draw also calls itself, to put the
 * label on a sprite that has no picture.
 */
#include "engine/text/TextDrawing.h"

#include "engine/render/RenderContext.h"
#include "engine/render/Tessellator.h"
#include "engine/render/Texture2D.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/SpriteSheet.h"

namespace engine {

namespace {
// Size 0.5 at 0.01 units per pixel needs an atlas of 50 pixels. When the units per pixel are zero
// or negative, the font size itself is taken as the pixel size, which avoids the division.
GlyphAtlas* AtlasOf(FontFace face, float fontSize, float unitsPerPixel) {
    Font* font = FontLibrary::Get(face);
    float pixelSize = unitsPerPixel > 0 ? fontSize / unitsPerPixel : fontSize;
    return font ? &font->Atlas(pixelSize) : nullptr;
}
} // namespace

GlyphAtlas* TextDrawing::AtlasFor(const RenderContext& context, const glm::mat4& localToWorld, float fontSize,
                                  FontFace face) {
    return AtlasOf(face, fontSize, Tessellator(context, localToWorld).UnitsPerPixel());
}

// Matches Draw only when `unitsPerPixel` is what UnitsPerPixel gives for the same context and
// matrix.
GlyphAtlas* TextDrawing::AtlasAt(float unitsPerPixel, float fontSize, FontFace face) {
    return AtlasOf(face, fontSize, unitsPerPixel);
}

float TextDrawing::UnitsPerPixel(const RenderContext& context, const glm::mat4& localToWorld) {
    return Tessellator(context, localToWorld).UnitsPerPixel();
}

void TextDrawing::Draw(RenderContext& context, const glm::mat4& localToWorld, Vector2 topLeft,
                       const TextLayout& layout, float fontSize, FontFace face, Color baseColor,
                       const SpriteSheet* sheet, float revealed) {
    Tessellator shapes(context, localToWorld);
    const FontMetrics& metrics = FontLibrary::Metrics(face);
    float unitsPerPixel = shapes.UnitsPerPixel();
    GlyphAtlas* atlas = AtlasOf(face, fontSize, unitsPerPixel);
    // Takes atlas pixels back to local units: size 0.5 from a 50 pixel atlas gives 0.01. It
    // divides by the atlas's own pixel size, since the glyph offsets are measured in that atlas's
    // pixels.
    float scale = atlas ? fontSize / float(atlas->pixelSize()) : 1.0f;
    float ascent = metrics.Ascent(fontSize);
    float lineHeight = metrics.LineHeight(fontSize);

    for (const PlacedElement& placed : layout.placed) {
        const TextElement& e = layout.elements[placed.element];
        // Compares the element's index, not its place in `placed`. With `revealed` at 2.25,
        // elements 0 and 1 draw whole, 2 draws at a quarter of its alpha and 3 onwards are
        // skipped.
        if (float(placed.element) >= revealed)
            continue;
        Color color = baseColor;
        if (float(placed.element) + 1 > revealed)
            color.a *= revealed - float(placed.element);
        Color c = color;
        // An element's own colour replaces the base colour but is still multiplied by its alpha,
        // so fading or revealing the text also fades its coloured parts.
        if (e.color) {
            c = *e.color;
            c.a *= color.a;
        }
        shapes.SetColor(c);
        float x = topLeft.x + placed.x, baseline = topLeft.y + placed.baseline;
        if (e.kind == TextElement::Kind::Sprite) {
            const SheetSprite* sprite = nullptr;
            if (sheet)
                sprite = e.spriteName.empty() ? sheet->FindByIndex(e.spriteIndex)
                                              : sheet->FindByName(e.spriteName);
            // The y axis points up: the sprite fills the whole line height, from the ascent above
            // the baseline downwards.
            Vector2 min{x, baseline + ascent - lineHeight}, max{x + placed.width, baseline + ascent};
            // Without a colour of its own a sprite is tinted white, so its picture keeps its
            // colours and takes just the alpha from the base colour.
            Color tint = e.color ? c : Color(1, 1, 1, color.a);
            shapes.SetColor(tint);
            if (sprite && sprite->picture) {
                shapes.TexturedQuad(min, max, sprite->picture.get());
                continue;
            }
            // No picture: a rounded box with the sprite's label (or the unknown name, or the index).
            Vector2 center = (min + max) * 0.5f;
            float w = max.x - min.x, h = max.y - min.y;
            const float gap = h * RichText::kCapGap;
            // Two passes make the cap: a faint one at 35% of the tint's alpha, then one in the
            // full tint whose line width is at least one pixel, so it stays visible on small text.
            shapes.RoundedRect(center, w - gap, h - gap, h * 0.2f, 0, tint * Color(1, 1, 1, 0.35f),
                               tint * Color(1, 1, 1, 0.35f));
            shapes.RoundedRect(center, w - gap, h - gap, h * 0.2f, std::max(h * 0.06f, unitsPerPixel), tint,
                               tint);
            const std::string label = RichText::SpriteCapLabel(e, sprite);
            const float labelSize = fontSize * RichText::kCapLabelScale;
            TextLayoutSettings s;
            s.fontSize = labelSize;
            s.wrap = false;
            TextLayout inner = RichText::Layout(label, false, metrics, s);
            // Centres the label on the cap; as y points up, half its height is added to reach the
            // top.
            Vector2 innerTopLeft{center.x - inner.preferredWidth * 0.5f,
                                 center.y + inner.preferredHeight * 0.5f};
            // The tint already holds the reveal's alpha, so the label is drawn with everything
            // revealed; passing `revealed` on would cut it by its own element numbers.
            Draw(context, localToWorld, innerTopLeft, inner, labelSize, face, tint, nullptr);
            continue;
        }
        if (e.kind != TextElement::Kind::Glyph || e.codepoint == ' ')
            continue;
        if (!atlas) {
            // Without a font every glyph is a box of its advance.
            shapes.RoundedRect({x + placed.width * 0.5f, baseline + ascent * 0.4f}, placed.width * 0.8f,
                               ascent * 0.8f, 0, std::max(fontSize * 0.06f, unitsPerPixel), c, c);
            continue;
        }
        const GlyphImage& glyph = atlas->Get(e.codepoint);
        if (!glyph.valid)
            continue;
        // The glyph's offsets run from the pen position and the baseline. At scale 0.01, a top of
        // 35 and a height of 40 reach from 0.35 above the baseline to 0.05 below it.
        float top = baseline + float(glyph.top) * scale;
        Vector2 min{x + float(glyph.left) * scale, top - float(glyph.height) * scale};
        Vector2 max{min.x + float(glyph.width) * scale, top};
        shapes.TexturedQuad(min, max, atlas, {glyph.u0, glyph.v0}, {glyph.u1, glyph.v1});
    }
}

void TextDrawing::DrawPlain(RenderContext& context, const glm::mat4& localToWorld, std::string_view text,
                            float fontSize, Color color) {
    const FontMetrics& metrics = FontLibrary::Metrics(FontFace::Regular);
    TextLayoutSettings settings;
    settings.fontSize = fontSize;
    settings.wrap = false;
    TextLayout layout = RichText::Layout(text, false, metrics, settings);
    // Layouts hang down from their top, so starting one ascent up puts the first baseline at y =
    // 0.
    Draw(context, localToWorld, {0, metrics.Ascent(fontSize)}, layout, fontSize, FontFace::Regular, color,
         nullptr);
}

void TextDrawing::DrawBoxed(RenderContext& context, const glm::mat4& localToWorld, std::string_view text,
                            float fontSize, Vector2 box, Vector2 pivot, Color color) {
    const FontMetrics& metrics = FontLibrary::Metrics(FontFace::Regular);
    TextLayoutSettings settings;
    settings.fontSize = fontSize;
    settings.wrap = true;
    settings.width = box.x;
    settings.height = box.y;
    settings.alignment = TextAnchor::MiddleCenter;
    TextLayout layout = RichText::Layout(text, true, metrics, settings);
    // Finds the box's top left from the pivot: a 4 by 2 box with pivot (0.5, 0.5) starts at (-2,
    // 1), with pivot (0, 0) at (0, 2). No sheet is passed, so sprites have no picture and become
    // caps.
    Draw(context, localToWorld, {-pivot.x * box.x, (1.0f - pivot.y) * box.y}, layout, fontSize,
         FontFace::Regular, color, nullptr);
}

} // namespace engine
