/*
 * Checks PNG encoding and decoding by round trips: generated pixels go through Png::Encode or
 * Png::Write, come back through Png::Decode or Png::Read, and are compared with the source. The
 * encoded bytes are also walked chunk by chunk without the decoder's help. Bad input ends
 * differently on each side: Encode returns an empty buffer and Write throws, while Decode and Read
 * return no image and report an error, which the test announces beforehand with ExpectError.
 */
#include "engine/render/Png.h"
#include "engine/save/AtomicFile.h"
#include "engine/save/SaveWriteError.h"
#include "support/EngineTest.h"

#include <zlib.h>

#include <cstring>
#include <fstream>
#include <functional>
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

// Every chunk's checksum is checked here because the game's own decoder ignores them, while other
// viewers refuse a picture whose checksums are wrong.
bool ChunkChecksumsMatch(const std::vector<uint8_t>& png) {
    // Skips the 8-byte signature. Each chunk is a 4-byte big-endian length, a 4-byte type, the
    // data and a 4-byte checksum, so it takes 12 + length bytes.
    size_t offset = 8;
    while (offset + 12 <= png.size()) {
        const uint8_t* p = png.data() + offset;
        const size_t length =
            (size_t(p[0]) << 24) | (size_t(p[1]) << 16) | (size_t(p[2]) << 8) | size_t(p[3]);
        if (offset + 12 + length > png.size())
            return false;
        const uint8_t* c = p + 8 + length;
        const uint32_t stored =
            (uint32_t(c[0]) << 24) | (uint32_t(c[1]) << 16) | (uint32_t(c[2]) << 8) | c[3];
        // The checksum covers the type and the data but not the length field, hence p + 4 and
        // length + 4.
        if (uint32_t(crc32(0L, p + 4, uInt(length + 4))) != stored)
            return false;
        // IEND must finish exactly at the end of the buffer, so trailing bytes fail, as does
        // running out of data before IEND.
        if (std::memcmp(p + 4, "IEND", 4) == 0)
            return offset + 12 + length == png.size();
        offset += 12 + length;
    }
    return false;
}

// A thumbnail-like picture (flat fields, straight lines, a few odd pixels) and a noisy one whose
// differences wrap around in the row filters.
TEST_F(PngTest, EncodedPicturesDecodeExactlyWithSoundChunks) {
    struct Case {
        const char* name;
        int width, height;
        bool opaque;
        std::function<Color32(int, int)> pixel;
    };
    const auto flat = [](int x, int y) {
        if (x % 48 == 0 || y % 48 == 0)
            return Color32(40, 40, 60, 255);
        // 301 % 48 is 13 and 17 % 48 is 17, so this pixel misses the grid lines tested above and
        // does appear.
        if (x == 301 && y == 17)
            return Color32(255, 0, 7, 255);
        return x < 200 ? Color32(200, 180, 90, 255) : Color32(30, 120, 220, 255);
    };
    const auto noise = [](int x, int y) {
        // At (0, 0) v is 17, so the one-pixel case has red 17 under alpha 0: the colour of a fully
        // transparent pixel must survive.
        const uint32_t v = uint32_t(x * 2654435761u) ^ uint32_t(y * 40503u + 17u);
        return Color32(uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24));
    };
    const Case cases[] = {
        {"flat opaque", 576, 324, true, flat}, {"flat with alpha", 576, 324, false, flat},
        {"noise opaque", 37, 5, true, noise},  {"noise with alpha", 37, 5, false, noise},
        {"one pixel", 1, 1, false, noise},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Color32> pixels(size_t(c.width) * size_t(c.height));
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                pixels[size_t(y) * size_t(c.width) + size_t(x)] = c.pixel(x, y);
        const auto png = Png::Encode(c.width, c.height, pixels, c.opaque);
        EXPECT_TRUE(ChunkChecksumsMatch(png));
        const auto image = Png::Decode(png, c.name);
        ASSERT_TRUE(image.has_value());
        ASSERT_EQ(image->width, c.width);
        ASSERT_EQ(image->height, c.height);
        size_t wrong = 0;
        for (size_t i = 0; i < pixels.size(); ++i) {
            const Color32 want = pixels[i], got = image->pixels[i];
            // Opaque encoding drops alpha, so 255 must come back even for the noise, whose own
            // alpha varies.
            if (got.r != want.r || got.g != want.g || got.b != want.b || got.a != (c.opaque ? 255 : want.a))
                ++wrong;
        }
        EXPECT_EQ(wrong, 0u);
        // The bound for 576x324 is 186624 * 4 / 25 = 29859 bytes, 4% of the raw pixels.
        if (std::string_view(c.name).starts_with("flat")) {
            EXPECT_LT(png.size(), pixels.size() * 4 / 25) << "a flat picture should pack to a few per cent";
        }
    }
}

TEST_F(PngTest, NoPictureIsNeitherEncodedNorWritten) {
    std::vector<Color32> pixels(4);
    EXPECT_TRUE(Png::Encode(0, 4, {}).empty());
    // Four pixels for a 3x1 picture: a surplus is refused too, not cut off.
    EXPECT_TRUE(Png::Encode(3, 1, pixels).empty());
    EXPECT_THROW(Png::Write(dataDir() / "none.png", 3, 1, pixels), save::SaveWriteError);
    EXPECT_FALSE(std::filesystem::exists(dataDir() / "none.png"));
}

TEST_F(PngTest, DamagedAndOversizedDataIsRefusedWithOneError) {
    // One pixel over the limit. Encode accepts this width, so the refusal below comes from Decode
    // alone.
    const std::vector<Color32> wide(4097, Color32(1, 2, 3, 4));
    const auto tooWide = Png::Encode(4097, 1, wide);
    ASSERT_FALSE(tooWide.empty());
    ExpectError("larger than 4096x4096");
    EXPECT_FALSE(Png::Decode(tooWide, "wide").has_value());

    // The limit is inclusive: a side of exactly 4096 still decodes.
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
