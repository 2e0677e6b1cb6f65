/*
 * Checks the handle that holds a tween's id, and the helpers that bind, pause, skip, reverse and
 * repeat tweens through it. A handle stores only an id, which outlives the tween, so many tests
 * ask what a handle does once its tween has ended. Tweens are started, bound with setTweenId and
 * advanced by frames of 1/64 s. The last tests cover the stop-motion clock, which moves tweens in
 * coarse jumps and is driven by a component of its own.
 */
#include "support/EngineTest.h"

#include "tween/TweenExt.h"
#include "tween/TweenID.h"
#include "tween/TweenManualTime.h"

#include "engine/core/Component.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenEngine.h"

#include <vector>

using engine::GameObject;
using engine::Vector3;

namespace {

class Handles : public engine::testing::EngineTest {
protected:
    GameObject* Make(const char* name = "owner") { return GameObject::Create(name); }
};

TEST_F(Handles, BindingCancelsWhatTheHandleHeld) {
    GameObject* go = Make();
    engine::Transform* t = go->transform();
    TweenID handle;
    EXPECT_EQ(handle.unwrapValue(), TweenID::NULL_TWEEN_ID);
    EXPECT_FALSE(handle.isTweening());

    engine::Tween& a = TweenExt::setTweenId(TweenExt::TweenPosX(t, 10, 1), handle);
    StepFrames(16);
    const float aStood = t->position().x;
    engine::Tween& b = TweenExt::setTweenId(TweenExt::TweenPosY(t, 10, 1), handle);
    EXPECT_EQ(handle.unwrapValue(), b.id());
    StepFrames(16);
    EXPECT_EQ(t->position().x, aStood) << "A stops where it stands";
    EXPECT_GT(t->position().y, 0.0f);

    // Binding cancels whatever the handle holds before it stores the new id. Here both are the
    // same tween, so it is stopped and the handle is left with the id of a dead one.
    TweenExt::setTweenId(b, handle);
    EXPECT_FALSE(handle.isTweening()) << "binding the same tween twice stops it";
    EXPECT_TRUE(handle.ID.has_value()) << "the handle keeps its stale id";
    (void)a;
}

TEST_F(Handles, AStaleHandleLeavesTheSlotsNewTweenAlone) {
    // A table with a single slot forces the next tween to reuse the slot of the finished one,
    // which is the situation under test.
    engine::testing::EngineTest::engine().CreateModule<engine::TweenEngine>(1);
    GameObject* go = Make();
    TweenID handle;
    TweenExt::setTweenId(TweenExt::Tween(go, 0.0f, 1.0f).SetTime(0.0f), handle);
    StepFrames(1);
    TweenID other;
    TweenExt::setTweenId(TweenExt::Tween(go, 0.0f, 1.0f), other);
    // The low 16 bits of an id name the slot. The two ids differ in the bits above, which is how a
    // stale handle is told from the slot's present owner.
    EXPECT_EQ(handle.unwrapValue() & 0xFFFF, other.unwrapValue() & 0xFFFF) << "the same slot";
    ExpectError("full");
    // Two things happen here: the full table gives back an inert tween with id -1, and binding it
    // tries to cancel the handle's stale id, which must not hit the tween now in that slot.
    TweenExt::setTweenId(TweenExt::Tween(go, 0.0f, 1.0f).SetTime(0.0f), handle);
    EXPECT_EQ(handle.unwrapValue(), -1) << "table of one is full: inert";
    EXPECT_TRUE(other.isTweening());
}

TEST_F(Handles, PauseAndResumeThroughTheHandle) {
    GameObject* go = Make();
    TweenID handle;
    engine::Tween& tween = TweenExt::setTweenId(TweenExt::Tween(go, 0.0f, 1.0f).SetLoopPingPong(1), handle);
    // The forward half takes 32 frames at the default 0.5 s, so frame 40 is 8 frames into the way
    // back, where passed() falls.
    StepFrames(40); // backward half
    handle.Pause();
    EXPECT_TRUE(handle.pause);
    const float held = tween.passed();
    StepFrames(5);
    EXPECT_EQ(tween.passed(), held);
    handle.Resume();
    EXPECT_FALSE(handle.pause);
    StepFrames(1);
    EXPECT_LT(tween.passed(), held) << "it goes on backward";

    TweenID finished;
    TweenExt::setTweenId(TweenExt::Tween(go, 0.0f, 1.0f).SetTime(0.0f), finished);
    StepFrames(1);
    // On a tween that has ended, Pause must leave the flag clear, or the handle would claim to be
    // paused with nothing to resume.
    finished.Pause();
    EXPECT_FALSE(finished.pause) << "nothing to pause";
    finished.Resume();
    EXPECT_FALSE(finished.pause);
}

TEST_F(Handles, SkipToEndAndRatios) {
    GameObject* go = Make();
    engine::Transform* t = go->transform();
    int completions = 0;
    TweenID handle;
    TweenExt::setTweenId(TweenExt::TweenPos(t, Vector3(2, 4, 0), 1).SetOnComplete([&] { ++completions; }),
                         handle);
    StepFrames(3);
    // Writes the end position and ends the tween at once, without waiting for a frame.
    handle.SkipToEnd();
    EXPECT_TRUE(Vector3::ExactlyEquals(t->position(), {2, 4, 0}));
    EXPECT_FALSE(handle.isTweening());
    // With no live tween behind the handle there is nothing to move, and the result is null.
    EXPECT_EQ(handle.UpdateRatio(0.5f), nullptr);
    handle.SkipToEnd();

    engine::Tween& two = TweenExt::Tween(go, 0.0f, 1.0f).SetTime(2.0f);
    StepFrames(32);
    ASSERT_EQ(two.passed(), 0.5f);
    // The ratio is a share of the tween's time, so 1.0 means 2 s here. A jump that would reach or
    // pass the end is ignored as a whole, not clamped.
    TweenExt::AddRatio(two, 1.0f);
    EXPECT_EQ(two.passed(), 0.5f) << "0.5 + 2 is not below 2: nothing";
    // Adds 0.25 * 2 = 0.5 s to the 0.5 already passed, and the call itself takes one step of 1/64
    // s.
    TweenExt::AddRatio(two, 0.25f);
    EXPECT_EQ(two.passed(), 1.0f + 1.0f / 64.0f);
    StepFrames(100);
    // Skipping to the end does not run the completion callback, neither at the call nor in the
    // frames after it.
    EXPECT_EQ(completions, 0);
}

TEST_F(Handles, RelativeTargetsAreFixedAtTheCallAndValueTweensLastHalfASecond) {
    GameObject* go = Make();
    engine::Transform* t = go->transform();
    t->SetPosition({1, 0, 0});
    TweenExt::TweenPosBy(t, {2, 0, 0}, 0.5f).SetDelay(0.25f);
    // Moves the object during the delay. A target worked out when the tween begins would be 5 + 2
    // = 7, not 1 + 2 = 3.
    t->SetPosition({5, 0, 0});
    StepFrames(60);
    EXPECT_EQ(t->position().x, 3.0f) << "target = position at the call + offset";

    int64_t done = 0;
    TweenExt::Tween(go, 0.0f, 1.0f).SetOnComplete([&] { done = engine::Time::frameCount(); });
    const int64_t start = engine::Time::frameCount();
    StepFrames(40);
    EXPECT_EQ(done, start + 32);
    // The engine's own Value defaults to 1 s; the half second comes from the TweenExt form.
    EXPECT_EQ(engine::TweenEngine::Get().Value(go, 0.0f, 1.0f).time(), 1.0f);
}

TEST_F(Handles, SetRangeFlipAndFromAlpha) {
    GameObject* go = Make();
    engine::Tween& value = TweenExt::Tween(go, 0.0f, 1.0f);
    TweenExt::setRange(value, {3, 7});
    EXPECT_EQ(value.from().x, 3.0f);
    TweenExt::flip(value);
    EXPECT_EQ(value.from().x, 7.0f);
    EXPECT_EQ(value.to().x, 3.0f);
    float last = 0;
    value.SetOnUpdate([&](float v) { last = v; });
    StepFrames(32);
    EXPECT_EQ(last, 3.0f);

    engine::Tween& colour = TweenExt::Tween(go, engine::Color(1, 0, 0, 1), engine::Color(1, 0, 0, 1));
    // Both ends were the same colour, so only alpha now changes: halfway from 0.2 to 1 is 0.6.
    TweenExt::setFromAlpha(colour, 0.2f);
    engine::Color seen;
    colour.SetOnUpdateColor([&](engine::Color c) { seen = c; });
    StepFrames(16);
    EXPECT_NEAR(seen.a, 0.6f, 1e-6f);
    EXPECT_EQ(seen.r, 1.0f);
}

// Starts a repeating 2 s call on itself and records the frame of each call.
class Blinker : public engine::Behaviour {
public:
    TweenID every;
    std::vector<int64_t> calls;
    void Start() override {
        TweenExt::setTweenId(
            TweenExt::Every(this, 2.0f, [this] { calls.push_back(engine::Time::frameCount()); }), every);
    }
};

TEST_F(Handles, EveryKeepsItsPhaseUntilItsObjectGoes) {
    GameObject* go = Make();
    auto* blinker = go->AddComponent<Blinker>();
    StepFrames(384);
    // 2 s is 128 frames, so calls fall on its multiples with no drift from one repeat to the next.
    EXPECT_EQ(blinker->calls, (std::vector<int64_t>{128, 256, 384}));
    // The recorder is destroyed here and must not be read again. The 200 frames after it span more
    // than one interval, so a repeat that was still alive would come due.
    engine::DestroyImmediate(go);
    StepFrames(200);
}

TEST_F(Handles, AfterWithParameterGetsTheCompletionParameter) {
    GameObject* go = Make();
    int got = 0;
    TweenExt::After(go, 0.0f, [&](const engine::TweenParam& p) {
        // The cast needs the exact stored type and throws otherwise, so the parameter must be
        // passed as an int.
        got = std::any_cast<int>(p);
    }).SetOnCompleteParam(42);
    StepFrames(1);
    EXPECT_EQ(got, 42) << "0 s: the next pass";
}

TEST_F(Handles, StopMotionJumpsTenTimesPerSecondWithOneDriver) {
    GameObject* go = Make();
    engine::Transform* t = go->transform();
    TweenManualTime::LazyInit();
    // A second call must find the existing driver and not add another, as the count below shows.
    TweenManualTime::LazyInit();
    int drivers = 0;
    for (auto* object : engine::SceneManager::holder()->GetRootGameObjects())
        drivers += object->name == "~TweenManualTime" ? 1 : 0;
    EXPECT_EQ(drivers, 1);
    EXPECT_TRUE(engine::GameObject::Find("~TweenManualTime")->isStatic);

    StepFrames(1); // the driver starts
    // Scaled time stands still from here, so all movement seen below comes from the manual clock.
    engine::Time::SetTimeScale(0.0f);
    int jumps = 0;
    float last = 0;
    TweenExt::UseStopMotion(TweenExt::TweenPosX(t, 1, 1)).SetOnUpdate([&](float) {
        // Updates may come without movement, so only changes of position are counted: 64 frames
        // are 1 s, which gives ten jumps.
        if (t->position().x != last)
            ++jumps;
        last = t->position().x;
    });
    StepFrames(64);
    EXPECT_EQ(jumps, 10);
    EXPECT_EQ(t->position().x, 1.0f);

    GameObject* second = Make("second driver");
    second->AddComponent<TweenManualTime>();
    StepFrames(1);
    // The later driver removes itself within a frame, and the clock must keep running on the
    // first.
    EXPECT_EQ(second->GetComponent<TweenManualTime>(), nullptr) << "the first driver wins";
    engine::TweenEngine* tweens = engine::TweenEngine::TryGet();
    EXPECT_TRUE(tweens->manualClockRunning());
}

TEST_F(Handles, StopMotionKeepsAnUnscaledStep) {
    GameObject* go = Make();
    // The tween already ignores the time scale, and stop motion must respect that: it keeps its
    // unscaled mode and advances by the plain 1/64 s frame.
    engine::Tween& tween = TweenExt::UseStopMotion(TweenExt::Tween(go, 0.0f, 1.0f).SetIgnoreTimeScale());
    EXPECT_EQ(tween.timeMode(), engine::TweenTimeMode::Unscaled);
    StepFrames(1);
    EXPECT_EQ(tween.passed(), 1.0f / 64.0f);
}

} // namespace
