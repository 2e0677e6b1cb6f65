#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Disc.h"
#include "engine/render/DrawCommand.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Volume.h"
#include "support/EngineTest.h"

#include <string>

namespace engine {
namespace {

class RenderOrderTest : public testing::EngineTest {
protected:
    std::vector<std::string> Kinds(int64_t cameraId) {
        std::vector<std::string> out;
        for (const auto& r : RenderSystem::Get().drawList().records())
            if (r.cameraId == cameraId)
                out.push_back(std::string(r.kind) + ":" + std::to_string(r.objectId));
        return out;
    }
    Camera* MakeCamera(const char* name, float depth) {
        auto* object = GameObject::Create(name);
        object->transform()->SetPosition({0, 0, -10});
        auto* camera = object->AddComponent<Camera>();
        camera->orthographic = true;
        camera->depth = depth;
        return camera;
    }
};

TEST_F(RenderOrderTest, CamerasByDepthRenderersByLayerOrderDepthAndCulling) {
    Camera* late = MakeCamera("Late", 5);
    Camera* early = MakeCamera("Early", -1);
    auto sprite = [](const char* name, int layer, int order, float z) {
        auto* object = GameObject::Create(name);
        object->transform()->SetPosition({0, 0, z});
        auto* r = object->AddComponent<SpriteRenderer>();
        r->sortingLayer = layer;
        r->sortingOrder = order;
        return r;
    };
    auto* front = sprite("front", 0, 0, 0);
    auto* back = sprite("back", 0, 0, 5);
    auto* high = sprite("high order", 0, 3, 9);
    auto* topLayer = sprite("top layer", 1, -5, 9);
    auto* hidden = sprite("culled", 0, 0, 0);
    hidden->gameObject()->SetLayer(8);
    early->cullingMask = ~LayerMask::Of(8);
    auto* off = sprite("disabled", 0, 0, 0);
    off->SetEnabled(false);

    StepFrames(1);
    const auto& records = RenderSystem::Get().drawList().records();
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records.front().cameraId, early->GetInstanceID());

    auto id = [](Renderer* r) { return ":" + std::to_string(r->GetInstanceID()); };
    std::vector<std::string> expected = {"clear:" + std::to_string(early->GetInstanceID()),
                                         "SpriteRenderer" + id(back), "SpriteRenderer" + id(front),
                                         "SpriteRenderer" + id(high), "SpriteRenderer" + id(topLayer)};
    EXPECT_EQ(Kinds(early->GetInstanceID()), expected);
    auto lateKinds = Kinds(late->GetInstanceID());
    EXPECT_NE(std::find(lateKinds.begin(), lateKinds.end(), "SpriteRenderer" + id(hidden)), lateKinds.end());
}

TEST_F(RenderOrderTest, CallbacksRunBeforePostProcessingOnTheNullBackEnd) {
    Camera* camera = MakeCamera("Camera", 0);
    auto* volume = GameObject::Create("Volume")->AddComponent<Volume>();
    volume->profile->Add("Vignette").floats["intensity"] = 0.5f;
    int calls = 0;
    RenderSystem::Get().AddCallback(RenderStage::BeforePostProcessing, [&](Camera& c) {
        ++calls;
        DrawCommand draw(&c);
        draw.Disc({0, 0, 0}, 1);
    });
    StepFrames(2);
    EXPECT_EQ(calls, 2);
    std::vector<std::string> kinds;
    for (const auto& r : RenderSystem::Get().drawList().records())
        if (r.cameraId == camera->GetInstanceID())
            kinds.push_back(r.kind);
    std::vector<std::string> expected = {"clear", "callback", "DrawCommand", "post-processing"};
    EXPECT_EQ(kinds, expected);
    EXPECT_EQ(std::string(RenderSystem::Get().backend().kind()), "null");
}

TEST_F(RenderOrderTest, VolumeWeightScalesTheOverlay) {
    MakeCamera("Camera", 0);
    auto* volume = GameObject::Create("Volume")->AddComponent<Volume>();
    auto& effect = volume->profile->Add("Fade");
    effect.colors["color"] = Color::black();
    const float weights[] = {1.0f, 0.5f, 0.0f};
    const int alphas[] = {255, 128, -1};
    for (int i = 0; i < 3; ++i) {
        volume->weight = weights[i];
        StepFrames(1);
        const auto& list = RenderSystem::Get().drawList();
        bool drawn = false;
        for (const auto& r : list.records())
            drawn = drawn || std::string(r.kind) == "post-processing";
        EXPECT_EQ(drawn, alphas[i] >= 0);
        if (drawn) {
            EXPECT_EQ(list.vertices().back().color.a, alphas[i]);
        }
    }
}

} // namespace
} // namespace engine
