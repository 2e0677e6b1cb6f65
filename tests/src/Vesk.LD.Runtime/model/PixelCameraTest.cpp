#include "Vesk.LD.Runtime/model/PixelCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "support/EngineTest.h"

class PixelCameraTest : public engine::testing::EngineTest {
protected:
    void Build(int width, int height) {
        ASSERT_TRUE(engine::RenderSystem::Get().UseSurface(width, height));
        engine::GameObject* sourceObject = engine::GameObject::Create("Main Camera");
        sourceObject->tag = "MainCamera";
        sourceObject->transform()->SetPosition({0, 0, -10});
        source = sourceObject->AddComponent<engine::Camera>();
        source->orthographic = true;
        source->clearFlags = engine::CameraClearFlags::SolidColor;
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
    EXPECT_FLOAT_EQ(pixel->PixelScale, 0.3f);
    EXPECT_EQ(pixel->GetPixelResolution(), engine::Vector2Int(576, 324));
    EXPECT_NEAR(pixel->quad->transform()->localScale().x, 1920.0f / 1080.0f, 1e-5f);
    struct Case {
        float asked;
        int height;
    };
    for (const Case& c : {Case{5, 10}, Case{4000, 1080}, Case{323.5f, 324}, Case{322.5f, 322}}) {
        pixel->SetPixelRes(c.asked);
        EXPECT_EQ(pixel->PixelHeight, c.height) << c.asked;
    }
    // 0.3005 × 1920 = 577: made even.
    pixel->PixelScale = 0.3005f;
    EXPECT_EQ(pixel->GetPixelResolution().x, 576);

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
    pixel->SetUp();
    EXPECT_LT(pixel->quad->transform()->localScale().x, 0.0f);
    pixel->TweenLook({0.1f, 0.2f, 5}, 1.2f);
    StepSeconds(0.5);
    EXPECT_LT(pixel->quad->transform()->localScale().x, 0.0f);
    EXPECT_FLOAT_EQ(pixel->quad->transform()->localPosition().z, 1.0f);
    pixel->ToggleZoom();
    pixel->ToggleZoom();
    EXPECT_FLOAT_EQ(PixelCamera::ZoomScaleMod, 1.0f);
    pixel->SetEnabled(false);
    EXPECT_EQ(source->targetTexture, nullptr);
    pixel->SetEnabled(true);
    EXPECT_EQ(source->targetTexture, pixel->renTex);
}
