#pragma once
// Rich text as the game writes it, parsed into elements and laid out with given font metrics.
// Tags: <color=#RRGGBB>, <color=#RRGGBBAA>, <color=name> (nesting, </color>), <sprite=N>,
// <sprite name="x">, <sprite name=x>, <nobr>…</nobr>, <br>. Anything else between < and > stays
// literal text, as does everything when rich text is off. Layout is pure: no font, no renderer.

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/text/FontMetrics.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SpriteSheet;
struct SheetSprite;

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

struct TextMargins {
    float left = 0, top = 0, right = 0, bottom = 0;
};

struct TextElement {
    enum class Kind { Glyph, Sprite, LineBreak };
    Kind kind = Kind::Glyph;
    char32_t codepoint = 0;
    // Set inside a colour tag.
    std::optional<Color> color;
    bool noBreak = false;
    // Sprites: by index (name empty) or by name.
    int spriteIndex = -1;
    std::string spriteName;
};

struct PlacedElement {
    // Into TextLayout::elements.
    size_t element = 0;
    // Left edge and baseline, in the rect's local units (y up, origin at the rect's top-left).
    float x = 0;
    float baseline = 0;
    float width = 0;
    int line = 0;
};

struct TextLayoutSettings {
    float fontSize = 36;
    bool wrap = true;
    // The rect's size (margins not yet removed).
    float width = 0;
    float height = 0;
    TextAnchor alignment = TextAnchor::UpperLeft;
    TextMargins margins;
};

struct TextLayout {
    std::vector<TextElement> elements;
    std::vector<PlacedElement> placed;
    int lineCount = 0;
    float preferredWidth = 0;
    float preferredHeight = 0;
    // Glyphs, spaces, sprites and line breaks; tags do not count.
    int characterCount = 0;
};

class RichText {
public:
    static std::vector<TextElement> Parse(std::string_view text, bool richText);
    static TextLayout Layout(std::string_view text, bool richText, const FontMetrics& metrics,
                             const TextLayoutSettings& settings, const SpriteSheet* sheet = nullptr);
    // Width of the widest line and the total height when laid out in `width` (0 = unbounded).
    static Vector2 GetPreferredValues(std::string_view text, bool richText, const FontMetrics& metrics,
                                      float fontSize, float width, const SpriteSheet* sheet = nullptr);
    // Sprites are one line high; their width keeps the sheet's aspect (square when unknown). A sprite
    // without a picture draws as a key cap with its label, and is widened until the label fits.
    static float SpriteAdvance(const TextElement& element, const FontMetrics& metrics, float fontSize,
                               const SpriteSheet* sheet);
    // What a key cap shows: the sprite's label, else the element's sprite name, else its index.
    static std::string SpriteCapLabel(const TextElement& element, const SheetSprite* sprite);
    // A cap's label size against the text's, large enough to read beside the text.
    static constexpr float kCapLabelScale = 0.7f;
    // The room a cap leaves around its label, against the label's size (both sides together).
    static constexpr float kCapPadding = 0.6f;
    // The share of a line's height a cap leaves free beside it, so that neighbours keep a gap.
    static constexpr float kCapGap = 0.1f;
    static std::optional<Color> NamedColor(std::string_view name);
};

} // namespace engine
