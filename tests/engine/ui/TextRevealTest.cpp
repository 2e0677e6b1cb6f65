#include "engine/ui/TextReveal.h"

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/EngineTest.h"

#include <algorithm>

namespace engine::ui {
namespace {

class TextRevealTest : public testing::EngineTest {};

TEST_F(TextRevealTest, TagsAreNotCountedAndSpritesSpacesAndBreaksAre) {
    auto* object = GameObject::Create("Label");
    auto* text = object->AddComponent<Text>();
    auto* reveal = object->AddComponent<TextReveal>();
    // a, b, the space, the sprite, the break and c.
    text->text = "a<color=#FF0000>b</color> <sprite name=\"KB Space\">\nc";
    struct Case {
        float progress;
        int full;
        float alpha;
    };
    const Case cases[] = {
        {0, 0, 0}, {0.5f, 3, 0}, {0.55f, 3, 0.3f}, {1, 6, 0}, {2, 6, 0}, {-1, 0, 0},
    };
    for (const auto& c : cases) {
        reveal->progress = c.progress;
        StepFrames(1);
        EXPECT_EQ(reveal->elementCount(), 6);
        EXPECT_EQ(reveal->fullyRevealed(), c.full) << c.progress;
        EXPECT_NEAR(reveal->partialAlpha(), c.alpha, 1e-4f) << c.progress;
    }
    // A new text is counted only once the reveal is told.
    text->text = "xy";
    StepFrames(1);
    EXPECT_EQ(reveal->elementCount(), 6);
    reveal->MarkDirty();
    StepFrames(1);
    EXPECT_EQ(reveal->elementCount(), 2);
}

TEST_F(TextRevealTest, OnlyTheRevealedGlyphsDrawAndTheNextFadesIn) {
    ASSERT_TRUE(RenderSystem::Get().UseSurface(320, 180));
    auto* cameraObject = GameObject::Create("Camera");
    cameraObject->transform()->SetPosition({0, 0, -10});
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->orthographic = true;
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = Color::black();
    auto* object = GameObject::Create("Label");
    auto* text = object->AddComponent<Text>();
    text->text = "<color=#FFFFFF>M</color>MMM";
    text->fontSize = 2;
    text->alignment = TextAnchor::MiddleLeft;
    text->rectTransform()->sizeDelta = {16, 3};
    auto* reveal = object->AddComponent<TextReveal>();

    // The rightmost lit column and the brightest red value right of `fromX`.
    struct Scan {
        int rightmost = -1;
        int brightestFrom(int fromX) const { return brightest[std::min(fromX, 319)]; }
        int brightest[320] = {};
    };
    auto shot = [&](float progress) {
        reveal->progress = progress;
        StepFrames(1);
        auto file = dataDir() / "reveal.png";
        std::string error;
        EXPECT_TRUE(RenderSystem::Get().SaveScreenshot(file, error)) << error;
        auto picture = Texture2D::LoadPNG(file);
        Scan scan;
        for (int x = 0; x < 320; ++x)
            for (int y = 0; y < 180; ++y) {
                int r = picture->GetPixel(x, y).r;
                if (r > 0)
                    scan.rightmost = x;
                scan.brightest[x] = std::max(scan.brightest[x], r);
            }
        // Running maximum from the right, so brightestFrom reads everything at or right of a column.
        for (int x = 318; x >= 0; --x)
            scan.brightest[x] = std::max(scan.brightest[x], scan.brightest[x + 1]);
        return scan;
    };
    EXPECT_EQ(shot(0).rightmost, -1);
    Scan full = shot(1), half = shot(0.5f), fading = shot(0.625f);
    ASSERT_GT(half.rightmost, 0);
    EXPECT_LT(half.rightmost, full.rightmost);
    // The third glyph draws at about half alpha right of the first two.
    EXPECT_GT(fading.rightmost, half.rightmost);
    int third = fading.brightestFrom(half.rightmost + 2);
    EXPECT_GT(third, 60);
    EXPECT_LT(third, 200);
    // Switched off, the whole text draws again.
    reveal->SetEnabled(false);
    EXPECT_EQ(shot(0).rightmost, full.rightmost);
}

} // namespace
} // namespace engine::ui
