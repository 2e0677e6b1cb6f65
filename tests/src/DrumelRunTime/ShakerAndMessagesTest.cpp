/*
 * Drives the shaker, time scale, timestamp, cooldown, toast, scene label and snapshot code and
 * checks what each leaves behind. The engine-based tests build their objects in the scene, set
 * fields directly, call an entry point and then advance the engine, reading positions, flags and
 * tween handles between the steps. A frame lasts 1/64 s, so checks around a deadline stand a
 * little before and a little after it. The time scale and Toast::instance are static, and a test
 * that leaves them changed relies on the fixture to put them back.
 */
#include "DrumelRunTime/CoolDown.h"
#include "DrumelRunTime/SceneLabelAgent.h"
#include "DrumelRunTime/SceneLabelManager.h"
#include "DrumelRunTime/Snapshot.h"
#include "DrumelRunTime/TimeScale.h"
#include "DrumelRunTime/TimeUtil.h"
#include "DrumelRunTime/Toast.h"
#include "DrumelRunTime/Vibrator.h"
#include "engine/core/Template.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/EngineTest.h"

#include <chrono>
#include <cmath>
#include <limits>

using namespace engine;

namespace {

using ShakerTest = engine::testing::EngineTest;

// The rest position has three different non-zero values, so a shake that ends at zero or mixes up
// its axes cannot pass for one that returns home.
Vibrator* MakeVibrator(bool x, bool y) {
    GameObject* object = GameObject::Create("shaken");
    object->transform()->SetLocalPosition({1, 2, 3});
    auto* vibrator = object->AddComponent<Vibrator>();
    vibrator->_x = x;
    vibrator->_y = y;
    return vibrator;
}

TEST_F(ShakerTest, SecondAxisStartsHalfAnIntervalLaterAndTheCallbackComesAfterTheLastAxis) {
    Vibrator* vibrator = MakeVibrator(true, true);
    Transform* moved = vibrator->transform();
    vibrator->Shake();
    StepFrames(1); // 1/64 s: X runs, Y waits 0.03 s
    EXPECT_NE(moved->localPosition().x, 1.0f);
    EXPECT_EQ(moved->localPosition().y, 2.0f);
    StepFrames(2); // 3/64 s
    EXPECT_NE(moved->localPosition().y, 2.0f);
    // Brings the total to 0.29 s and the later step to 0.31 s, so the callback tween must end
    // between the two, at about 0.3 s.
    StepSeconds(0.29 - 3.0 / 64);
    EXPECT_TRUE(vibrator->callbackTween.isTweening());
    StepSeconds(0.02);
    EXPECT_FALSE(vibrator->callbackTween.isTweening());
    EXPECT_NEAR(moved->localPosition().x, 1.0f, 1e-5f);
    EXPECT_NEAR(moved->localPosition().y, 2.0f, 1e-5f);
}

TEST_F(ShakerTest, ARunsOnUnscaledTimeAndANewShakeSnapsTheOldOneToRest) {
    Vibrator* vibrator = MakeVibrator(true, false);
    Transform* moved = vibrator->transform();
    Time::SetTimeScale(0);
    vibrator->Shake();
    StepFrames(2);
    EXPECT_NE(moved->localPosition().x, 1.0f);
    // No frame runs between this call and the check, so Shake itself must put the transform back;
    // otherwise the new shake could take a displaced point as its rest.
    vibrator->Shake();
    EXPECT_NEAR(moved->localPosition().x, 1.0f, 1e-5f);
    StepSeconds(0.5);
    EXPECT_NEAR(moved->localPosition().x, 1.0f, 1e-5f);
}

TEST_F(ShakerTest, NoAxisOnlyCancels) {
    Vibrator* vibrator = MakeVibrator(false, false);
    vibrator->Shake();
    EXPECT_EQ(vibrator->axisCount, 0);
    EXPECT_FALSE(vibrator->callbackTween.isTweening());
    StepFrames(4);
    const Vector3 at = vibrator->transform()->localPosition();
    EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z));
    EXPECT_EQ(at, Vector3(1, 2, 3));
}

using TimeScaleTest = engine::testing::EngineTest;

// At scale 0 scaled time stands still, so the pause has to be counted in real time, three fixed
// steps long.
TEST_F(TimeScaleTest, FramePauseHoldsForThePhysicsStepsOfRealTime) {
    const float steps = 3 * Time::fixedDeltaTime();
    TimeScale::FramePause(3);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    // Stops 1.5 frames short of the deadline; the next 2 frames end half a frame past it, where
    // scale and flag must both be back.
    StepSeconds(steps - 1.5 / 64);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    StepSeconds(2.0 / 64);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(TimeScale::framePause);
}

// The frame pause runs out during the 0.5 s and clears its own flag, but must not restore the
// scale while Pause still holds it.
TEST_F(TimeScaleTest, AMainLoopPauseOutlastsAFramePause) {
    TimeScale::FramePause(3);
    TimeScale::Pause();
    StepSeconds(0.5);
    EXPECT_FALSE(TimeScale::framePause);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    TimeScale::Recover();
    EXPECT_EQ(Time::timeScale(), 1.0f);
    TimeScale::Pause();
    TimeScale::ResetTimeScale();
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

// The last second that fits is 2147483647, 11647 s after midnight on 19 January 2038, so that date
// still converts exactly. 2040 lies above the range and 1900, at -2208988800, below it; both must
// stop at the limit instead of wrapping round.
TEST(TimeUtilTest, TimestampsSaturateIntoThirtyTwoBits) {
    using namespace std::chrono;
    const struct {
        sys_days date;
        int32_t expected;
    } cases[] = {
        {sys_days(year(1970) / 1 / 1), 0},
        {sys_days(year(1970) / 1 / 2), 86400},
        {sys_days(year(2038) / 1 / 19), 2147472000},
        {sys_days(year(2040) / 1 / 1), std::numeric_limits<int32_t>::max()},
        {sys_days(year(1900) / 1 / 1), std::numeric_limits<int32_t>::min()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TimeUtil::GetTimestamp(c.date), c.expected);
}

using CoolDownTest = engine::testing::EngineTest;

TEST_F(CoolDownTest, ClearsAfterItsDurationEvenWhileTimeStands) {
    auto* cool = GameObject::Create("cool")->AddComponent<CoolDown>();
    cool->duration = 0.5f;
    Time::SetTimeScale(0);
    cool->ResetCD();
    EXPECT_TRUE(cool->inCD);
    StepSeconds(0.45);
    EXPECT_TRUE(cool->inCD);
    StepSeconds(0.1);
    EXPECT_FALSE(cool->inCD);
}

class ToastTest : public engine::testing::EngineTest {
protected:
    // The panel and label are assigned before the frame runs, because Toast needs them in that
    // frame to measure and hide the panel. The shown position is y = -40, and a later hide ends at
    // -40 + 80 = 40.
    Toast* MakeToast() {
        GameObject* holder = GameObject::Create("toast");
        GameObject* panelObject = GameObject::Create("panel", holder->transform());
        auto* rect = panelObject->AddComponent<ui::RectTransform>();
        rect->anchoredPosition = {0, -40};
        rect->sizeDelta = {300, 80};
        auto* text = panelObject->AddComponent<ui::Text>();
        auto* toast = holder->AddComponent<Toast>();
        toast->panel = rect;
        toast->label = text;
        StepFrames(1);
        return toast;
    }
};

TEST_F(ToastTest, QueuedMessagesShowHalfASecondApartAndThePanelHidesAfterTheLast) {
    Toast* toast = MakeToast();
    // Hidden with the configured offset, later moves use the panel's height.
    EXPECT_EQ(toast->panel->anchoredPosition, Vector2(0, 20));
    EXPECT_EQ(toast->moveOffset, 80.0f);
    Toast::Show("one");
    Toast::Show("two");
    Toast::Show("three");
    EXPECT_EQ(toast->label->text, "one");
    // Messages change on a half-second step: after 31 frames (0.484 s) the first still stands, at
    // frame 32 (0.5 s) the second replaces it and at frame 64 the third.
    StepFrames(31); // 1/64 s a frame
    EXPECT_EQ(toast->label->text, "one");
    StepFrames(1);
    EXPECT_EQ(toast->label->text, "two");
    StepFrames(32);
    EXPECT_EQ(toast->label->text, "three");
    EXPECT_NEAR(toast->panel->anchoredPosition.y, -40.0f, 1e-3f);
    // Reaches frame 166 counted from the first Show, 102 frames after the last message appeared.
    // Hiding starts within the next two frames, roughly 1.6 s after that message.
    StepFrames(102); // 2.59 s
    EXPECT_FALSE(toast->hideTween.isTweening());
    StepFrames(2);
    EXPECT_TRUE(toast->hideTween.isTweening());
    EXPECT_EQ(toast->strReadPointer, -1);
    StepFrames(16);
    EXPECT_NEAR(toast->panel->anchoredPosition.y, 40.0f, 1e-3f);

    // The repeating step keeps its phase: a later message waits at most half a second.
    StepFrames(8);
    Toast::Show("four");
    EXPECT_EQ(toast->label->text, "four");
    Toast::Show("five");
    EXPECT_TRUE(StepUntil([&] { return toast->label->text == "five"; }, 33));
}

TEST_F(ToastTest, TheRingWrapsAndANewerPanelWins) {
    Toast* toast = MakeToast();
    for (int i = 1; i <= 16; ++i)
        Toast::Show("message " + std::to_string(i));
    // The pointer marks the slot last written, not the next free one: slot 0 holds the sixteenth
    // message.
    EXPECT_EQ(toast->strWritePointer, 0);
    EXPECT_EQ(toast->stringArray[0], "message 16");
    // The Ref is taken while the first toast lives, since it reads as empty once the object is
    // gone, whereas the raw pointer would dangle.
    Ref<Toast> older(toast);
    Toast* newer = MakeToast();
    EXPECT_EQ(Toast::instance.Get(), newer);
    EXPECT_FALSE(older);
    Toast::Show("late");
    EXPECT_EQ(newer->label->text, "late");
}

TEST_F(ToastTest, ShowWithoutAPanelIsIgnored) {
    Toast::Show("nobody listens");
    EXPECT_EQ(Toast::instance.Get(), nullptr);
}

class SceneLabelTest : public engine::testing::EngineTest {
protected:
    // The template has to be registered before a test loads it. Its label starts inactive, so an
    // active label later shows that labelling switched it on.
    void SetUp() override {
        EngineTest::SetUp();
        Template::Register("Tests/Label", "Label", [](GameObject& go) {
            go.AddComponent<ui::Text>();
            go.SetActive(false);
        });
    }
};

TEST_F(SceneLabelTest, AgentsGetALabelThatFollowsThemInPhysicsStepsOnly) {
    GameObject* cameraObject = GameObject::Create("camera");
    cameraObject->tag = "MainCamera";
    auto* camera = cameraObject->AddComponent<Camera>();
    cameraObject->transform()->SetPosition({0, 0, -10});
    auto* manager = GameObject::Create("labels")->AddComponent<SceneLabelManager>();
    manager->labelTemplate = Template::Load("Tests/Label");
    GameObject* walker = GameObject::Create("walker");
    auto* agent = walker->AddComponent<SceneLabelAgent>();
    agent->text = "Hi";
    StepFrames(2);
    ASSERT_TRUE(agent->label);
    EXPECT_EQ(agent->label->text, "Hi");
    EXPECT_TRUE(agent->label->gameObject()->activeSelf());
    StepSeconds(0.1);
    EXPECT_NEAR(agent->label->transform()->position().x, camera->WorldToScreenPoint({0, 0, 0}).x, 1e-3f);

    // Scale 0 stops the physics steps while frames go on, so the label must stay put although the
    // walker has moved; it catches up once the steps resume.
    Time::SetTimeScale(0);
    walker->transform()->SetPosition({2, 0, 0});
    const Vector3 before = agent->label->transform()->position();
    StepSeconds(0.1);
    EXPECT_EQ(agent->label->transform()->position(), before);
    Time::SetTimeScale(1);
    StepSeconds(0.1);
    EXPECT_NEAR(agent->label->transform()->position().x, camera->WorldToScreenPoint({2, 0, 0}).x, 1e-3f);

    Ref<ui::Text> label = agent->label;
    Destroy(walker);
    StepFrames(1);
    EXPECT_FALSE(label);
    EXPECT_TRUE(manager->list.empty());
}

TEST_F(SceneLabelTest, AgentsWithoutAManagerStayUnlabelled) {
    auto* agent = GameObject::Create("walker")->AddComponent<SceneLabelAgent>();
    StepFrames(2);
    EXPECT_FALSE(SceneLabelManager::hasSceneLabel());
    EXPECT_FALSE(agent->label);
}

using SnapshotTest = engine::testing::EngineTest;

TEST_F(SnapshotTest, WritesAPictureBelowTheDataFolder) {
    EXPECT_FALSE(Snapshot::SaveTransparent(nullptr));
    auto* camera = GameObject::Create("camera")->AddComponent<Camera>();
    const auto written = Snapshot::SaveTransparent(camera);
    ASSERT_TRUE(written);
    EXPECT_EQ(written->parent_path(), dataDir() / "Snapshots");
    EXPECT_EQ(written->extension(), ".png");
    EXPECT_TRUE(std::filesystem::exists(*written));
    EXPECT_EQ(camera->targetTexture, nullptr);
}

TEST_F(SnapshotTest, AHeadlessRunRasterisesTheSnapshotItDoesNotDrawOtherwise) {
    ASSERT_TRUE(RenderSystem::Get().UseHeadless(64, 32));
    auto* camera = GameObject::Create("camera")->AddComponent<Camera>();
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = Color(0, 0.5f, 1, 1);
    StepFrames(1);
    const auto written = Snapshot::SaveTransparent(camera);
    ASSERT_TRUE(written);
    auto picture = Texture2D::LoadPNG(*written);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width(), 64);
    // The scene is empty, so the whole picture is the background; its blue of 1 becomes 255 at the
    // centre of the 64 by 32 image.
    EXPECT_EQ(picture->GetPixel(32, 16).b, 255) << "the camera's picture, not an empty one";
}

} // namespace
