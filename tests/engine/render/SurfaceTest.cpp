/*
 * Draws small scenes and checks them by decoding the PNG that SaveScreenshot writes, so
 * rasterising, encoding and decoding are covered in one pass. The scene test picks a renderer,
 * builds its objects, steps one frame and then saves, since the pixels come from that frame.
 * Damaged PNG files are also fed to Texture2D to check what it reports. The last test runs the
 * built program as a separate process and judges it by exit status and output file.
 */
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Disc.h"
#include "engine/render/Line.h"
#include "engine/render/Rectangle.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture2D.h"
#include "support/EngineTest.h"

#include <cstdlib>
#include <fstream>

namespace engine {
namespace {

class SurfaceTest : public testing::EngineTest {
protected:
    // The view size is left at its default, and the pixel arithmetic below depends on it: 180
    // pixels over 10 world units give 18 pixels per unit. The black background makes undrawn
    // channels read 0.
    Camera* MakeCamera() {
        auto* object = GameObject::Create("Camera");
        object->transform()->SetPosition({0, 0, -10});
        auto* camera = object->AddComponent<Camera>();
        camera->orthographic = true;
        camera->clearFlags = CameraClearFlags::SolidColor;
        camera->backgroundColor = Color::black();
        return camera;
    }
    // Pixel at (x, y) from the bottom-left of a decoded screenshot.
    static Color32 At(const Texture2D& picture, int x, int y) { return picture.GetPixel(x, y); }
};

TEST_F(SurfaceTest, ShapesRasteriseWhereTheCameraPutsThemAndTheScreenshotDecodes) {
    ASSERT_TRUE(RenderSystem::Get().UseSurface(320, 180));
    MakeCamera();
    auto* disc = GameObject::Create("Disc")->AddComponent<Disc>();
    disc->color = Color::red();
    disc->radius = 1;
    auto* rect = GameObject::Create("Rect");
    rect->transform()->SetPosition({-6, 3, 0});
    auto* rectangle = rect->AddComponent<Rectangle>();
    rectangle->color = Color::green();
    auto* arcObject = GameObject::Create("Arc");
    arcObject->transform()->SetPosition({5, -2, 0});
    auto* arc = arcObject->AddComponent<Disc>();
    arc->type = DiscType::Arc;
    arc->radius = 1;
    arc->thickness = 0.4f;
    arc->angRadiansStart = 0;
    // From 0 to PI the arc covers the upper half of the ring only, which the pixel below its
    // centre checks later.
    arc->angRadiansEnd = Mathf::PI;
    arc->color = Color::blue();
    StepFrames(1);

    auto file = dataDir() / "shot.png";
    std::string error;
    ASSERT_TRUE(RenderSystem::Get().SaveScreenshot(file, error)) << error;
    auto picture = Texture2D::LoadPNG(file);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width(), 320);
    EXPECT_EQ(picture->height(), 180);
    // 18 pixels per world unit: the disc is at the centre, the square at (-6, 3), the arc's top at (5, -1).
    Color32 centre = At(*picture, 160, 90);
    EXPECT_EQ(centre.r, 255);
    EXPECT_EQ(centre.g, 0);
    // The offsets are the world position times 18: -6 gives -108 and 3 gives 54, so the pixel read
    // is (52, 144).
    Color32 square = At(*picture, 160 - 108, 90 + 54);
    EXPECT_EQ(square.g, 255);
    EXPECT_EQ(square.r, 0);
    Color32 arcTop = At(*picture, 160 + 90, 90 - 18);
    EXPECT_EQ(arcTop.b, 255);
    // World point (5, -3), one radius below the arc's centre. A full ring would be blue here.
    Color32 belowArc = At(*picture, 160 + 90, 90 - 54);
    EXPECT_EQ(belowArc.b, 0);
    Color32 corner = At(*picture, 2, 2);
    EXPECT_EQ(corner.r + corner.g + corner.b, 0);
}

TEST_F(SurfaceTest, AnUnwritableScreenshotIsAnErrorWithTheReason) {
    ASSERT_TRUE(RenderSystem::Get().UseSurface(64, 32));
    StepFrames(1);
    std::string error;
    EXPECT_FALSE(RenderSystem::Get().SaveScreenshot(dataDir() / "missing" / "shot.png", error));
    EXPECT_FALSE(error.empty());

    // The path is now writable, so the failure has to come from the renderer. The string still
    // holds the first message, so the check looks for a word of the new one.
    RenderSystem::Get().UseNull(64, 32);
    StepFrames(1);
    EXPECT_FALSE(RenderSystem::Get().SaveScreenshot(dataDir() / "shot.png", error));
    EXPECT_NE(error.find("null"), std::string::npos);
}

TEST_F(SurfaceTest, BadPicturesAreClearErrorsNamingTheFile) {
    Texture2D big(1, 1);
    auto good = big.EncodeToPNG();
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* error;
    };
    std::vector<uint8_t> truncated(good.begin(), good.begin() + long(good.size() / 2));
    // The field is big-endian: 0x13 * 256 + 0x88 = 4864 + 136 = 5000. The chunk's checksum is left
    // as it was, and the size message is still the one expected.
    std::vector<uint8_t> huge = good;
    // The IHDR width field (bytes 16..19) claims 5000 pixels.
    huge[16] = 0, huge[17] = 0, huge[18] = 0x13, huge[19] = 0x88;
    const Case cases[] = {
        {"empty.png", {}, "empty.png"},
        {"text.png", {'h', 'e', 'l', 'l', 'o'}, "text.png"},
        {"truncated.png", truncated, "truncated.png"},
        {"huge.png", huge, "larger than 4096x4096"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto path = dataDir() / c.name;
        // The stream is a temporary that closes at the end of the statement, so the bytes are on
        // file before LoadPNG opens it.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(c.bytes.data()), std::streamsize(c.bytes.size()));
        ExpectError(c.error);
        EXPECT_EQ(Texture2D::LoadPNG(path), nullptr);
    }
    // The undamaged bytes must decode, which shows that the failures above come from the damage
    // and not from the encoder.
    auto roundTrip = Texture2D::DecodePNG(good, "good");
    ASSERT_TRUE(roundTrip);
    EXPECT_EQ(roundTrip->width(), 1);
}

TEST(ProgramScreenshot, HeadlessRunWritesAPngAndAnUnwritablePathFails) {
    // The process id keeps runs at the same time apart. This test has no fixture, so it makes and
    // removes its own folder.
    auto dir = std::filesystem::temp_directory_path() / ("zuri-shot-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string base = std::string(ZURI_BINARY) + " --headless --frames 3 --data-dir " + dir.string();
    std::string file = (dir / "out.png").string();
    ASSERT_EQ(std::system((base + " --screenshot " + file + " > /dev/null 2>&1").c_str()), 0);
    EXPECT_TRUE(std::filesystem::exists(file));
    int failed = std::system(
        (base + " --screenshot " + (dir / "no" / "out.png").string() + " > /dev/null 2>&1").c_str());
    EXPECT_NE(failed, 0);
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace engine
