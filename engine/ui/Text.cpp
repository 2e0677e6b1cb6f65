/*
 * Lays out a label's text and draws it, keeping results from frame to frame as long as their
 * inputs hold. LayoutIn keeps the layout for the rect and raises a version when it is redone;
 * preferredWidth keeps a separate unwrapped one. DrawGraphic compares the matrices, looks, layout
 * version and atlas with those of the last run, and either appends the kept glyphs or draws and
 * records them anew. DrawsAsLastDrawn answers from the record that DrawGraphic leaves. Labels
 * outside a canvas are drawn through DrawWorld.
 */
#include "engine/ui/Text.h"

#include "engine/core/Transform.h"
#include "engine/render/RenderContext.h"
#include "engine/render/RenderSystem.h"
#include "engine/text/Font.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/SpriteSheet.h"
#include "engine/text/TextDrawing.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SameBits.h"

#include <cstddef>
#include <cstring>

namespace engine::ui {

const FontMetrics& Text::Metrics() const {
    return metrics ? *metrics : FontLibrary::Metrics(Face());
}

TextLayoutSettings Text::Settings(bool wrap, float width, float height) const {
    TextLayoutSettings settings;
    settings.fontSize = fontSize;
    settings.wrap = wrap;
    settings.width = width;
    settings.height = height;
    settings.alignment = alignment;
    settings.margins = margins;
    return settings;
}

// Gathers what a layout depends on, to be compared with the inputs of the kept one. Anything new
// that affects layout must be added here as well as to Settings, or a stale layout is returned.
Text::LayoutInputs Text::InputsFor(bool wrap, float width, float height) const {
    LayoutInputs inputs;
    inputs.metrics = &Metrics();
    inputs.sheet = spriteSheet.get();
    // The count shows up a sheet that gained sprites while its address stayed the same.
    inputs.sprites = spriteSheet ? spriteSheet->sprites().size() : 0;
    inputs.fontSize = fontSize;
    inputs.width = width;
    inputs.height = height;
    inputs.margins[0] = margins.left, inputs.margins[1] = margins.top;
    inputs.margins[2] = margins.right, inputs.margins[3] = margins.bottom;
    inputs.alignment = int(alignment);
    inputs.wrap = wrap;
    inputs.richText = richText;
    return inputs;
}

TextLayout Text::Layout() {
    return CurrentLayout();
}

const TextLayout& Text::CurrentLayout() {
    // The reference is to the kept layout, whose contents are replaced when a later call finds
    // other inputs; Layout returns a copy instead.
    return LayoutIn(rectTransform()->rect());
}

const TextLayout& Text::LayoutIn(const Rect& r) {
    const LayoutInputs inputs = InputsFor(enableWordWrapping, r.width, r.height);
    if (!layout_.Holds(text, inputs)) {
        layout_.layout = RichText::Layout(text, richText, Metrics(),
                                          Settings(enableWordWrapping, r.width, r.height), spriteSheet.get());
        layout_.text = text;
        layout_.inputs = inputs;
        layout_.valid = true;
        // DrawGraphic puts this number in the run's looks, so a new layout also retires the kept
        // glyphs.
        ++layoutVersion_;
    }
    return layout_.layout;
}

float Text::preferredWidth() {
    // The natural width: one line per explicit break.
    const LayoutInputs inputs = InputsFor(false, 0, 0);
    // Kept apart from the wrapped layout, so that asking for both in one frame does not make each
    // throw out the other.
    if (!natural_.Holds(text, inputs)) {
        natural_.layout =
            RichText::Layout(text, richText, Metrics(), Settings(false, 0, 0), spriteSheet.get());
        natural_.text = text;
        natural_.inputs = inputs;
        natural_.valid = true;
    }
    return natural_.layout.preferredWidth;
}

float Text::preferredHeight() {
    return CurrentLayout().preferredHeight;
}

Vector2 Text::GetPreferredValues(const std::string& value, float width) const {
    // Nothing is kept here: each call measures the given string again. With wrapping off the width
    // is passed as 0.
    return RichText::GetPreferredValues(value, richText, Metrics(), fontSize, enableWordWrapping ? width : 0,
                                        spriteSheet.get());
}

int Text::characterCount() {
    return int(RichText::Parse(text, richText).size());
}

void Text::OnEnable() {
    RenderSystem::Get().AddDrawable(this);
}

void Text::OnDisable() {
    // The render system may already be gone when the label is disabled.
    if (auto* system = RenderSystem::TryGet())
        system->RemoveDrawable(this);
}

Text::DrawnLooks Text::Looks() const {
    auto put = [](float(&to)[4], const Color& c) { to[0] = c.r, to[1] = c.g, to[2] = c.b, to[3] = c.a; };
    DrawnLooks looks;
    looks.metrics = metrics.get();
    looks.sheet = spriteSheet.get();
    looks.sprites = spriteSheet ? spriteSheet->sprites().size() : 0;
    looks.fontSize = fontSize;
    looks.revealed = revealedElements;
    put(looks.color, drawColor());
    looks.margins[0] = margins.left, looks.margins[1] = margins.top;
    looks.margins[2] = margins.right, looks.margins[3] = margins.bottom;
    if (const TextStyle* look = style.get()) {
        looks.style = look;
        put(looks.faceColor, look->faceColor);
        put(looks.outlineColor, look->outlineColor);
        put(looks.glowColor, look->glowColor);
        looks.outlineWidth = look->outlineWidth;
        looks.glowWidth = look->glowWidth;
        // Marks that a style is present. The bits are bold 1, wrapping 2, rich text 4, style 8 and
        // monospace 16, and DrawsAsLastDrawn must build them the same way.
        looks.flags |= 8;
    }
    looks.alignment = uint32_t(alignment);
    looks.flags |=
        (bold ? 1u : 0u) | (enableWordWrapping ? 2u : 0u) | (richText ? 4u : 0u) | (monospace ? 16u : 0u);
    return looks;
}

bool Text::DrawsAsLastDrawn() const {
    // Field by field against the record, cheapest first: asked of every label under a canvas every
    // frame, where gathering a whole record first would cost more than the compare.
    const DrawnLooks& d = drawn_;
    const SpriteSheet* sheet = spriteSheet.get();
    const TextStyle* look = style.get();
    if (!hasDrawn_ || metrics.get() != d.metrics || sheet != d.sheet || look != d.style)
        return false;
    const uint32_t flags = (bold ? 1u : 0u) | (enableWordWrapping ? 2u : 0u) | (richText ? 4u : 0u) |
                           (look ? 8u : 0u) | (monospace ? 16u : 0u);
    if (flags != d.flags || uint32_t(alignment) != d.alignment)
        return false;
    const Color c = drawColor();
    // The order must match the fields of DrawnLooks from fontSize on, as the ten floats are
    // compared as one block of memory. The assertion checks that the margins come after six
    // floats: size, revealed and four of colour.
    const float values[10] = {fontSize, revealedElements, c.r,         c.g,           c.b,
                              c.a,      margins.left,     margins.top, margins.right, margins.bottom};
    static_assert(offsetof(DrawnLooks, margins) == offsetof(DrawnLooks, fontSize) + 6 * sizeof(float));
    if (!SameBits(values, &d.fontSize, sizeof(values)))
        return false;
    if (sheet && sheet->sprites().size() != d.sprites)
        return false;
    if (look) {
        // The same style object can have been edited in place, so its values are compared too:
        // three colours of four floats and two widths make 14.
        const DrawnLooks now = Looks();
        if (!SameBits(now.faceColor, d.faceColor, 14 * sizeof(float)))
            return false;
    }
    // Left to the end because a long string costs the most to compare.
    return text == drawnText_;
}

void Text::DrawGraphic(RenderContext& context, const glm::mat4& localToWorld, const Rect& rect) {
    context.list->Record("Text", GetInstanceID());
    drawn_ = Looks();
    // Copies the string only when it differs, which spares that work on frames where the text
    // stays the same.
    if (!hasDrawn_ || drawnText_ != text)
        drawnText_ = text;
    hasDrawn_ = true;
    // Must come before layoutVersion_ is read below, since this call may raise it.
    const TextLayout& layout = LayoutIn(rect);
    const Vector2 topLeft{rect.xMin(), rect.yMax()};
    const Color tint = drawColor();
    const TextStyle* look = style.get();
    auto put = [](float(&to)[4], const Color& c) { to[0] = c.r, to[1] = c.g, to[2] = c.b, to[3] = c.a; };
    RunLooks looks;
    looks.unitsPerPixel = context.unitsPerPixel;
    looks.nearClip = context.nearClip;
    looks.alpha = context.alpha;
    put(looks.color, tint);
    if (look) {
        looks.flags |= 4;
        put(looks.faceColor, look->faceColor);
        put(looks.outlineColor, look->outlineColor);
        put(looks.glowColor, look->glowColor);
        looks.outlineWidth = look->outlineWidth;
        looks.glowWidth = look->glowWidth;
    }
    looks.topLeft[0] = topLeft.x, looks.topLeft[1] = topLeft.y;
    looks.layoutVersion = layoutVersion_;
    looks.revealed = revealedElements;
    // These bits are numbered differently from those in DrawnLooks: perspective 1, bold 2, style 4
    // and monospace 8. The two sets must not be mixed.
    looks.flags |= (context.perspective ? 1u : 0u) | (bold ? 2u : 0u) | (monospace ? 8u : 0u);
    // Asked every frame, also when the glyphs are kept: it keeps the atlas among the font's recent
    // ones, and a different atlas means the kept glyphs point into one that may be gone. Where the
    // text lands depends only on what the run's inputs hold, so a kept run keeps its units per pixel.
    looks.atlasId = run_.looks.atlasId;
    // The last run's atlas values are filled in so that the comparison below leaves the atlas out;
    // the current ones replace them once the atlas is known.
    looks.atlasGeneration = run_.looks.atlasGeneration;
    const auto sameMatrix = [](const float(&kept)[16], const glm::mat4& now) {
        return std::memcmp(kept, &now[0][0], sizeof(kept)) == 0;
    };
    const bool placed = hasGlyphs_ && sameMatrix(run_.localToWorld, localToWorld) &&
                        sameMatrix(run_.toScreen, context.worldToScreen) &&
                        sameMatrix(run_.toCamera, context.worldToCamera) &&
                        SameBits(&looks, &run_.looks, sizeof(RunLooks));
    const float unitsPerPixel =
        placed ? runUnitsPerPixel_ : TextDrawing::UnitsPerPixel(context, localToWorld);
    const GlyphAtlas* atlas = TextDrawing::AtlasAt(unitsPerPixel, fontSize, Face());
    looks.atlasId = atlas ? atlas->id() : 0;
    looks.atlasGeneration = atlas ? atlas->generation() : 0;
    // A kept run is used again only if both the atlas and its generation are the same. The
    // generation tells apart two fillings of one atlas.
    if (placed && looks.atlasId == run_.looks.atlasId &&
        looks.atlasGeneration == run_.looks.atlasGeneration) {
        context.list->Append(glyphs_);
        return;
    }
    // Marks the place in the list where this label's glyphs begin, so that KeepSince can pick out
    // just those.
    const DrawList::Mark mark = context.list->Here();
    Color face = tint;
    if (look) {
        // Glow, then outline, as copies of the glyphs pushed out in eight directions under the face.
        auto ring = [&](float width, Color ringTint) {
            if (width <= 0 || ringTint.a <= 0)
                return;
            // The ring fades with the label: a tint alpha of 0.5 and a ring alpha of 0.8 give 0.4.
            // The style's face colour is multiplied in only after the rings, so its alpha does not
            // affect them.
            ringTint.a *= face.a;
            // The diagonals use 0.7071 so that all eight offsets have a length of 1 and the ring
            // is equally wide all round.
            static constexpr float kDirections[8][2] = {
                {1, 0},  {0.7071f, 0.7071f},   {0, 1},  {-0.7071f, 0.7071f},
                {-1, 0}, {-0.7071f, -0.7071f}, {0, -1}, {0.7071f, -0.7071f}};
            for (const auto& d : kDirections) {
                glm::mat4 shifted = localToWorld;
                // Moves along the label's own x and y axes, so the width is in local units and
                // turns and scales with the label.
                shifted[3] += localToWorld[0] * (d[0] * width) + localToWorld[1] * (d[1] * width);
                TextDrawing::Draw(context, shifted, topLeft, layout, fontSize, Face(), ringTint,
                                  spriteSheet.get(), revealedElements);
            }
        };
        ring(look->glowWidth, look->glowColor);
        ring(look->outlineWidth, look->outlineColor);
        face = face * look->faceColor;
    }
    TextDrawing::Draw(context, localToWorld, topLeft, layout, fontSize, Face(), face, spriteSheet.get(),
                      revealedElements);
    // Drawing may have filled the atlas and started it over.
    looks.atlasGeneration = atlas ? atlas->generation() : 0;
    // When the glyphs could not be kept, hasGlyphs_ is false and the next frame draws again.
    hasGlyphs_ = context.list->KeepSince(mark, glyphs_);
    std::memcpy(run_.toScreen, &context.worldToScreen[0][0], sizeof(run_.toScreen));
    std::memcpy(run_.toCamera, &context.worldToCamera[0][0], sizeof(run_.toCamera));
    std::memcpy(run_.localToWorld, &localToWorld[0][0], sizeof(run_.localToWorld));
    // Saved after drawing, with the generation read again above; the earlier one could fail to
    // match next frame and force a needless redraw.
    run_.looks = looks;
    runUnitsPerPixel_ = unitsPerPixel;
}

Vector3 Text::drawPosition() const {
    return transform()->position();
}

bool Text::drawVisible() const {
    // A label under a canvas reports false, so that it is not drawn a second time on its own.
    return isActiveAndEnabled() && !const_cast<Text*>(this)->rectTransform()->canvas();
}

void Text::DrawWorld(RenderContext& context) {
    RectTransform* rt = rectTransform();
    float alpha = context.alpha;
    // The groups' alpha multiplies the context's: 0.5 under a group at 0.5 draws at 0.25. The old
    // value is put back afterwards, or whatever is drawn next with this context would fade too.
    context.alpha = alpha * CanvasGroup::EffectiveAlpha(*gameObject());
    DrawGraphic(context, rt->localToWorld(), rt->rect());
    context.alpha = alpha;
}

} // namespace engine::ui
