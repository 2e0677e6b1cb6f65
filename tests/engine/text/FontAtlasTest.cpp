#include "engine/text/Font.h"
#include "engine/text/FontLibrary.h"
#include "support/EngineTest.h"

#include <vector>

namespace engine {
namespace {

class FontAtlasTest : public testing::EngineTest {};

// A frame that asks for more sizes than a font keeps drops atlases it has already drawn with; the
// frame's draw list still points into them until it is submitted, so they close only once the frame
// has gone (the sanitized tree reads freed memory otherwise).
TEST_F(FontAtlasTest, AnAtlasDroppedWhileAFrameIsDrawnLivesUntilTheFrameHasGone) {
    Font* font = FontLibrary::Regular();
    ASSERT_NE(font, nullptr);
    std::vector<GlyphAtlas*> drawn;
    for (float size : {8.0f, 10.0f, 12.0f, 14.0f, 16.0f, 20.0f, 24.0f, 28.0f}) {
        GlyphAtlas& atlas = font->Atlas(size);
        atlas.Get(U'A');
        drawn.push_back(&atlas);
    }
    EXPECT_EQ(font->atlasCount(), Font::kMaxAtlases);
    for (GlyphAtlas* atlas : drawn) {
        EXPECT_GT(atlas->width(), 0);
        EXPECT_FALSE(atlas->pixels().empty());
    }
    StepFrames(1);
    font->Atlas(32.0f);
    EXPECT_EQ(font->atlasCount(), Font::kMaxAtlases);
}

// The mono face gives every character of the console one width, with the sans cuts' CJK fallback for
// the Chinese log lines.
TEST_F(FontAtlasTest, TheMonoFaceHasOneWidthForEveryCharacterAndTheSameFallback) {
    Font* mono = FontLibrary::Mono();
    ASSERT_NE(mono, nullptr);
    ASSERT_NE(mono, FontLibrary::Regular()) << "fonts-dejavu-core ships DejaVu Sans Mono";
    EXPECT_EQ(FontLibrary::Get(FontFace::Mono), mono);
    EXPECT_EQ(&FontLibrary::Metrics(FontFace::Mono), static_cast<const FontMetrics*>(mono));
    for (char32_t c : {U'i', U'W', U'.', U'0', U'_'})
        EXPECT_EQ(mono->Advance(c, 18), mono->Advance(U'm', 18)) << char(c);
    EXPECT_LT(FontLibrary::Regular()->Advance(U'i', 18), FontLibrary::Regular()->Advance(U'W', 18));
    EXPECT_EQ(mono->fallback(), FontLibrary::Regular()->fallback());
}

} // namespace
} // namespace engine
