// Pictures of frames: a headless run rasterises exactly the frames a picture is asked of, and those
// pictures are the ones the every-frame surface draws.

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Disc.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "support/EngineTest.h"

#include <cstring>
#include <map>
#include <memory>
#include <vector>

namespace engine {
namespace {

// Stands left on odd frames and right on even ones, so that a picture tells which frame it shows;
// asks to quit in frame `quitAt` when set.
class Swinger : public Behaviour {
public:
    int64_t quitAt = 0;
    void Update() override {
        transform()->SetPosition({Time::frameCount() % 2 ? -4.0f : 4.0f, 0, 0});
        if (quitAt > 0 && Time::frameCount() == quitAt)
            Application::Quit();
    }
};

class PictureTest : public testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto* eye = GameObject::Create("Camera");
        eye->transform()->SetPosition({0, 0, -10});
        auto* camera = eye->AddComponent<Camera>();
        camera->orthographic = true;
        camera->clearFlags = CameraClearFlags::SolidColor;
        camera->backgroundColor = Color::black();
        GameObject* ball = GameObject::Create("Ball");
        auto* disc = ball->AddComponent<Disc>();
        disc->color = Color::red();
        disc->radius = 1;
        swinger = ball->AddComponent<Swinger>();
    }

    // Asks for the pictures of frames `from`..`to` into `pictures`.
    void Ask(int64_t from, int64_t to) {
        for (int64_t frame = from; frame <= to; ++frame)
            ASSERT_TRUE(RenderSystem::Get().RequestPicture(
                frame, [this](const RenderSystem::Picture& picture) { pictures[picture.frame] = picture; }));
    }

    static bool BallOnTheLeft(const RenderSystem::Picture& picture) {
        // Rows top to bottom; 18 pixels per unit put the ball's centre 72 pixels off the middle.
        const Color32 left = picture.pixels[size_t(90) * 320 + 160 - 72];
        const Color32 right = picture.pixels[size_t(90) * 320 + 160 + 72];
        EXPECT_NE(left.r > 128, right.r > 128) << "the ball is on one side";
        return left.r > 128;
    }

    static bool Same(const RenderSystem::Picture& a, const RenderSystem::Picture& b) {
        return a.pixels.size() == b.pixels.size() &&
               std::memcmp(a.pixels.data(), b.pixels.data(), a.pixels.size() * sizeof(Color32)) == 0;
    }

    Swinger* swinger = nullptr;
    std::map<int64_t, RenderSystem::Picture> pictures;
};

TEST_F(PictureTest, AHeadlessRunDrawsTheFramesAskedForAsTheSurfaceDoes) {
    ASSERT_TRUE(RenderSystem::Get().UseSurface(320, 180));
    Ask(1, 2);
    StepFrames(2);
    ASSERT_TRUE(RenderSystem::Get().UseHeadless(320, 180));
    Ask(5, 6);
    Ask(6, 6);
    StepFrames(6);
    ASSERT_EQ(pictures.size(), 4u);
    for (const auto& [frame, picture] : pictures) {
        SCOPED_TRACE(frame);
        EXPECT_EQ(picture.width, 320);
        EXPECT_EQ(picture.height, 180);
        ASSERT_EQ(picture.pixels.size(), 320u * 180u);
        EXPECT_EQ(BallOnTheLeft(picture), frame % 2 == 1);
    }
    EXPECT_TRUE(Same(pictures[5], pictures[1])) << "the same frame, headless or on the surface";
    EXPECT_TRUE(Same(pictures[6], pictures[2]));
}

TEST_F(PictureTest, OnlyTheFramesAskedForAreRasterised) {
    ASSERT_TRUE(RenderSystem::Get().UseHeadless(320, 180));
    // A camera drawing into a picture shows when a frame is rasterised: its pixels are stored then.
    auto target = std::make_shared<RenderTexture>(32, 32);
    auto* eye = GameObject::Create("Into the picture");
    eye->transform()->SetPosition({0, 0, -10});
    eye->AddComponent<Camera>()->targetTexture = target;
    Ask(3, 3);
    std::vector<uint64_t> versions;
    for (int frame = 1; frame <= 4; ++frame) {
        StepFrames(1);
        versions.push_back(target->version());
    }
    EXPECT_EQ(versions[1], versions[0]) << "frame 2 was not rasterised";
    EXPECT_GT(versions[2], versions[1]) << "frame 3 was";
    EXPECT_EQ(versions[3], versions[2]) << "frame 4 was not";
    EXPECT_EQ(pictures.count(3), 1u);
    EXPECT_TRUE(RenderSystem::Get().drawList().records().empty()) << "frame 4 built no draw list";
    RenderSystem::Get().SetKeepDrawList(true);
    StepFrames(1);
    EXPECT_FALSE(RenderSystem::Get().drawList().records().empty()) << "a kept list is built every frame";
    EXPECT_EQ(target->version(), versions[3]) << "and still not rasterised";
}

TEST_F(PictureTest, AFrameWithoutItsDrawListStillRunsTheStageCallbacks) {
    ASSERT_TRUE(RenderSystem::Get().UseHeadless(320, 180));
    int called = 0;
    // Whether each call's drawing would be kept, so a callback can skip what is dropped.
    std::vector<bool> recorded;
    const int id = RenderSystem::Get().AddCallback(RenderStage::BeforePostProcessing, [&](Camera&) {
        ++called;
        recorded.push_back(RenderSystem::Get().recording());
    });
    StepFrames(2);
    // Once per frame for the fixture's camera, as when the list is built.
    EXPECT_EQ(called, 2);
    Ask(Time::frameCount() + 2, Time::frameCount() + 2);
    StepFrames(2);
    RenderSystem::Get().SetKeepDrawList(true);
    StepFrames(1);
    EXPECT_EQ(recorded, (std::vector<bool>{false, false, false, true, true}))
        << "dropped, dropped, dropped, the picture asked for, the kept list";
    EXPECT_TRUE(RenderSystem::Get().recording()) << "outside a render step";
    RenderSystem::Get().RemoveCallback(id);
}

TEST_F(PictureTest, RequestsForDrawnFramesOrWithoutPicturesAreRefusedAndOpenOnesReported) {
    ASSERT_TRUE(RenderSystem::Get().UseHeadless(320, 180));
    StepFrames(2);
    ExpectError("The picture of frame 2 cannot be had: frame 2 has been drawn already");
    EXPECT_FALSE(RenderSystem::Get().RequestPicture(2, nullptr));
    ExpectError("The picture of frame 1 cannot be had");
    EXPECT_FALSE(RenderSystem::Get().RequestPicture(1, nullptr));
    RenderSystem::Get().UseNull(320, 180);
    ExpectError("The picture of frame 3 cannot be had: the null back-end keeps no picture");
    EXPECT_FALSE(RenderSystem::Get().RequestPicture(3, nullptr));

    ASSERT_TRUE(RenderSystem::Get().UseHeadless(320, 180));
    EXPECT_TRUE(RenderSystem::Get().RequestPicture(3, nullptr)) << "without a handler: rasterised only";
    EXPECT_TRUE(RenderSystem::Get().RequestPicture(40, nullptr));
    StepFrames(3);
    ExpectError("The picture of frame 40 was asked for, but the run ended at frame 5");
    ShutdownEngine();
}

TEST_F(PictureTest, TheLastPictureIsOfTheFrameThatAsksToQuitOrOfTheLastFrame) {
    struct Case {
        int64_t quitAt;
        int64_t lastFrame;
        int64_t frames;
    };
    // Quitting is for good, so the runs that do not quit come first. The second stops without either,
    // as a signal stops a run, and its picture is drawn from the state it stopped in.
    for (const Case& c : {Case{0, 4, 4}, Case{0, 0, 5}, Case{3, 10, 3}, Case{3, 0, 3}}) {
        SCOPED_TRACE(c.quitAt * 100 + c.lastFrame);
        ASSERT_TRUE(RenderSystem::Get().UseHeadless(320, 180));
        const int64_t first = Time::frameCount() + 1;
        RenderSystem::Get().RequestLastPicture(c.lastFrame ? first + c.lastFrame - 1 : 0);
        swinger->quitAt = c.quitAt ? first + c.quitAt - 1 : 0;
        const int64_t last = first + c.frames - 1;
        StepFrames(c.frames);
        const auto file = dataDir() / "last.png";
        std::string error;
        ASSERT_TRUE(RenderSystem::Get().SaveScreenshot(file, error)) << error;
        auto saved = Texture2D::LoadPNG(file);
        ASSERT_TRUE(saved);
        // Decoded pictures count rows from the bottom.
        const bool left = saved->GetPixel(160 - 72, 89).r > 128;
        EXPECT_NE(left, saved->GetPixel(160 + 72, 89).r > 128);
        EXPECT_EQ(left, last % 2 == 1) << "the picture is of frame " << last;
    }
}

} // namespace
} // namespace engine
