// The editor's curtain as built for the editor scene: waits of `showTime` in whole milliseconds from
// the call (not waits on the slide), finished at once without a curtain, the hidden place taken at
// start, the fade from transparent on every showing, the blur while it slides away, the trace lines,
// and the wait ending with the curtain.

#include "Vesk.LD.Runtime/editor/LdCurtain.h"

#include "engine/core/PlayTrace.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/EngineTest.h"
#include "support/UiDriver.h"

#include <string>
#include <vector>

using namespace engine;

namespace {

class LdCurtainTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        PlayTrace::OpenMemory();
        canvas_ = engine::testing::UiDriver::MakeCanvas();
    }
    void TearDown() override {
        PlayTrace::Close();
        EngineTest::TearDown();
    }
    LdCurtain* Build() {
        LdCurtain* curtain = BuildLdCurtain(canvas_);
        StepFrames(1);
        return curtain;
    }
    // Frames stepped until the task was done, at most `limit`.
    int FramesUntilDone(const Task<void>& task, int limit = 100) {
        int frames = 0;
        while (!task.IsCompleted() && frames < limit) {
            StepFrames(1);
            ++frames;
        }
        return frames;
    }
    static bool Active(const Ref<GameObject>& object) { return object->activeSelf(); }
    std::vector<std::string> CurtainLines() const {
        std::vector<std::string> out;
        for (const std::string& line : PlayTrace::Lines())
            if (line.find(" curtain ") != std::string::npos)
                out.push_back(line.substr(line.find(' ') + 1));
        return out;
    }

    GameObject* canvas_ = nullptr;
};

TEST_F(LdCurtainTest, WithoutACurtainShowAndHideAreFinishedAtOnce) {
    ASSERT_EQ(LdCurtain::instance.Get(), nullptr);
    Task<void> show = LdCurtain::Show();
    EXPECT_TRUE(show.IsCompletedSuccessfully());
    Task<void> hide = LdCurtain::Hide();
    EXPECT_TRUE(hide.IsCompletedSuccessfully());
    EXPECT_TRUE(CurtainLines().empty());
}

TEST_F(LdCurtainTest, ShowAndHideWaitShowTimeInWholeMillisecondsFromTheCall) {
    LdCurtain* curtain = Build();
    // 1/64 s frames: 0.2 s is 200 ms, done in the 13th frame; 0.0625 s is 62 ms (ties to even),
    // done in the 4th frame where 63 ms would take a 5th; 0.01 s is done in the first frame.
    struct Case {
        float showTime;
        int frames;
    } cases[] = {{0.2f, 13}, {0.0625f, 4}, {0.01f, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.showTime);
        curtain->showTime = c.showTime;
        Task<void> show = LdCurtain::Show();
        EXPECT_FALSE(show.IsCompleted());
        EXPECT_EQ(FramesUntilDone(show), c.frames);
        Task<void> hide = LdCurtain::Hide();
        EXPECT_EQ(FramesUntilDone(hide), c.frames);
        StepFrames(1);
    }
}

TEST_F(LdCurtainTest, ShowFadesInAndSlidesToTheCentreHideSlidesBackAndDeactivates) {
    LdCurtain* curtain = Build();
    ui::RectTransform* sheet = curtain->curtainTF.Get();
    const Vector2 hidden = sheet->anchoredPosition;
    EXPECT_LT(hidden.y, 0.0f);
    EXPECT_EQ(curtain->hiddenPos, hidden);
    EXPECT_FALSE(sheet->gameObject()->activeSelf());
    EXPECT_FALSE(Active(curtain->blurGO));

    for (int showing = 0; showing < 2; ++showing) {
        SCOPED_TRACE(showing);
        Task<void> show = LdCurtain::Show();
        EXPECT_TRUE(sheet->gameObject()->activeSelf());
        EXPECT_FALSE(Active(curtain->blurGO));
        StepFrames(1);
        // Every showing fades in from transparent, also after the last one left the picture opaque.
        const float early = curtain->mainImage->color.a;
        EXPECT_GT(early, 0.0f);
        EXPECT_LT(early, 1.0f);
        FramesUntilDone(show);
        StepFrames(1);
        EXPECT_FLOAT_EQ(curtain->mainImage->color.a, 1.0f);
        EXPECT_EQ(sheet->anchoredPosition, Vector2(0, 0));

        Task<void> hide = LdCurtain::Hide();
        EXPECT_TRUE(Active(curtain->blurGO));
        FramesUntilDone(hide);
        StepFrames(1);
        EXPECT_FALSE(sheet->gameObject()->activeSelf());
        EXPECT_FALSE(Active(curtain->blurGO));
        EXPECT_EQ(sheet->anchoredPosition, hidden);
        EXPECT_FLOAT_EQ(curtain->mainImage->color.a, 1.0f);
    }
    EXPECT_EQ(CurtainLines(),
              (std::vector<std::string>{"curtain show", "curtain hide", "curtain show", "curtain hide"}));
}

TEST_F(LdCurtainTest, AWaitEndsByCancellationWhenTheCurtainGoes) {
    LdCurtain* curtain = Build();
    Task<void> show = LdCurtain::Show();
    StepFrames(2);
    Destroy(curtain->gameObject());
    StepFrames(2);
    EXPECT_TRUE(show.IsCanceled());
    EXPECT_EQ(LdCurtain::instance.Get(), nullptr);
}

TEST_F(LdCurtainTest, ANewerCurtainTakesOverTheWaits) {
    Ref<LdCurtain> older = Build();
    LdCurtain* newer = Build();
    EXPECT_EQ(LdCurtain::instance.Get(), newer);
    EXPECT_EQ(older.Get(), nullptr);
    Task<void> show = LdCurtain::Show();
    EXPECT_TRUE(newer->curtainTF->gameObject()->activeSelf());
    FramesUntilDone(show);
    EXPECT_TRUE(show.IsCompletedSuccessfully());
}

} // namespace
