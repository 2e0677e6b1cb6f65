// Renders one fixed scene headless and compares it with the committed picture. Set
// ZURI_UPDATE_GOLDEN=1 to write a new picture after a deliberate change of the drawing.

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Disc.h"
#include "engine/render/Line.h"
#include "engine/render/Rectangle.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/text/SpriteSheet.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RoundedImage.h"
#include "engine/ui/Text.h"
#include "support/EngineTest.h"

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;

// A pixel differs when any channel is off by more than this; the picture fails when more than
// kMaxDifferingShare of its pixels differ. Font rasterisers of other versions move a few edge pixels.
constexpr int kChannelTolerance = 8;
// Of 320 x 180 = 57600 pixels, 288 may differ; the 289th fails the test.
constexpr double kMaxDifferingShare = 0.005;

class GoldenScreenshotTest : public testing::EngineTest {
protected:
    // The path lies in the source tree, so an update run overwrites the committed picture itself.
    static fs::path GoldenFile() {
        return fs::path(ZURI_SOURCE_DIR) / "tests/fixtures/render/golden_scene.png";
    }

    // Every position, size and colour here is part of the expected picture, so changing one calls
    // for a new golden file. The view is 10 units high at 18 pixels per unit, about 17.8 units
    // wide, so shapes must stay within roughly 8.9 units left and right of the centre.
    void BuildScene() {
        auto* eye = GameObject::Create("Camera");
        eye->tag = "MainCamera";
        eye->transform()->SetPosition({0, 0, -10});
        auto* camera = eye->AddComponent<Camera>();
        camera->orthographic = true;
        camera->clearFlags = CameraClearFlags::SolidColor;
        camera->backgroundColor = Color(0.12f, 0.12f, 0.16f, 1);

        auto* disc = Place("Disc", {-6, 2.5f})->AddComponent<Disc>();
        disc->radius = 1.2f;
        disc->color = Color(0.9f, 0.3f, 0.2f, 1);
        auto* pie = Place("Pie", {-3, 2.5f})->AddComponent<Disc>();
        pie->type = DiscType::Pie;
        pie->radius = 1.2f;
        pie->angRadiansStart = 0.0f;
        // Just under three quarters of a turn (4.712), so a quarter wedge stays open.
        pie->angRadiansEnd = 4.71f;
        pie->color = Color(0.95f, 0.8f, 0.2f, 1);
        auto* arc = Place("Arc", {0, 2.5f})->AddComponent<Disc>();
        arc->type = DiscType::Arc;
        arc->radius = 1.1f;
        arc->thickness = 0.3f;
        arc->angRadiansStart = 0;
        arc->angRadiansEnd = 3.1415927f;
        arc->color = Color(0.3f, 0.8f, 0.4f, 1);
        auto* ring = Place("Dashed ring", {3, 2.5f})->AddComponent<Disc>();
        ring->type = DiscType::Ring;
        ring->radius = 1.1f;
        ring->thickness = 0.2f;
        ring->dash.enabled = true;
        ring->dash.size = 0.5f;
        ring->dash.spacing = 0.3f;
        ring->color = Color(0.4f, 0.6f, 1, 1);

        auto* line = Place("Dashed line", {-7.5f, -0.5f})->AddComponent<Line>();
        line->end = {7, 0, 0};
        line->thickness = 0.15f;
        line->dash.enabled = true;
        line->dash.size = 0.6f;
        line->dash.spacing = 0.3f;
        line->color = Color::white();

        auto* gradient = Place("Gradient", {-4, -3})->AddComponent<Rectangle>();
        gradient->width = 5;
        gradient->height = 2;
        gradient->cornerRadius = 0.4f;
        gradient->fill = RectangleFill::LinearGradient;
        gradient->fillColorStart = Color(0.9f, 0.2f, 0.6f, 1);
        gradient->fillColorEnd = Color(0.2f, 0.6f, 0.9f, 1);

        // The checker is made in memory, so the scene reads no image file: texels with an odd x +
        // y are white, the others green, starting with green at (0, 0).
        auto picture = std::make_shared<Texture2D>(4, 4);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                picture->SetPixel(x, y,
                                  (x + y) % 2 ? Color32{255, 255, 255, 255} : Color32{40, 160, 80, 255});
        auto* sprite = Place("Sprite", {1, -3})->AddComponent<SpriteRenderer>();
        sprite->sprite = Sprite::Create(picture, Rect(0, 0, 4, 4), {0.5f, 0.5f}, 2);

        // This text has no canvas above it and is placed in the world like the shapes, hence a
        // font size of 1 against 18 for the canvas label.
        auto* worldLabel = Place("World label", {4.5f, -3})->AddComponent<ui::Text>();
        worldLabel->text = "world";
        worldLabel->fontSize = 1;
        worldLabel->alignment = TextAnchor::MiddleCenter;
        worldLabel->rectTransform()->sizeDelta = {4, 1.5f};

        auto* canvasObject = GameObject::Create("Canvas");
        canvasObject->AddComponent<ui::Canvas>();
        auto* image = UiChild(canvasObject, "Image", {40, -5}, {40, 30})->AddComponent<ui::Image>();
        image->color = Color(1, 1, 1, 0.8f);
        auto* rounded =
            UiChild(canvasObject, "Rounded", {100, -5}, {40, 40})->AddComponent<ui::RoundedImage>();
        rounded->fillAmount = 0.6f;
        rounded->color = Color(1, 0.6f, 0.1f, 1);
        auto* label = UiChild(canvasObject, "Label", {60, 62}, {180, 30})->AddComponent<ui::Text>();
        // One string covers a colour tag, plain text after its closing tag, and a sprite tag whose
        // 0 refers to the single entry of the sheet attached below.
        label->text = "<color=#FF4040>Red</color> ok <sprite=0>";
        label->fontSize = 18;
        auto sheet = std::make_shared<SpriteSheet>();
        sheet->Add({"star", 0, {1, 1}, "*", nullptr, {}});
        label->spriteSheet = sheet;
    }

    // Puts a world object at z = 0, ten units in front of the camera.
    static GameObject* Place(const char* name, Vector2 at) {
        auto* object = GameObject::Create(name);
        object->transform()->SetPosition({at.x, at.y, 0});
        return object;
    }

    // The parent is given at creation and the RectTransform is added before the caller adds its
    // graphic, so the place and size set here are already there for the Image or Text that
    // follows.
    static GameObject* UiChild(GameObject* canvas, const char* name, Vector2 at, Vector2 size) {
        auto* object = GameObject::Create(name, canvas->transform());
        auto* rect = object->AddComponent<ui::RectTransform>();
        rect->anchoredPosition = at;
        rect->sizeDelta = size;
        return object;
    }
};

TEST_F(GoldenScreenshotTest, TheFixedSceneMatchesTheCommittedPicture) {
    // The surface must be chosen before any frame is stepped, because the null back-end keeps no
    // picture to save. Its size also has to equal that of the golden file.
    ASSERT_TRUE(RenderSystem::Get().UseSurface(320, 180));
    BuildScene();
    StepFrames(2);
    // Results go to the temporary folder, so an ordinary run leaves the source tree untouched.
    const fs::path out = fs::temp_directory_path() / "zuri-golden";
    fs::create_directories(out);
    const fs::path actualFile = out / "actual.png";
    std::string error;
    ASSERT_TRUE(RenderSystem::Get().SaveScreenshot(actualFile, error)) << error;
    // The picture is read back from its file instead of being taken from memory, so both sides of
    // the comparison have gone through the same PNG decoding and row order.
    auto actual = Texture2D::LoadPNG(actualFile);
    ASSERT_TRUE(actual);

    // This comes before the golden file is loaded, so it also works when there is none yet. Only
    // the exact value 1 counts.
    if (const char* update = std::getenv("ZURI_UPDATE_GOLDEN"); update && std::string(update) == "1") {
        // Without overwrite_existing the copy would throw as soon as a golden picture exists.
        fs::copy_file(actualFile, GoldenFile(), fs::copy_options::overwrite_existing);
        // Skipping leaves the test here and reports that nothing was compared, rather than a pass.
        GTEST_SKIP() << "wrote " << GoldenFile();
    }
    auto golden = Texture2D::LoadPNG(GoldenFile());
    ASSERT_TRUE(golden) << "no golden picture; run with ZURI_UPDATE_GOLDEN=1 once";
    // The loop reads both pictures at the same coordinates, so a different size has to end the
    // test first.
    ASSERT_EQ(actual->width(), golden->width());
    ASSERT_EQ(actual->height(), golden->height());

    Texture2D diff(actual->width(), actual->height());
    int differing = 0;
    for (int y = 0; y < actual->height(); ++y) {
        for (int x = 0; x < actual->width(); ++x) {
            const Color32 a = actual->GetPixel(x, y);
            const Color32 g = golden->GetPixel(x, y);
            // The channels widen to int before the subtraction, so 10 - 250 gives -240 and not a
            // wrapped byte. One channel off by 9 is enough to mark the pixel; 8 still passes.
            const bool off =
                std::abs(a.r - g.r) > kChannelTolerance || std::abs(a.g - g.g) > kChannelTolerance ||
                std::abs(a.b - g.b) > kChannelTolerance || std::abs(a.a - g.a) > kChannelTolerance;
            differing += off ? 1 : 0;
            // Differing pixels turn magenta over a copy at a quarter of the brightness, so (200,
            // 100, 40) becomes (50, 25, 10) and the marks stand out while the scene stays
            // recognisable.
            diff.SetPixel(x, y,
                          off ? Color32{255, 0, 255, 255}
                              : Color32{uint8_t(a.r / 4), uint8_t(a.g / 4), uint8_t(a.b / 4), 255});
        }
    }
    // Both counts become double first, as integer division would give 0 for anything short of a
    // full mismatch.
    const double share = double(differing) / double(actual->width() * actual->height());
    if (share > kMaxDifferingShare) {
        const fs::path diffFile = out / "diff.png";
        // The diff is written before the failure is reported, so the message names a file that
        // exists.
        ASSERT_TRUE(WritePNG(diffFile, diff.width(), diff.height(), diff.pixels(), error)) << error;
        ADD_FAILURE() << differing << " pixels differ (" << share * 100 << "%, at most "
                      << kMaxDifferingShare * 100 << "% may); see " << actualFile << " and " << diffFile;
    } else {
        // Only a passing run deletes its picture; after a failure it stays beside the diff for
        // comparison.
        fs::remove(actualFile);
    }
}

} // namespace
} // namespace engine
