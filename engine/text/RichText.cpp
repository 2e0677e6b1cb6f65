/*
 * Turns marked-up text into a flat list of elements and places them in lines inside a box, using
 * only the metrics and settings passed in. Parse resolves the tags, so that each element carries
 * its own colour and no-break flag. Layout then cuts the list into line ranges, derives the
 * preferred size from them, and gives each visible element a position. Placed elements refer back
 * to the list by index, so the two belong together. No state is kept between calls;
 * GetPreferredValues runs the same layout and keeps just the size.
 */
#include "engine/text/RichText.h"

#include "engine/text/SpriteSheet.h"
#include "engine/text/Utf8.h"

#include <algorithm>
#include <cctype>

namespace engine {

namespace {

// The casts matter because std::tolower is undefined for negative values, which a plain char can
// hold for bytes of UTF-8 text.
bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

bool StartsNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

// Gives -1 for anything but a hexadecimal digit, which ParseColor takes as a malformed colour.
int Hex(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Quotes around the value are optional. "#FF8000" gives the bytes 255, 128, 0 and keeps the preset
// alpha of 255; two more digits would replace that alpha. A value without # is looked up as a
// colour name, and none as the result leaves the tag in the text.
std::optional<Color> ParseColor(std::string_view value) {
    // The length test keeps a lone quote from counting as both the opening and the closing one.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
    if (!value.empty() && value[0] == '#') {
        std::string_view hex = value.substr(1);
        if (hex.size() != 6 && hex.size() != 8)
            return std::nullopt;
        uint8_t bytes[4] = {0, 0, 0, 255};
        for (size_t i = 0; i < hex.size(); i += 2) {
            int hi = Hex(hex[i]), lo = Hex(hex[i + 1]);
            if (hi < 0 || lo < 0)
                return std::nullopt;
            bytes[i / 2] = uint8_t(hi * 16 + lo);
        }
        return Color(Color32(bytes[0], bytes[1], bytes[2], bytes[3]));
    }
    return RichText::NamedColor(value);
}

// Nine digits reach 999,999,999 at most, which fits a 32-bit int, so std::stoi in Parse cannot
// throw for a value accepted here.
bool IsDigits(std::string_view s) {
    return !s.empty() && s.size() <= 9 &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A sprite name: quoted ("x", no quote inside) or bare (no blank, quote or bracket).
std::optional<std::string> SpriteName(std::string_view value) {
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
        std::string_view inner = value.substr(1, value.size() - 2);
        if (inner.empty() || inner.find('"') != std::string_view::npos)
            return std::nullopt;
        return std::string(inner);
    }
    if (value.empty() || value.find_first_of("\" <>") != std::string_view::npos)
        return std::nullopt;
    return std::string(value);
}

// Characters after which Layout may break a line without a space: the ranges cover Chinese
// ideographs, Japanese kana, Korean syllables and full-width forms.
bool IsCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FA1F);
}

} // namespace

// Case does not matter. An unknown name gives none, which Parse answers by showing the whole
// colour tag as text.
std::optional<Color> RichText::NamedColor(std::string_view name) {
    struct Named {
        const char* name;
        Color color;
    };
    static const Named kNames[] = {
        {"black", Color(0, 0, 0, 1)},
        {"blue", Color(0, 0, 1, 1)},
        {"green", Color(0, 1, 0, 1)},
        {"orange", Color(1, 128 / 255.0f, 0, 1)},
        {"purple", Color(160 / 255.0f, 32 / 255.0f, 240 / 255.0f, 1)},
        {"red", Color(1, 0, 0, 1)},
        {"white", Color(1, 1, 1, 1)},
        {"yellow", Color(1, 1, 0, 1)},
    };
    for (const auto& named : kNames)
        if (EqualsNoCase(name, named.name))
            return named.color;
    return std::nullopt;
}

std::vector<TextElement> RichText::Parse(std::string_view text, bool richText) {
    std::vector<TextElement> out;
    // Open colours form a stack: the innermost one applies, and closing it brings back the one
    // around it.
    std::vector<Color> colors;
    bool noBreak = false;
    // Adds one character with the colour and no-break state in force at this point. A newline
    // becomes a LineBreak element, so "\n" and the br tag behave alike, and newlines also work
    // with rich text off.
    auto glyph = [&](char32_t c) {
        TextElement e;
        if (c == '\n') {
            e.kind = TextElement::Kind::LineBreak;
        } else {
            e.codepoint = c;
        }
        if (!colors.empty())
            e.color = colors.back();
        e.noBreak = noBreak;
        out.push_back(std::move(e));
    };
    size_t i = 0;
    while (i < text.size()) {
        if (richText && text[i] == '<') {
            size_t close = text.find('>', i + 1);
            size_t reopen = text.find('<', i + 1);
            // A < opens a tag only if its > comes before the next <. In "1 < 2<br>" the first <
            // therefore stays text and the break after it still works.
            if (close != std::string_view::npos && (reopen == std::string_view::npos || reopen > close)) {
                std::string_view tag = text.substr(i + 1, close - i - 1);
                bool handled = true;
                if (StartsNoCase(tag, "color=")) {
                    if (auto color = ParseColor(tag.substr(6)))
                        colors.push_back(*color);
                    else
                        handled = false;
                } else if (EqualsNoCase(tag, "/color")) {
                    // A closing tag with no colour open is swallowed without effect.
                    if (!colors.empty())
                        colors.pop_back();
                } else if (EqualsNoCase(tag, "nobr")) {
                    // This is a flag and not a depth: the first closing nobr ends the stretch,
                    // however many were opened.
                    noBreak = true;
                } else if (EqualsNoCase(tag, "/nobr")) {
                    noBreak = false;
                } else if (EqualsNoCase(tag, "br")) {
                    glyph('\n');
                } else if (StartsNoCase(tag, "sprite=") && IsDigits(tag.substr(7))) {
                    TextElement e;
                    e.kind = TextElement::Kind::Sprite;
                    e.spriteIndex = std::stoi(std::string(tag.substr(7)));
                    e.noBreak = noBreak;
                    if (!colors.empty())
                        e.color = colors.back();
                    out.push_back(std::move(e));
                } else if (StartsNoCase(tag, "sprite name=")) {
                    if (auto name = SpriteName(tag.substr(12))) {
                        TextElement e;
                        e.kind = TextElement::Kind::Sprite;
                        e.spriteName = *name;
                        e.noBreak = noBreak;
                        if (!colors.empty())
                            e.color = colors.back();
                        out.push_back(std::move(e));
                    } else {
                        handled = false;
                    }
                } else {
                    handled = false;
                }
                // A tag that was understood is skipped whole. Otherwise only its < is added below
                // as a character, and the loop reads the rest of the tag as ordinary text.
                if (handled) {
                    i = close + 1;
                    continue;
                }
            }
        }
        // Next moves i past the character it decodes, and the loop relies on that to advance.
        glyph(Utf8::Next(text, i));
    }
    return out;
}

// With a line height of 40, a sprite of 64 by 32 is 80 wide. An unknown sprite, or one whose
// height is not above zero, becomes a square of 40, which also avoids a division by zero.
float RichText::SpriteAdvance(const TextElement& element, const FontMetrics& metrics, float fontSize,
                              const SpriteSheet* sheet) {
    float height = metrics.LineHeight(fontSize);
    const SheetSprite* sprite = nullptr;
    if (sheet)
        sprite = element.spriteName.empty() ? sheet->FindByIndex(element.spriteIndex)
                                            : sheet->FindByName(element.spriteName);
    const float aspect = sprite && sprite->size.y > 0 ? height * sprite->size.x / sprite->size.y : height;
    if (sprite && sprite->picture)
        return aspect;
    const std::string label = SpriteCapLabel(element, sprite);
    const float labelSize = fontSize * kCapLabelScale;
    float labelWidth = 0;
    for (size_t i = 0; i < label.size();)
        labelWidth += metrics.Advance(Utf8::Next(label, i), labelSize);
    return std::max(aspect, labelWidth + labelSize * kCapPadding + height * kCapGap);
}

std::string RichText::SpriteCapLabel(const TextElement& element, const SheetSprite* sprite) {
    if (sprite)
        return sprite->label;
    return element.spriteName.empty() ? std::to_string(element.spriteIndex) : element.spriteName;
}

// Works in three steps: cut the elements into lines, total the size, then place. The preferred
// size is taken before alignment, so it depends on neither the box's height nor the anchor.
TextLayout RichText::Layout(std::string_view text, bool richText, const FontMetrics& metrics,
                            const TextLayoutSettings& settings, const SpriteSheet* sheet) {
    TextLayout layout;
    layout.elements = Parse(text, richText);
    const auto& elements = layout.elements;
    layout.characterCount = int(elements.size());
    const float size = settings.fontSize;
    const float lineHeight = metrics.LineHeight(size);
    const float ascent = metrics.Ascent(size);
    const float available = settings.width - settings.margins.left - settings.margins.right;
    // A box no wider than its side margins turns wrapping off, and only explicit breaks then end a
    // line.
    const bool wrap = settings.wrap && available > 0;

    auto advance = [&](const TextElement& e) {
        switch (e.kind) {
        case TextElement::Kind::Glyph:
            return metrics.Advance(e.codepoint, size);
        case TextElement::Kind::Sprite:
            return SpriteAdvance(e, metrics, size, sheet);
        case TextElement::Kind::LineBreak:
            return 0.0f;
        }
        return 0.0f;
    };
    auto isSpace = [](const TextElement& e) {
        return e.kind == TextElement::Kind::Glyph && e.codepoint == ' ';
    };

    // Lines as ranges [first, last) with their widths (trailing spaces excluded).
    struct LineRange {
        size_t first, last;
        float width;
    };
    std::vector<LineRange> lines;
    size_t start = 0;
    float x = 0;
    size_t breakAt = SIZE_MAX; // the element after which the line may break
    // Spaces are held back in trailing and counted only once something else follows. With every
    // element 10 wide, "a b " measures 30: the inner space counts, the last one does not.
    auto trimmedWidth = [&](size_t first, size_t last) {
        float w = 0, trailing = 0;
        for (size_t k = first; k < last; ++k) {
            float a = advance(elements[k]);
            if (isSpace(elements[k])) {
                trailing += a;
            } else {
                w += trailing + a;
                trailing = 0;
            }
        }
        return w;
    };
    for (size_t k = 0; k < elements.size(); ++k) {
        const TextElement& e = elements[k];
        if (e.kind == TextElement::Kind::LineBreak) {
            // The range includes the break element itself so that the ranges stay contiguous, but
            // its width leaves it out.
            lines.push_back({start, k + 1, trimmedWidth(start, k)});
            start = k + 1;
            x = 0;
            breakAt = SIZE_MAX;
            continue;
        }
        float a = advance(e);
        // Spaces never start a new line; they may hang over the edge. The small tolerance keeps
        // rounding from wrapping a text that fits exactly, and k > start gives an element wider
        // than the box a line of its own instead of an empty line before it.
        if (wrap && !isSpace(e) && x + a > available + 1e-4f && k > start) {
            // The cut goes after the last break point, or right before k if the line has none,
            // even inside a long word or a nobr stretch. With 50 available and elements 10 wide,
            // "aaa bbb" overflows at the second b: the cut falls after the space, the first line
            // is 30 wide, and the second starts with the first b.
            size_t cut = breakAt != SIZE_MAX ? breakAt + 1 : k;
            lines.push_back({start, cut, trimmedWidth(start, cut)});
            start = cut;
            // Spaces at the start of a wrapped line are swallowed.
            while (start < k && isSpace(elements[start]))
                ++start;
            // Elements between the cut and k move to the new line, so their widths are added up
            // again. None of them is a break point, since the cut was made at the last one, and so
            // breakAt starts afresh.
            x = 0;
            for (size_t j = start; j < k; ++j)
                x += advance(elements[j]);
            breakAt = SIZE_MAX;
        }
        x += a;
        // A break is allowed after this element, not before it. Sprites offer none, so a sprite
        // stays attached to what follows it.
        bool breakable =
            !e.noBreak && (isSpace(e) || (e.kind == TextElement::Kind::Glyph && IsCjk(e.codepoint)));
        if (breakable)
            breakAt = k;
    }
    // An empty text still counts as one line and so has a height.
    if (start < elements.size() || lines.empty())
        lines.push_back({start, elements.size(), trimmedWidth(start, elements.size())});
    // A break at the very end opens one more, empty line: "a\n" is two lines high.
    if (!elements.empty() && elements.back().kind == TextElement::Kind::LineBreak)
        lines.push_back({elements.size(), elements.size(), 0});

    layout.lineCount = int(lines.size());
    float widest = 0;
    for (const auto& line : lines)
        widest = std::max(widest, line.width);
    float textHeight = lineHeight * float(lines.size());
    layout.preferredWidth = widest + settings.margins.left + settings.margins.right;
    layout.preferredHeight = textHeight + settings.margins.top + settings.margins.bottom;

    // Relies on the order of TextAnchor, three columns to a row: MiddleRight is 5, which gives
    // column 2 and row 1. Reordering the enum would break this.
    int column = int(settings.alignment) % 3, row = int(settings.alignment) / 3;
    float innerHeight = settings.height - settings.margins.top - settings.margins.bottom;
    float top = settings.margins.top;
    if (row == 1)
        top += (innerHeight - textHeight) * 0.5f;
    else if (row == 2)
        top += innerHeight - textHeight;
    for (size_t l = 0; l < lines.size(); ++l) {
        const LineRange& line = lines[l];
        float left = settings.margins.left;
        if (column == 1)
            left += (available - line.width) * 0.5f;
        else if (column == 2)
            left += available - line.width;
        // y points up from the top edge, so baselines are negative. With top 0, a line height of
        // 40 and an ascent of 30, the second line sits at -70.
        float baseline = -(top + lineHeight * float(l) + ascent);
        float pen = left;
        for (size_t k = line.first; k < line.last; ++k) {
            const TextElement& e = elements[k];
            // Breaks are not placed, and neither are spaces swallowed at a wrap, so placed can be
            // shorter than elements. Spaces at the end of a line are placed, though its width
            // leaves them out.
            if (e.kind == TextElement::Kind::LineBreak)
                continue;
            float a = advance(e);
            layout.placed.push_back({k, pen, baseline, a, int(l)});
            pen += a;
        }
    }
    return layout;
}

// Margins stay zero and the height is left unset, since the preferred size does not use it.
Vector2 RichText::GetPreferredValues(std::string_view text, bool richText, const FontMetrics& metrics,
                                     float fontSize, float width, const SpriteSheet* sheet) {
    TextLayoutSettings settings;
    settings.fontSize = fontSize;
    settings.width = width;
    settings.wrap = width > 0;
    TextLayout layout = Layout(text, richText, metrics, settings, sheet);
    return {layout.preferredWidth, layout.preferredHeight};
}

} // namespace engine
