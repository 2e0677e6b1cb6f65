#include "engine/render/RenderSystem.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/EngineTest.h"

#include <filesystem>
#include <string>

namespace engine::ui {
namespace {

namespace fs = std::filesystem;

class TextFallbackTest : public testing::EngineTest {
protected:
    struct Box {
        int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
        bool empty() const { return x1 < x0; }
    };
    static bool Ink(const Texture2D& picture, int x, int y) { return picture.GetPixel(x, y).r > 128; }
    // The bounds of the lit pixels in rows y0..y1.
    static Box Bounds(const Texture2D& picture, int y0, int y1) {
        Box box;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (Ink(picture, x, y)) {
                    box.x0 = std::min(box.x0, x);
                    box.x1 = std::max(box.x1, x);
                    box.y0 = std::min(box.y0, y);
                    box.y1 = std::max(box.y1, y);
                }
        return box;
    }
    // Lit pixels in the middle fifth (across and down) of the box.
    static int CentreInk(const Texture2D& picture, const Box& box) {
        int w = box.x1 - box.x0 + 1, h = box.y1 - box.y0 + 1;
        int count = 0;
        for (int y = box.y0 + 2 * h / 5; y < box.y0 + 3 * h / 5; ++y)
            for (int x = box.x0 + 2 * w / 5; x < box.x0 + 3 * w / 5; ++x)
                count += Ink(picture, x, y) ? 1 : 0;
        return count;
    }
    static void Label(GameObject* canvas, const std::string& text, float y) {
        auto* object = GameObject::Create(text, canvas->transform());
        auto* rect = object->AddComponent<RectTransform>();
        rect->anchoredPosition = {0, y};
        rect->sizeDelta = {300, 70};
        auto* label = object->AddComponent<Text>();
        label->text = text;
        label->fontSize = 48;
    }
};

TEST_F(TextFallbackTest, JapaneseAndChineseDrawAsGlyphsNotAsTheMissingGlyphBox) {
    ASSERT_TRUE(RenderSystem::Get().UseSurface(320, 180));
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    Label(canvas, "日本語", 45);
    // A private-use code point that no installed font has: the missing-glyph box.
    Label(canvas, "\xEE\x80\x80", -45);
    StepFrames(2);
    const fs::path file = fs::temp_directory_path() / ("zuri-cjk-" + std::to_string(::getpid()) + ".png");
    std::string error;
    ASSERT_TRUE(RenderSystem::Get().SaveScreenshot(file, error)) << error;
    auto picture = Texture2D::LoadPNG(file);
    fs::remove(file);
    ASSERT_TRUE(picture);

    // The picture's rows run bottom-up: the first label is in the upper half.
    Box unknown = Bounds(*picture, 0, 90);
    Box cjk = Bounds(*picture, 90, 180);
    ASSERT_FALSE(unknown.empty());
    ASSERT_FALSE(cjk.empty());
    EXPECT_EQ(CentreInk(*picture, unknown), 0) << "the missing-glyph box is hollow";
    // Three glyphs of about one em each; every one has strokes through its middle.
    int width = cjk.x1 - cjk.x0 + 1;
    EXPECT_GT(width, 3 * 48 * 3 / 4);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        Box cell = cjk;
        cell.x0 = cjk.x0 + width * i / 3;
        cell.x1 = cjk.x0 + width * (i + 1) / 3 - 1;
        EXPECT_GT(CentreInk(*picture, cell), 0);
    }
}

} // namespace
} // namespace engine::ui
