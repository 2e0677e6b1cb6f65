/*
 * Steps whole frames and then reads the render system's draw list to check what was drawn and in
 * which order. Each test builds cameras and drawables, or registers a callback, calls StepFrames,
 * and inspects the records, which carry a kind, a camera id and an object id. Scene changes show
 * up in the list only after another StepFrames, so every check follows one. The tests cover
 * sorting and culling per camera, the place of callbacks and post-processing within a frame,
 * allocation-free steady drawing, and the strength of a volume's overlay.
 */
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Disc.h"
#include "engine/render/DrawCommand.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Volume.h"
#include "support/CountingAllocator.h"
#include "support/EngineTest.h"

#include <functional>
#include <string>

namespace engine {
namespace {

class RenderOrderTest : public testing::EngineTest {
protected:
    // Keeps the list's order and turns each record of one camera into "kind:objectId", so that a
    // whole pass can be compared with one vector.
    std::vector<std::string> Kinds(int64_t cameraId) {
        std::vector<std::string> out;
        for (const auto& r : RenderSystem::Get().drawList().records())
            if (r.cameraId == cameraId)
                out.push_back(std::string(r.kind) + ":" + std::to_string(r.objectId));
        return out;
    }
    Camera* MakeCamera(const char* name, float depth) {
        auto* object = GameObject::Create(name);
        // With the camera at z -10 and the sprites of these tests at z 0 or more, a larger z means
        // farther away.
        object->transform()->SetPosition({0, 0, -10});
        auto* camera = object->AddComponent<Camera>();
        camera->orthographic = true;
        camera->depth = depth;
        return camera;
    }
};

TEST_F(RenderOrderTest, CamerasByDepthRenderersByLayerOrderDepthAndCulling) {
    // The later camera is created first, so creation order cannot pass for depth order.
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
    // The values set the keys against each other: "high order" is farther than "back" but draws
    // after it because of its order 3, and "top layer" has order -5 yet draws last because its
    // sorting layer is higher.
    auto* front = sprite("front", 0, 0, 0);
    auto* back = sprite("back", 0, 0, 5);
    auto* high = sprite("high order", 0, 3, 9);
    auto* topLayer = sprite("top layer", 1, -5, 9);
    auto* hidden = sprite("culled", 0, 0, 0);
    // This is the object's layer, which the culling mask tests; it is separate from the
    // sortingLayer used for ordering.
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
    // Comparing the whole pass also proves that the culled and the disabled sprite left no record
    // here.
    EXPECT_EQ(Kinds(early->GetInstanceID()), expected);
    // The other camera keeps its default mask and must still draw the sprite that the first one
    // culls.
    auto lateKinds = Kinds(late->GetInstanceID());
    EXPECT_NE(std::find(lateKinds.begin(), lateKinds.end(), "SpriteRenderer" + id(hidden)), lateKinds.end());
}

// The order of one frame is where the next frame's sort starts: changed keys, new and culled
// drawables must still come out in order, for every camera.
TEST_F(RenderOrderTest, DrawOrderFollowsChangesFromFrameToFrame) {
    Camera* all = MakeCamera("All", 0);
    Camera* some = MakeCamera("Some", 1);
    some->cullingMask = ~LayerMask::Of(8);
    std::vector<SpriteRenderer*> sprites;
    for (int i = 0; i < 6; ++i) {
        auto* object = GameObject::Create("sprite");
        object->transform()->SetPosition({0, 0, float(i)});
        // Sprites 1, 3 and 5 go on the layer that the second camera leaves out.
        if (i % 2 == 1)
            object->SetLayer(8);
        sprites.push_back(object->AddComponent<SpriteRenderer>());
    }
    // Translates object ids back to indices into sprites. The vector is captured by reference, so
    // the sprite added at the end is found as index 6.
    auto drawn = [&](Camera* camera) {
        std::vector<int> order;
        for (const auto& r : RenderSystem::Get().drawList().records())
            for (size_t i = 0; i < sprites.size(); ++i)
                if (r.cameraId == camera->GetInstanceID() && r.objectId == sprites[i]->GetInstanceID())
                    order.push_back(int(i));
        return order;
    };
    StepFrames(1);
    // Far first.
    EXPECT_EQ(drawn(all), (std::vector<int>{5, 4, 3, 2, 1, 0}));
    EXPECT_EQ(drawn(some), (std::vector<int>{4, 2, 0}));

    struct Step {
        const char* change;
        std::function<void()> apply;
        std::vector<int> all;
        std::vector<int> some;
    };
    // The steps build on each other and must run in this order. For example, sprite 0 stays at z 9
    // after the second step, so it still leads the lists of all later steps.
    const Step steps[] = {
        {"nothing changes", [] {}, {5, 4, 3, 2, 1, 0}, {4, 2, 0}},
        {"0 moves to the back",
         [&] {
             sprites[0]->transform()->SetPosition({0, 0, 9});
         },
         {0, 5, 4, 3, 2, 1},
         {0, 4, 2}},
        {"4 sorts later", [&] { sprites[4]->sortingOrder = 1; }, {0, 5, 3, 2, 1, 4}, {0, 2, 4}},
        {"1 joins the culled camera",
         [&] { sprites[1]->gameObject()->SetLayer(0); },
         {0, 5, 3, 2, 1, 4},
         {0, 2, 1, 4}},
        {"2 is switched off", [&] { sprites[2]->SetEnabled(false); }, {0, 5, 3, 1, 4}, {0, 1, 4}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.change);
        step.apply();
        StepFrames(1);
        EXPECT_EQ(drawn(all), step.all);
        EXPECT_EQ(drawn(some), step.some);
    }
    // At z 20 the new sprite is the farthest and goes first, while sprite 4 stays last through its
    // sorting order.
    auto* late = GameObject::Create("late");
    late->transform()->SetPosition({0, 0, 20});
    sprites.push_back(late->AddComponent<SpriteRenderer>());
    StepFrames(1);
    EXPECT_EQ(drawn(all), (std::vector<int>{6, 0, 5, 3, 1, 4}));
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
    // Two frames give two calls, yet the list below holds a single set of records: it describes
    // the latest frame only.
    EXPECT_EQ(calls, 2);
    std::vector<std::string> kinds;
    for (const auto& r : RenderSystem::Get().drawList().records())
        if (r.cameraId == camera->GetInstanceID())
            kinds.push_back(r.kind);
    std::vector<std::string> expected = {"clear", "callback", "DrawCommand", "post-processing"};
    EXPECT_EQ(kinds, expected);
    EXPECT_EQ(std::string(RenderSystem::Get().backend().kind()), "null");
}

// The commands of a frame share pooled primitive lists: a command that draws nothing gives its list
// back, and a long drawer trades a short list for the long one it grew, so that the same drawing
// every frame allocates nothing once the lists have grown, whatever order the pool hands them out;
// texts too long to sit inside a string reuse the buffers their primitives kept.
TEST_F(RenderOrderTest, SteadyDrawingReusesThePrimitiveListsItGrew) {
    MakeCamera("Camera", 0);
    const std::string label = "a title far longer than a short string holds";
    int64_t allocations = 0;
    int frame = 0;
    RenderSystem::Get().AddCallback(RenderStage::BeforePostProcessing, [&](Camera& c) {
        const int64_t before = zuri::testing::AllocationsAndSlabBlocks();
        { DrawCommand nothing(&c); }
        DrawCommand small(&c);
        small.Disc({0, 0, 0}, 1);
        DrawCommand hidden(&c);
        DrawCommand trail(&c);
        // Frames alternate between 100 and 101 borders. The extra pass, i = 100, also adds an
        // eleventh text, so the lists must cope with a changing length without growing again.
        for (int i = 0; i < 100 + frame % 2; ++i) {
            trail.RectangleBorder({float(i), 0, 0}, 1, 1);
            if (i % 10 == 0)
                trail.Text({float(i), 1, 0}, label, 1.0f, {4, 1}, {0.5f, 0.5f});
        }
        // The count starts with the fifth frame, leaving four for the lists to grow; 14 frames
        // then give ten measured ones.
        if (++frame > 4)
            allocations += zuri::testing::AllocationsAndSlabBlocks() - before;
    });
    StepFrames(14);
    // Without this, a callback that never ran would pass the allocation check with zero.
    EXPECT_EQ(frame, 14);
    EXPECT_EQ(allocations, 0) << "over ten frames after the first four";
}

TEST_F(RenderOrderTest, VolumeWeightScalesTheOverlay) {
    MakeCamera("Camera", 0);
    auto* volume = GameObject::Create("Volume")->AddComponent<Volume>();
    auto& effect = volume->profile->Add("Fade");
    effect.colors["color"] = Color::black();
    const float weights[] = {1.0f, 0.5f, 0.0f};
    // Expected overlay alpha per weight: 0.5 * 255 = 127.5 becomes 128, and -1 means that no
    // post-processing record may appear at all.
    const int alphas[] = {255, 128, -1};
    for (int i = 0; i < 3; ++i) {
        volume->weight = weights[i];
        StepFrames(1);
        const auto& list = RenderSystem::Get().drawList();
        bool drawn = false;
        for (const auto& r : list.records())
            drawn = drawn || std::string(r.kind) == "post-processing";
        EXPECT_EQ(drawn, alphas[i] >= 0);
        // The overlay is the last thing drawn, so the last vertex in the list belongs to it.
        if (drawn) {
            EXPECT_EQ(list.vertices().back().color.a, alphas[i]);
        }
    }
}

} // namespace
} // namespace engine
