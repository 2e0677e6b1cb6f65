#include "engine/render/Png.h"
#include "engine/save/AtomicFile.h"
#include "engine/save/SaveWriteError.h"
#include "support/EngineTest.h"

#include <fstream>
#include <unistd.h>

namespace engine {
namespace {

class PngTest : public testing::EngineTest {};

TEST_F(PngTest, WrittenPicturesReadBackPixelForPixel) {
    std::vector<Color32> pixels(7 * 3);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = Color32(uint8_t(i * 10), uint8_t(255 - i), uint8_t(i), uint8_t(i % 2 ? 255 : 128));
    const auto file = dataDir() / "pictures" / "p.png";
    Png::Write(file, 7, 3, pixels);
    const auto image = Png::Read(file);
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->width, 7);
    EXPECT_EQ(image->height, 3);
    ASSERT_EQ(image->pixels.size(), pixels.size());
    for (size_t i = 0; i < pixels.size(); ++i) {
        EXPECT_EQ(image->pixels[i].r, pixels[i].r);
        EXPECT_EQ(image->pixels[i].a, pixels[i].a);
    }
    EXPECT_FALSE(std::filesystem::exists(engine::save::TemporaryPathOf(file, ::getpid())));
}

TEST_F(PngTest, NoPictureIsNeitherEncodedNorWritten) {
    std::vector<Color32> pixels(4);
    EXPECT_TRUE(Png::Encode(0, 4, {}).empty());
    EXPECT_TRUE(Png::Encode(3, 1, pixels).empty());
    EXPECT_THROW(Png::Write(dataDir() / "none.png", 3, 1, pixels), save::SaveWriteError);
    EXPECT_FALSE(std::filesystem::exists(dataDir() / "none.png"));
}

TEST_F(PngTest, DamagedAndOversizedDataIsRefusedWithOneError) {
    const std::vector<Color32> wide(4097, Color32(1, 2, 3, 4));
    const auto tooWide = Png::Encode(4097, 1, wide);
    ASSERT_FALSE(tooWide.empty());
    ExpectError("larger than 4096x4096");
    EXPECT_FALSE(Png::Decode(tooWide, "wide").has_value());

    const std::vector<Color32> edge(4096, Color32(1, 2, 3, 4));
    EXPECT_TRUE(Png::Decode(Png::Encode(1, 4096, edge), "tall").has_value());

    auto cut = Png::Encode(2, 2, std::vector<Color32>(4));
    cut.resize(cut.size() / 2);
    ExpectError("cut");
    EXPECT_FALSE(Png::Decode(cut, "cut").has_value());
    ExpectError("empty");
    EXPECT_FALSE(Png::Decode({}, "empty").has_value());
    ExpectError("missing.png");
    EXPECT_FALSE(Png::Read(dataDir() / "missing.png").has_value());
}

} // namespace
} // namespace engine
