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

} // namespace
} // namespace engine
