/*
 * Draws shapes with the physics debug calls and checks that they reach the rendered frame. The
 * picture tests choose a surface, add a camera, queue a shape and step one frame, then save the
 * result as a PNG and read single pixels back. The last test renders no picture: it counts
 * allocations over idle frames and looks for the lines in the render system's draw list.
 */
#include "engine/physics2d/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture2D.h"
#include "support/CountingAllocator.h"
#include "support/EngineTest.h"

using namespace engine;
using namespace engine::phys2d;

namespace {

class DebugDraw : public engine::testing::EngineTest {
protected:
    // 320 × 180 pixels over 10 world units of height: 18 pixels per unit, the origin at the centre.
    void MakeMainCamera() {
        auto* object = GameObject::Create("Camera");
        object->tag = "MainCamera";
        object->transform()->SetPosition({0, 0, -10});
        auto* camera = object->AddComponent<Camera>();
        // The orthographic size is left at its default, and the 18 pixels per unit used by the
        // tests rest on it.
        camera->orthographic = true;
        camera->clearFlags = CameraClearFlags::SolidColor;
        // A black background leaves the debug lines as the source of red that Red() looks for.
        camera->backgroundColor = Color::black();
    }
    // A failed save is reported but does not stop the test, so callers assert on the returned
    // texture before they read pixels.
    std::shared_ptr<Texture2D> Shot(const char* name) {
        const auto file = dataDir() / name;
        std::string error;
        EXPECT_TRUE(RenderSystem::Get().SaveScreenshot(file, error)) << error;
        return Texture2D::LoadPNG(file);
    }
    static bool Red(Color32 pixel) { return pixel.r > 200 && pixel.g < 50 && pixel.b < 50; }
};

TEST_F(DebugDraw, ARayShowsForOneFrame) {
    ASSERT_TRUE(RenderSystem::Get().UseSurface(320, 180));
    MakeMainCamera();
    Physics2D::DebugRay({0, 0}, Vector2(1, 0) * 4, Color::red());
    StepFrames(1);
    auto picture = Shot("ray.png");
    ASSERT_TRUE(picture);
    // Along the ray, from pixel 160 to 160 + 4 × 18, on the centre row.
    for (int x : {162, 180, 200, 230}) {
        bool found = false;
        // Five rows around the centre are accepted, since the line may be rasterised on either
        // side of row 90.
        for (int y = 88; y <= 92; ++y)
            found = found || Red(picture->GetPixel(x, y));
        EXPECT_TRUE(found) << "x " << x;
    }
    // The ray is 4 units long and ends at pixel 232, so pixel 240 must stay black.
    EXPECT_FALSE(Red(picture->GetPixel(160 + 80, 90))) << "past the ray's end";
    EXPECT_FALSE(Red(picture->GetPixel(150, 90))) << "behind its origin";
    EXPECT_FALSE(Red(picture->GetPixel(200, 100))) << "off its line";

    // No ray is queued again before this step, so one that outlived its frame would show here.
    StepFrames(1);
    auto after = Shot("after.png");
    ASSERT_TRUE(after);
    for (int x = 150; x < 250; ++x)
        for (int y = 85; y <= 95; ++y)
            ASSERT_FALSE(Red(after->GetPixel(x, y))) << x << ", " << y;
}

TEST_F(DebugDraw, ABoxShowsItsOutline) {
    ASSERT_TRUE(RenderSystem::Get().UseSurface(320, 180));
    MakeMainCamera();
    Physics2D::DebugBox({0, 0}, {4, 2}, 0, Color::red());
    StepFrames(1);
    auto picture = Shot("box.png");
    ASSERT_TRUE(picture);
    // Edges at x = ±36 and y = ±18 pixels from the centre; the inside stays clear.
    EXPECT_TRUE(Red(picture->GetPixel(160 + 36, 90)) || Red(picture->GetPixel(160 + 35, 90)));
    EXPECT_TRUE(Red(picture->GetPixel(160, 90 + 18)) || Red(picture->GetPixel(160, 90 + 17)));
    EXPECT_FALSE(Red(picture->GetPixel(160, 90)));
}

TEST_F(DebugDraw, AnEmptyQueueDrawsAndAllocatesNothing) {
    MakeMainCamera();
    // These frames let first-use allocations happen before counting starts.
    StepFrames(2);
    zuri::testing::AllocationScope scope;
    StepFrames(5);
    EXPECT_EQ(scope.count(), 0);
    for (const DrawRecord& record : RenderSystem::Get().drawList().records())
        EXPECT_STRNE(record.kind, "debug lines");
    Physics2D::DebugRay({0, 0}, {1, 1}, Color::green());
    StepFrames(1);
    bool drawn = false;
    for (const DrawRecord& record : RenderSystem::Get().drawList().records())
        drawn = drawn || std::string(record.kind) == "debug lines";
    EXPECT_TRUE(drawn) << "the null back-end receives the lines as well";
}

} // namespace
