/*
 * Checks how a pixel camera sizes its small texture, keeps its mirror and zoom state, and enlarges
 * the picture to the screen. Each test calls Build first, which sets the surface size and creates
 * a source camera and a pixel camera that points to it. SetPixelRes then settles the texture's
 * size, and the source camera draws into that texture while the pixel camera shows it on a quad.
 * The last test renders real frames and compares a screenshot with the texture pixel by pixel.
 */
#include "Vesk.LD.Runtime/model/PixelCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/Rectangle.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "support/EngineTest.h"

#include <filesystem>
#include <set>

namespace fs = std::filesystem;

class PixelCameraTest : public engine::testing::EngineTest {
protected:
    // Returns void because ASSERT_TRUE needs that, so the cameras are handed over in the two
    // fields.
    void Build(int width, int height) {
        ASSERT_TRUE(engine::RenderSystem::Get().UseSurface(width, height));
        engine::GameObject* sourceObject = engine::GameObject::Create("Main Camera");
        sourceObject->tag = "MainCamera";
        sourceObject->transform()->SetPosition({0, 0, -10});
        source = sourceObject->AddComponent<engine::Camera>();
        source->orthographic = true;
        source->clearFlags = engine::CameraClearFlags::SolidColor;
        // The screenshot test counts on black: it is one of the colours it expects, and the
        // translucent patch is mixed with it.
        source->backgroundColor = engine::Color::black();
        engine::GameObject* pixelObject = engine::GameObject::Create("Pixel Camera");
        pixelObject->AddComponent<engine::Camera>()->depth = 1;
        pixel = pixelObject->AddComponent<PixelCamera>();
        pixel->sourceCamera = source;
    }
    engine::Camera* source = nullptr;
    PixelCamera* pixel = nullptr;
};

TEST_F(PixelCameraTest, ResolutionArithmetic) {
    Build(1920, 1080);
    pixel->SetPixelRes(324);
    // 324 of 1080 rows is a scale of 0.3, and 0.3 × 1920 gives the width of 576. The quad's width
    // is the screen's aspect, about 1.78, and does not come from the texture size.
    EXPECT_FLOAT_EQ(pixel->PixelScale, 0.3f);
    EXPECT_EQ(pixel->GetPixelResolution(), engine::Vector2Int(576, 324));
    EXPECT_NEAR(pixel->quad->transform()->localScale().x, 1920.0f / 1080.0f, 1e-5f);
    struct Case {
        float asked;
        int height;
    };
    // 5 is raised to 10 and 4000 is held at the surface's height of 1080. The two halves both land
    // on an even height: 323.5 goes up to 324 and 322.5 down to 322.
    for (const Case& c : {Case{5, 10}, Case{4000, 1080}, Case{323.5f, 324}, Case{322.5f, 322}}) {
        pixel->SetPixelRes(c.asked);
        EXPECT_EQ(pixel->PixelHeight, c.height) << c.asked;
    }
    // 0.3005 × 1920 = 577: made even.
    pixel->PixelScale = 0.3005f;
    EXPECT_EQ(pixel->GetPixelResolution().x, 576);

    // Brings back the usual size after the cases and the scale set by hand, so the texture checks
    // start from a known state.
    pixel->SetPixelRes(324);
    EXPECT_EQ(pixel->renTex->name, "Pixel render texture");
    EXPECT_EQ(pixel->renTex->depth(), 16);
    EXPECT_EQ(pixel->renTex->filterMode, engine::FilterMode::Point);
    EXPECT_EQ(source->targetTexture, pixel->renTex);
    EXPECT_EQ(pixel->transform()->position(), engine::Vector3(0, 0, -9999));
    EXPECT_EQ(pixel->quad->name, "Quad");
}

TEST_F(PixelCameraTest, MirrorAndZoomKeepTheirSigns) {
    Build(1920, 1080);
    pixel->SetPixelRes(324);
    pixel->SetMirror(true);
    // A fresh SetUp must not lose the mirroring, which shows as a negative x scale on the quad.
    pixel->SetUp();
    EXPECT_LT(pixel->quad->transform()->localScale().x, 0.0f);
    // The look asked for has a z of 5, yet the quad's own z has to be 1 afterwards, and its x
    // scale still negative.
    pixel->TweenLook({0.1f, 0.2f, 5}, 1.2f);
    StepSeconds(0.5);
    EXPECT_LT(pixel->quad->transform()->localScale().x, 0.0f);
    EXPECT_FLOAT_EQ(pixel->quad->transform()->localPosition().z, 1.0f);
    // Two toggles have to bring the scale back to 1. The value is static and so shared by all
    // pixel cameras; a zoom left on would outlast this one.
    pixel->ToggleZoom();
    pixel->ToggleZoom();
    EXPECT_FLOAT_EQ(PixelCamera::ZoomScaleMod, 1.0f);
    // While disabled the camera must let go of the source, which otherwise would go on drawing
    // into a texture that is not shown. Enabling has to attach the texture again.
    pixel->SetEnabled(false);
    EXPECT_EQ(source->targetTexture, nullptr);
    pixel->SetEnabled(true);
    EXPECT_EQ(source->targetTexture, pixel->renTex);
}

// The scene camera draws into the small texture and the display camera shows it enlarged with hard
// edges: every screen pixel takes the texture pixel under its centre (mirrored, the one opposite).
TEST_F(PixelCameraTest, TheScreenshotIsTheTextureEnlargedWithoutFiltering) {
    Build(1920, 1080);
    struct Patch {
        engine::Vector3 at;
        engine::Color color;
    };
    // Turned and sized off the pixel grid, so that edges fall inside texture pixels; the last one is
    // translucent.
    for (const Patch& p :
         {Patch{{-3.1f, 1.7f, 0}, engine::Color::red()}, Patch{{2.3f, -1.2f, 0}, engine::Color::green()},
          Patch{{0.4f, 2.9f, 0}, engine::Color(0.2f, 0.4f, 1, 1)},
          Patch{{-5.6f, -3.3f, 0}, engine::Color(1, 1, 1, 0.5f)}}) {
        engine::GameObject* object = engine::GameObject::Create("Patch");
        object->transform()->SetPosition(p.at);
        object->transform()->SetRotation(engine::Quaternion::Euler(0, 0, 17));
        auto* shape = object->AddComponent<engine::Rectangle>();
        shape->width = 2.13f;
        shape->height = 1.37f;
        shape->color = p.color;
    }
    // The pictures stay here for looking at after a failure. Each pass writes its own screenshot,
    // but texture.png is overwritten, so the mirrored pass's remains.
    const fs::path out = fs::temp_directory_path() / "zuri-pixel-camera";
    fs::create_directories(out);

    for (bool mirrored : {false, true}) {
        SCOPED_TRACE(mirrored ? "mirrored" : "straight");
        pixel->SetMirror(mirrored);
        pixel->SetPixelRes(324);
        // The texture and the screen show the new mirroring only once a frame has been drawn.
        StepFrames(1);
        ASSERT_EQ(pixel->renTex->width(), 576);
        ASSERT_EQ(pixel->renTex->height(), 324);
        const fs::path file = out / (mirrored ? "screenshot-mirrored.png" : "screenshot.png");
        std::string error;
        ASSERT_TRUE(engine::RenderSystem::Get().SaveScreenshot(file, error)) << error;
        ASSERT_TRUE(engine::WritePNG(out / "texture.png", 576, 324, pixel->renTex->pixels(), error)) << error;
        auto shot = engine::Texture2D::LoadPNG(file);
        ASSERT_TRUE(shot);
        ASSERT_EQ(shot->width(), 1920);
        ASSERT_EQ(shot->height(), 1080);

        // Rows top to bottom in both pictures.
        const std::vector<engine::Color32>& small = pixel->renTex->pixels();
        const std::vector<engine::Color32>& big = shot->pixels();
        // Collected afresh in each pass as red, green and blue in one number, without alpha.
        // Smoothing at an edge would add mixed colours and push the count past five; the patches
        // lie too far apart to overlap and mix.
        std::set<uint32_t> colours;
        int wrong = 0;
        for (int y = 0; y < 1080; ++y) {
            // Scales the pixel's centre, y + 0.5, by 324/1080, doubled to stay in whole numbers: y
            // = 2 gives 1620 / 2160, row 0, and y = 3 gives 2268 / 2160, row 1. The centre never
            // falls on a border between rows, as (2y + 1) × 3 / 20 is never whole for an odd 2y +
            // 1. Columns have the same ratio.
            const int ty = (2 * y + 1) * 324 / (2 * 1080);
            for (int x = 0; x < 1920; ++x) {
                int tx = (2 * x + 1) * 576 / (2 * 1920);
                if (mirrored)
                    tx = 575 - tx;
                const engine::Color32 expected = small[size_t(ty) * 576 + size_t(tx)];
                const engine::Color32 got = big[size_t(y) * 1920 + size_t(x)];
                colours.insert(uint32_t(got.r) << 16 | uint32_t(got.g) << 8 | got.b);
                if (got.r != expected.r || got.g != expected.g || got.b != expected.b) {
                    // Counts each wrong pixel but describes only the first five, since a shifted
                    // picture could otherwise report up to 2,073,600 failures.
                    if (++wrong <= 5) {
                        ADD_FAILURE()
                            << "screen (" << x << ", " << y << ") is " << int(got.r) << "," << int(got.g)
                            << "," << int(got.b) << "; texture (" << tx << ", " << ty << ") is "
                            << int(expected.r) << "," << int(expected.g) << "," << int(expected.b);
                    }
                }
            }
        }
        EXPECT_EQ(wrong, 0);
        // Black, the three solid patches and the translucent one over black.
        EXPECT_EQ(colours.size(), 5u);
    }
}
