#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Outline.h"
#include "engine/render/Rectangle.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/TailAnimator.h"
#include "engine/render/Texture2D.h"
#include "support/EngineTest.h"

namespace engine {
namespace {

// 320 × 180 pixels over an orthographic size of 5: 18 pixels per world unit, the origin at (160, 90).
class CharacterLookTest : public testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(RenderSystem::Get().UseSurface(320, 180));
        auto* object = GameObject::Create("Camera");
        object->transform()->SetPosition({0, 0, -10});
        auto* camera = object->AddComponent<Camera>();
        camera->orthographic = true;
        camera->clearFlags = CameraClearFlags::SolidColor;
        camera->backgroundColor = Color::black();
    }
    std::shared_ptr<Texture2D> Shot() {
        StepFrames(1);
        auto file = dataDir() / "shot.png";
        std::string error;
        EXPECT_TRUE(RenderSystem::Get().SaveScreenshot(file, error)) << error;
        return Texture2D::LoadPNG(file);
    }
    // A pixel at world (x, y).
    static Color32 At(const Texture2D& picture, float x, float y) {
        return picture.GetPixel(int(160 + x * 18), int(90 + y * 18));
    }
    static bool Lit(Color32 c) { return c.r + c.g + c.b > 0; }
    SkinnedMeshRenderer* Slice(float size) {
        auto* object = GameObject::Create("Slice");
        object->transform()->SetLocalScale({size, size, 1});
        return object->AddComponent<SkinnedMeshRenderer>();
    }
};

TEST_F(CharacterLookTest, BlendShapeWeightsAreKeptByIndexAndStretchTheSlice) {
    auto* slice = Slice(4);
    slice->SetBlendShapeWeight(0, 100);
    slice->SetBlendShapeWeight(1, 40);
    slice->SetBlendShapeWeight(2, 7); // past the mesh's shapes
    slice->SetBlendShapeWeight(-1, 7);
    EXPECT_EQ(slice->GetBlendShapeWeight(0), 100);
    EXPECT_EQ(slice->GetBlendShapeWeight(1), 40);
    EXPECT_EQ(slice->GetBlendShapeWeight(2), 0);
    EXPECT_EQ(slice->GetBlendShapeWeight(-1), 0);

    // The extrusion raises the crown: 2.8 units up lies inside only while shape 0 is at 100.
    slice->SetBlendShapeWeight(1, 0);
    auto stretched = Shot();
    ASSERT_TRUE(stretched);
    EXPECT_TRUE(Lit(At(*stretched, 0, 2.8f)));
    EXPECT_TRUE(Lit(At(*stretched, 0, 0)));
    slice->SetBlendShapeWeight(0, 0);
    auto rest = Shot();
    EXPECT_FALSE(Lit(At(*rest, 0, 2.8f)));
    EXPECT_TRUE(Lit(At(*rest, 0, 1.8f)));
    // The jump shape widens it.
    slice->SetBlendShapeWeight(1, 100);
    auto wide = Shot();
    EXPECT_TRUE(Lit(At(*wide, 2.6f, 1.0f)));
    EXPECT_FALSE(Lit(At(*rest, 2.6f, 1.0f)));
}

TEST_F(CharacterLookTest, AnOutlineBordersItsRenderersAndTheBehindPassShowsOverWalls) {
    auto* slice = Slice(4);
    auto* outline = slice->gameObject()->AddComponent<Outline>();
    outline->frontColor = Color::red();
    outline->width = 3;
    outline->AddRenderer(slice);
    outline->AddRenderer(slice); // listed once
    outline->AddRenderer(nullptr);
    EXPECT_EQ(outline->renderers.size(), 1u);

    // The border lies just outside the slice's 4-unit box (2 units = 36 pixels from the centre).
    auto picture = Shot();
    Color32 border = picture->GetPixel(160 + 37, 90);
    EXPECT_EQ(border.r, 255);
    EXPECT_EQ(border.g, 0);
    Color32 inside = At(*picture, 0, 0);
    EXPECT_EQ(inside.g, 255);

    // A wall drawn over the slice hides the border, unless the behind pass is on.
    auto* wallObject = GameObject::Create("Wall");
    wallObject->transform()->SetPosition({2.5f, 0, 0});
    auto* wall = wallObject->AddComponent<Rectangle>();
    wall->width = 2;
    wall->height = 6;
    wall->color = Color::green();
    wall->sortingOrder = 10;
    auto hidden = Shot();
    border = hidden->GetPixel(160 + 37, 90);
    EXPECT_EQ(border.r, 0);
    EXPECT_EQ(border.g, 255);
    outline->behindGeometry = true;
    auto shown = Shot();
    border = shown->GetPixel(160 + 37, 90);
    EXPECT_EQ(border.r, 255);
    EXPECT_EQ(border.g, 0);

    // A disabled outline draws nothing.
    outline->SetEnabled(false);
    auto off = Shot();
    EXPECT_EQ(off->GetPixel(160 + 37, 90).r, 0);
}

TEST_F(CharacterLookTest, TheTailCurveFollowsItsRecord) {
    auto* object = GameObject::Create("Tail");
    object->transform()->SetLocalScale({4, 4, 1});
    auto* tail = object->AddComponent<TailAnimator>();
    // At rest the tail points down and to the left.
    auto rest = Shot();
    EXPECT_TRUE(Lit(At(*rest, -2, -2)));
    EXPECT_FALSE(Lit(At(*rest, 2, -2)));
    // The rotation offset turns it to the right.
    tail->rotationOffset = Quaternion::Euler(0, 0, 90);
    auto turned = Shot();
    EXPECT_FALSE(Lit(At(*turned, -2, -2)));
    EXPECT_TRUE(Lit(At(*turned, 2, -2)));
    // Curling bends the tip away from the straight line.
    tail->rotationOffset = Quaternion::identity();
    Vector2 straight[TailAnimator::Segments + 1], curled[TailAnimator::Segments + 1];
    tail->CurvePoints(0, straight);
    tail->curling = 2;
    tail->CurvePoints(0, curled);
    EXPECT_GT((straight[TailAnimator::Segments] - curled[TailAnimator::Segments]).magnitude(), 0.2f);
    EXPECT_TRUE(straight[0] == curled[0]);
}

} // namespace
} // namespace engine
