/*
 * Follows marked-up text from parsing to layout: tags turn into coloured glyphs, sprites and line
 * breaks, and the layout gives these a line, a position and a width. Fixed metrics make each
 * expected number easy to work out by hand, since a glyph is half the font size wide and a line as
 * high as the font size. Sprites take their size and label from a sheet parsed from JSON, and the
 * last test checks how that parser deals with bad sheets.
 */
#include "engine/text/RichText.h"
#include "engine/text/SpriteSheet.h"
#include "engine/text/Utf8.h"
#include "support/EngineTest.h"

namespace engine {
namespace {

class RichTextTest : public testing::EngineTest {
protected:
    FixedMetrics metrics;
    // The parsed text back as a string: glyphs as themselves, sprites as [name or index], breaks as |.
    static std::string Flatten(const std::vector<TextElement>& elements) {
        // Colours are left out of the string, so they need a test of their own.
        std::string out;
        for (const auto& e : elements) {
            if (e.kind == TextElement::Kind::LineBreak)
                out += '|';
            else if (e.kind == TextElement::Kind::Sprite)
                out += "[" + (e.spriteName.empty() ? std::to_string(e.spriteIndex) : e.spriteName) + "]";
            else
                Utf8::Encode(out, e.codepoint);
        }
        return out;
    }
};

TEST_F(RichTextTest, TagsAreConsumedAndMalformedOnesStayLiteral) {
    struct Case {
        const char* text;
        const char* flat;
    };
    // Colours are known names or six or eight hex digits. A tag that is refused comes back
    // character for character, so nothing the player should read gets lost. In the last row the
    // lone lead byte turns into one replacement character, and so does the whole three-byte
    // surrogate.
    const Case cases[] = {
        {"<color=#FF0000>red</color>", "red"},
        {"<color=#FF000080>half</color>", "half"},
        {"<color=red>a<color=blue>b</color>c</color>", "abc"},
        {"<sprite=3>x", "[3]x"},
        {"<sprite name=\"Jump\">", "[Jump]"},
        {"<sprite name=Jump>", "[Jump]"},
        {"a\nb<br>c", "a|b|c"},
        {"<nobr>a b</nobr>", "a b"},
        {"<b>bold</b>", "<b>bold</b>"},
        {"<color=#GG0000>x", "<color=#GG0000>x"},
        {"<color=#FFF>x", "<color=#FFF>x"},
        {"<color=mauve>x", "<color=mauve>x"},
        {"<sprite=>", "<sprite=>"},
        {"<sprite name=\"a b>", "<sprite name=\"a b>"},
        {"a < b > c", "a < b > c"},
        {"<color=red", "<color=red"},
        {"bad \xC3 byte \xED\xA0\x80!", "bad \xEF\xBF\xBD byte \xEF\xBF\xBD!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Flatten(RichText::Parse(c.text, true)), c.flat);
    }
    // With tags switched off even a valid one is plain text.
    EXPECT_EQ(Flatten(RichText::Parse("<color=red>x</color>", false)), "<color=red>x</color>");
}

TEST_F(RichTextTest, ColoursNestAndCarryAlpha) {
    auto e = RichText::Parse("<color=#FF000080>a<color=green>b</color>c</color>d", true);
    // Only the four letters count; tags leave no elements behind.
    ASSERT_EQ(e.size(), 4u);
    // The last two hex digits are the alpha: 0x80 is 128 of 255.
    EXPECT_TRUE(*e[0].color == Color(1, 0, 0, 128 / 255.0f));
    EXPECT_TRUE(*e[1].color == Color::green());
    // Closing the inner tag brings back the outer colour along with its alpha.
    EXPECT_TRUE(*e[2].color == Color(1, 0, 0, 128 / 255.0f));
    // Outside the tags the colour is unset, not a default colour.
    EXPECT_FALSE(e[3].color.has_value());
}

TEST_F(RichTextTest, LayoutWrapsAtSpacesAndCjkAndKeepsNobrTogether) {
    TextLayoutSettings s;
    s.fontSize = 10; // advance 5, line 10
    s.width = 40;    // 8 glyphs per line
    struct Case {
        const char* text;
        int lines;
    };
    // The third text is nine CJK glyphs of three bytes each: 45 wide against 40, so it breaks
    // without a space. In the fourth, "ab " and the run of 8 glyphs make 11, but the run fits on a
    // line of its own. The empty line in the last one counts.
    const Case cases[] = {
        {"abc def ghi", 2},  // "abc def " fits 8, "ghi" wraps
        {"abcdefghijkl", 2}, // no space: breaks inside the word
        {"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE6\x97\xA5\xE6\x9C\xAC"
         "\xE8\xAA\x9E",
         2},
        {"ab <nobr>cd ef gh</nobr>", 2}, // the no-break run moves as one
        {"a\n\nb", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(RichText::Layout(c.text, true, metrics, s).lineCount, c.lines);
    }
    // The line count alone would also be 2 if the break fell inside the run, so the place of its
    // first letter is checked.
    TextLayout nobr = RichText::Layout("ab <nobr>cd ef gh</nobr>", true, metrics, s);
    EXPECT_EQ(nobr.placed[3].line, 1); // "c" starts the second line
    // The width of 40 no longer matters, though the text is 55 wide.
    s.wrap = false;
    EXPECT_EQ(RichText::Layout("abc def ghi", true, metrics, s).lineCount, 1);
}

TEST_F(RichTextTest, PreferredSizeAlignmentAndCharacterCount) {
    // A width of 0 sets no limit: the longer line gives 4 * 5 = 20, and two lines of 10 give the
    // height.
    Vector2 preferred = RichText::GetPreferredValues("ab\nabcd", true, metrics, 10, 0);
    EXPECT_FLOAT_EQ(preferred.x, 20);
    EXPECT_FLOAT_EQ(preferred.y, 20);
    // 25 holds "abcd" and the space after it, but that trailing space is not part of the preferred
    // width.
    Vector2 wrapped = RichText::GetPreferredValues("abcd abcd", true, metrics, 10, 25);
    EXPECT_FLOAT_EQ(wrapped.x, 20);
    EXPECT_FLOAT_EQ(wrapped.y, 20);

    TextLayoutSettings s;
    s.fontSize = 10;
    s.width = 100;
    s.height = 50;
    s.alignment = TextAnchor::MiddleCenter;
    s.margins = {10, 0, 10, 0};
    TextLayout centred = RichText::Layout("abcd", true, metrics, s);
    // The margins leave 80 of the 100, and the text is 20 wide: 10 + (80 - 20) / 2 = 40.
    EXPECT_FLOAT_EQ(centred.placed[0].x, 40);
    // y grows upward from the top of the box, so baselines are negative. The line starts (50 - 10)
    // / 2 = 20 down and its baseline lies 8 below that.
    EXPECT_FLOAT_EQ(centred.placed[0].baseline, -(20 + 8));
    s.alignment = TextAnchor::LowerRight;
    TextLayout lower = RichText::Layout("abcd", true, metrics, s);
    // The right margin counts: 100 - 10 - 20 = 70. The line now starts at 50 - 10 = 40.
    EXPECT_FLOAT_EQ(lower.placed[0].x, 70);
    EXPECT_FLOAT_EQ(lower.placed[0].baseline, -(40 + 8));

    // Three glyphs with the space, the line break and the sprite.
    EXPECT_EQ(RichText::Layout("<color=red>a b</color>\n<sprite=1>", true, metrics, s).characterCount, 5);
}

TEST_F(RichTextTest, SpritesAreOneLineHighFromTheSheet) {
    // The index 2 differs from the sprite's place in the list, so the tag below has to find it by
    // its index.
    auto sheet = SpriteSheet::Parse(
        R"({"sprites": [{"name": "Wide", "index": 2, "size": [64, 32], "label": "W"}]})", "sheet.json");
    ASSERT_EQ(sheet->sprites().size(), 1u);
    TextLayoutSettings s;
    s.fontSize = 10;
    s.wrap = false;
    TextLayout layout =
        RichText::Layout("<sprite=2><sprite name=\"Wide\"><sprite name=Nope>", true, metrics, s, sheet.get());
    ASSERT_EQ(layout.placed.size(), 3u);
    // The sheet's 64 by 32 keeps its shape at a line height of 10, which makes it 20 wide.
    EXPECT_FLOAT_EQ(layout.placed[0].width, 20);
    EXPECT_FLOAT_EQ(layout.placed[1].width, 20);
    // An unknown sprite draws its name on a cap, widened to hold it: four glyphs of 3.5 at the
    // label's size of 7, the room around the label and the gap beside the cap.
    EXPECT_NEAR(layout.placed[2].width, 4 * 3.5f + 7 * RichText::kCapPadding + 1, 1e-4f);
}

TEST_F(RichTextTest, AKeyCapIsWideEnoughForItsLabelAndTheTextGoesAroundIt) {
    // Labels are drawn at 0.7 of the text's size: 7 here, glyphs 3.5 wide.
    auto sheet = SpriteSheet::Parse(
        R"({"sprites": [{"name": "KB E", "index": 0, "size": [32, 32], "label": "E"},
                        {"name": "KB Space", "index": 1, "size": [64, 32], "label": "Space"},
                        {"name": "KB Return", "index": 2, "size": [32, 32], "label": "Enter"}]})",
        "sheet.json");
    struct Case {
        const char* name;
        float width;
    };
    const Case cases[] = {
        {"KB E", 10},                                            // the square cap holds "E"
        {"KB Space", 5 * 3.5f + 7 * RichText::kCapPadding + 1},  // more than the sheet's two squares
        {"KB Return", 5 * 3.5f + 7 * RichText::kCapPadding + 1}, // a square sprite grows as well
    };
    TextLayoutSettings s;
    s.fontSize = 10;
    s.wrap = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = std::string("Press <sprite name=\"") + c.name + "\"> to";
        TextLayout layout = RichText::Layout(text, true, metrics, s, sheet.get());
        // "Press " fills places 0 to 5, the cap is 6, and " to" takes the last three.
        ASSERT_EQ(layout.placed.size(), 10u);
        const PlacedElement& cap = layout.placed[6];
        EXPECT_NEAR(cap.width, c.width, 1e-4f);
        // The word before ends where the cap begins and the one after begins where it ends.
        EXPECT_FLOAT_EQ(cap.x, layout.placed[5].x + layout.placed[5].width);
        EXPECT_FLOAT_EQ(layout.placed[7].x, cap.x + cap.width);
        const SheetSprite* sprite = sheet->FindByName(c.name);
        // A placed element refers to its parsed one by index. The label comes from the sheet, not
        // from the name: "KB Return" shows "Enter".
        EXPECT_EQ(RichText::SpriteCapLabel(layout.elements[cap.element], sprite), sprite->label);
    }
}

TEST_F(RichTextTest, ADamagedSpriteSheetIsOneErrorWithAPositionAndNoSprites) {
    // Each text pairs with the error of the same index below: JSON that breaks off, a top level
    // that is not an object, a sprite with a bad field, and an image path that leads out of the
    // sheet's folder.
    const char* cases[] = {
        "{\"sprites\": [", "[1, 2]", R"({"sprites": [{"name": 3}]})",
        R"({"sprites": [{"name": "x", "index": 0, "size": [1, 1], "png": "../../etc/x.png"}]})"};
    const char* errors[] = {"at byte", "at byte 0", "at sprite 0", "outside its folder"};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(cases[i]);
        ExpectError(errors[i]);
        // Even a damaged sheet gives an object that can be asked for its sprites.
        auto sheet = SpriteSheet::Parse(cases[i], "sheet.json");
        // A bad image path does not cost the sprite its entry, so the last case keeps one; the
        // other three end up empty.
        EXPECT_EQ(sheet->sprites().size(), i == 3 ? 1u : 0u);
    }
}

} // namespace
} // namespace engine
