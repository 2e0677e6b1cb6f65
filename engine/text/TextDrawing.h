#pragma once
// Draws laid-out text into a render context: glyphs from the font's atlas at the on-screen pixel
// size, sprites as their picture or a rounded box with their label, and boxes when no font exists.

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/text/FontFace.h"
#include "engine/text/RichText.h"

#include <glm/mat4x4.hpp>

#include <string_view>

namespace engine {

struct RenderContext;
class GlyphAtlas;
class SpriteSheet;

class TextDrawing {
public:
    // `topLeft` is the layout's origin in the local plane of `localToWorld`. Only the elements before
    // `revealed` draw (in element order, so tags do not count): the whole ones fully, the one it
    // ends in at the fraction's alpha.
    static void Draw(RenderContext& context, const glm::mat4& localToWorld, Vector2 topLeft,
                     const TextLayout& layout, float fontSize, FontFace face, Color color,
                     const SpriteSheet* sheet, float revealed = kAllRevealed);
    static constexpr float kAllRevealed = 1e30f;
    // The glyph atlas Draw takes for text of that size where `localToWorld` puts it; null without a font.
    static GlyphAtlas* AtlasFor(const RenderContext& context, const glm::mat4& localToWorld, float fontSize,
                                FontFace face);
    // The same from the target units per pixel where the text lands (for callers that keep it).
    static GlyphAtlas* AtlasAt(float unitsPerPixel, float fontSize, FontFace face);
    static float UnitsPerPixel(const RenderContext& context, const glm::mat4& localToWorld);
    // One line of plain text, starting at the local origin's baseline.
    static void DrawPlain(RenderContext& context, const glm::mat4& localToWorld, std::string_view text,
                          float fontSize, Color color);
    // Rich text (sprites as key caps) wrapped and centred in a box of `box` whose `pivot` (0..1 from its
    // bottom left) lies at the local origin.
    static void DrawBoxed(RenderContext& context, const glm::mat4& localToWorld, std::string_view text,
                          float fontSize, Vector2 box, Vector2 pivot, Color color);
};

} // namespace engine
