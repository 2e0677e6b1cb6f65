/*
 * Drives the tween engine through whole frames and checks the exact frame, value and log each rule
 * produces. StepFrames advances the engine by 1/64 s a frame, so a duration times 64, rounded up,
 * gives the frames it takes: 0.5 s is 32. Tests start tweens through the shared TweenEngine, step,
 * then look at the tween or at what its callbacks recorded. A tween's slot is freed when it ends
 * and may be used again, so tests copy the id beforehand and ask about the id afterwards, not
 * through the old reference.
 */
#include "support/EngineTest.h"

#include "engine/core/Component.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenEngine.h"

#include <cmath>
#include <limits>
#include <vector>

using namespace engine;

namespace {

// Tests reach the engine through Get() and make plain objects as tween targets; Frame() is what
// callbacks record to prove when they ran.
class Tweens : public engine::testing::EngineTest {
protected:
    TweenEngine& tweens() { return TweenEngine::Get(); }
    GameObject* Make(const char* name = "mover") { return GameObject::Create(name); }
    static int64_t Frame() { return Time::frameCount(); }
};

// A tween made before the frame's Step gets its first step in that frame, as one made in its Update.
TEST_F(Tweens, FrameFactsAtOneSixtyFourth) {
    // Repeats carry their overshoot into the next leg. A 0.1 s leg is 6.4 frames, so the ends fall
    // at 6.4, 12.8 and 19.2, which round up to 7, 13 and 20; restarting from zero each time would
    // give 7, 14 and 21. The leading 1 in flicker comes from the start callback.
    GameObject* go = Make();
    int64_t moveDone = 0, delayedDone = 0;
    std::vector<int64_t> every, flicker;
    tweens().Move(go->transform(), {4, 0, 0}, 0.5f).SetOnComplete([&] { moveDone = Frame(); });
    tweens().Value(go, 0.0f, 1.0f, 0.3f).SetDelay(0.2f).SetOnComplete([&] { delayedDone = Frame(); });
    tweens().DelayedCall(go, 2.0f, [&] { every.push_back(Frame()); }).SetRepeat(-1).SetOnCompleteOnRepeat();
    tweens()
        .DelayedCall(go, 0.1f, [&] { flicker.push_back(Frame()); })
        .SetRepeat(3)
        .SetOnCompleteOnRepeat()
        .SetOnStart([&] { flicker.push_back(Frame()); });
    // One frame short of the 32 that 0.5 s needs, so the move must still be under way.
    StepFrames(31);
    EXPECT_EQ(moveDone, 0);
    EXPECT_LT(go->transform()->position().x, 4.0f);
    StepFrames(1);
    EXPECT_EQ(moveDone, 32);
    EXPECT_EQ(go->transform()->position().x, 4.0f) << "the end value is written exactly";
    StepFrames(400);
    EXPECT_EQ(delayedDone, 33) << "13 delay steps, then 20";
    EXPECT_EQ(every, (std::vector<int64_t>{128, 256, 384}));
    EXPECT_EQ(flicker, (std::vector<int64_t>{1, 7, 13, 20}));
}

// A leg is one run in one direction, so ping-pong 2 makes four legs and ends back at 0. Each leg
// here lasts 0.25 s, or 16 frames.
TEST_F(Tweens, LoopsCountLegs) {
    GameObject* go = Make();
    struct Case {
        const char* name;
        std::function<void(Tween&)> loop;
        int legs;
        float endValue;
    };
    const Case cases[] = {
        {"once", [](Tween& t) { t.SetLoopOnce(); }, 1, 1.0f},
        {"repeat 3", [](Tween& t) { t.SetRepeat(3); }, 3, 1.0f},
        {"ping-pong 2", [](Tween& t) { t.SetLoopPingPong(2); }, 4, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int legs = 0;
        float last = -1;
        Tween& tween = tweens().Value(go, 0.0f, 1.0f, 0.25f).SetOnUpdate([&](float v) { last = v; });
        c.loop(tween);
        // Without SetOnCompleteOnRepeat the callback would not report the legs before the last,
        // and the count could not match.
        tween.SetOnCompleteOnRepeat().SetOnComplete([&] { ++legs; });
        const int32_t id = tween.id();
        StepFrames(16 * c.legs - 1);
        EXPECT_TRUE(tweens().IsTweening(id));
        StepFrames(1);
        EXPECT_FALSE(tweens().IsTweening(id));
        EXPECT_EQ(legs, c.legs);
        EXPECT_EQ(last, c.endValue);
        // Extra frames show that no further leg starts once the count is used up.
        StepFrames(40);
        EXPECT_EQ(legs, c.legs);
    }
}

// Frame 20 is 4 frames into the backward leg, which ends at frame 32. Lowering the count to 1 must
// let that leg finish: the tween is still live at 31 and gone at 32.
TEST_F(Tweens, LoopCountOneEndsARunningPingPongAfterItsLeg) {
    GameObject* go = Make();
    Tween& tween = tweens().Value(go, 0.0f, 1.0f, 0.25f).SetLoopPingPong(-1);
    const int32_t id = tween.id();
    StepFrames(20); // into the backward leg
    EXPECT_EQ(tween.direction(), -1);
    tween.SetLoopCount(1);
    StepFrames(11);
    EXPECT_TRUE(tweens().IsTweening(id));
    StepFrames(1);
    EXPECT_FALSE(tweens().IsTweening(id));
}

// All four tweens step through the same 16 frames with time scale 0, so only the clock each one
// reads can tell them apart. Unscaled time gives 16/64 = 0.25, and frame mode counts 16 whole
// frames.
TEST_F(Tweens, TimeModes) {
    GameObject* go = Make();
    Time::SetTimeScale(0.0f);
    Tween& scaled = tweens().Value(go, 0.0f, 1.0f, 1.0f);
    Tween& unscaled = tweens().Value(go, 0.0f, 1.0f, 1.0f).SetIgnoreTimeScale();
    Tween& frames = tweens().Value(go, 0.0f, 100.0f, 100.0f).SetUseFrames();
    Tween& noClock = tweens().Value(go, 0.0f, 1.0f, 1.0f).SetUseManualTime();
    EXPECT_FALSE(unscaled.HasTimeFlag(TweenTimeMode::Scaled));
    EXPECT_EQ(frames.timeMode(), TweenTimeMode::Frames);
    StepFrames(16);
    EXPECT_EQ(scaled.value().x, 0.0f) << "time scale 0 holds scaled tweens";
    EXPECT_EQ(unscaled.value().x, 0.25f);
    EXPECT_EQ(frames.value().x, 16.0f);
    EXPECT_EQ(noClock.value().x, 0.0f) << "no manual clock, no motion";

    // Unscaled wins over manual: the first flag set in the order normal, unscaled, frames, manual.
    Tween& both = tweens().Value(go, 0.0f, 1.0f, 1.0f).SetUseManualTime().SetIgnoreTimeScale();
    EXPECT_EQ(both.timeMode(), TweenTimeMode::Unscaled);
}

// The manual clock moves only when another 0.1 s, or 6.4 frames, has built up, so the jumps fall
// on multiples of 6.4 rounded up: 7, 13, 20, 26, 32 and so on to 64. The time scale of 0 must not
// hold it back.
TEST_F(Tweens, ManualClockStepsByATenthTenTimesASecondAtAnyTimeScale) {
    GameObject* go = Make();
    tweens().SetManualClockRunning(true);
    Time::SetTimeScale(0.0f);
    Tween& a = tweens().Value(go, 0.0f, 1.0f, 1.0f).SetUseManualTime();
    std::vector<int64_t> jumps;
    float lastA = 0;
    a.SetOnUpdate([&](float v) {
        // Only a changed value is recorded, so an update call on a frame between clock steps does
        // not count as a jump.
        if (v != lastA)
            jumps.push_back(Frame());
        lastA = v;
    });
    const int32_t id = a.id();
    StepFrames(10);
    Tween& b = tweens().Value(go, 0.0f, 1.0f, 1.0f).SetUseManualTime();
    std::vector<int64_t> jumpsB;
    b.SetOnUpdate([&](float v) {
        if (v != 0.0f)
            jumpsB.push_back(Frame());
    });
    StepFrames(54);
    EXPECT_EQ(jumps, (std::vector<int64_t>{7, 13, 20, 26, 32, 39, 45, 52, 58, 64}));
    EXPECT_FALSE(tweens().IsTweening(id)) << "ten jumps of 0.1 s end a 1 s tween";
    // The second tween is made after frame 10. A clock of its own would first move it at frame 17;
    // the shared one does so at 13.
    EXPECT_EQ(jumpsB.front(), 13) << "a later tween steps in the same passes";
}

// Pausing sets the direction to 0, which stops the passed time but not the delay. The 0.25 s delay
// is 16 frames, so it is used up during the pause and the first step after Resume already moves
// the tween by 1/64 s.
TEST_F(Tweens, PauseWorksByDirectionAndStillEatsTheDelay) {
    GameObject* go = Make();
    Tween& tween = tweens().Value(go, 0.0f, 1.0f, 0.5f).SetDelay(0.25f);
    const int32_t id = tween.id();
    tweens().Pause(id);
    EXPECT_EQ(tween.direction(), 0);
    StepFrames(16);
    EXPECT_LE(tween.delay(), 0.0f) << "the delay ran down while paused";
    EXPECT_EQ(tween.passed(), 0.0f);
    tweens().Resume(id);
    StepFrames(1);
    EXPECT_EQ(tween.passed(), 1.0f / 64.0f);

    Tween& pingPong = tweens().Value(go, 0.0f, 1.0f, 0.25f).SetLoopPingPong(1);
    StepFrames(20);
    tweens().Pause(pingPong.id());
    const float held = pingPong.passed();
    StepFrames(5);
    EXPECT_EQ(pingPong.passed(), held);
    tweens().Resume(pingPong.id());
    // Resume has to bring back the direction held before the pause; always setting 1 would turn
    // this leg around.
    EXPECT_EQ(pingPong.direction(), -1) << "the backward half resumes backward";
}

// A skip ends the tween at its final value without calling onComplete. For one ping-pong the final
// value is its start, (3, 0, 0), which the first move left behind. A tween that is waiting or
// paused is ended too, but leaves the position untouched.
TEST_F(Tweens, SkipToEndLandsExactlyAndNeverCompletes) {
    GameObject* go = Make();
    Transform* t = go->transform();
    int completions = 0;
    auto done = [&] { ++completions; };

    // OutBack runs past its target on the way, so an exact landing shows the skip writes the end
    // value and not an eased sample near it.
    Tween& running = tweens().Move(t, {3, 0, 0}, 1.0f).SetEase(Easing::OutBack).SetOnComplete(done);
    StepFrames(10);
    tweens().SkipToEnd(running.id());
    EXPECT_TRUE(Vector3::ExactlyEquals(t->position(), {3, 0, 0}));

    Tween& pingPong = tweens().Move(t, {5, 0, 0}, 0.25f).SetLoopPingPong(1).SetOnComplete(done);
    StepFrames(8); // forward half: the skip must not land a step past the start
    tweens().SkipToEnd(pingPong.id());
    EXPECT_TRUE(Vector3::ExactlyEquals(t->position(), {3, 0, 0}));

    Tween& waiting = tweens().Move(t, {9, 0, 0}, 1.0f).SetDelay(1.0f).SetOnComplete(done);
    StepFrames(3);
    tweens().SkipToEnd(waiting.id());
    Tween& paused = tweens().Move(t, {9, 0, 0}, 1.0f).SetOnComplete(done);
    tweens().Pause(paused.id());
    StepFrames(3);
    tweens().SkipToEnd(paused.id());
    EXPECT_TRUE(Vector3::ExactlyEquals(t->position(), {3, 0, 0})) << "a delay or pause keeps the value";
    StepFrames(100);
    EXPECT_EQ(completions, 0);
    // The delayed move alone would need 128 frames and the paused one would never end, so a count
    // of 0 here shows that the skips removed them.
    EXPECT_EQ(tweens().liveCount(), 0);
}

// The jump sets the passed time to the ratio of the duration and then runs one step: 0.5 of 2 s is
// 1, plus 1/64. At ratio 1 the passed time stays at 2, and the tween remains live with no
// completion. The value runs from 0 to 2 over 2 s, so it equals the passed time.
TEST_F(Tweens, GoToRatioAddsOneStepWithoutEnding) {
    GameObject* go = Make();
    int completions = 0;
    Tween& tween = tweens().Value(go, 0.0f, 2.0f, 2.0f).SetOnComplete([&] { ++completions; });
    StepFrames(1);
    tweens().GoToRatio(tween, 1.0f);
    EXPECT_EQ(tween.passed(), 2.0f);
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(tweens().IsTweening(tween.id()));
    tweens().GoToRatio(tween, 0.5f);
    EXPECT_EQ(tween.passed(), 1.0f + 1.0f / 64.0f);
    EXPECT_EQ(tween.value().x, 1.0f + 1.0f / 64.0f);
}

TEST_F(Tweens, AbsoluteStartsAreReadWhenTheDelayHasPassed) {
    GameObject* go = Make();
    Transform* t = go->transform();
    Tween& tween = tweens().Move(t, {10, 0, 0}, 1.0f).SetDelay(0.5f);
    StepFrames(5);
    // The object is moved while the 32-frame delay is still running; a start read when the tween
    // was made would be 0 instead of 6.
    t->SetPosition({6, 0, 0});
    StepFrames(40);
    EXPECT_EQ(tween.from().x, 6.0f);
    EXPECT_GT(t->position().x, 6.0f);

    Tween& value = tweens().Value(go, 0.0f, 1.0f, 1.0f);
    // StartFrom marks the start as already read, so a later step does not replace 0.5. The step it
    // runs covers 1/64 of the remaining 0.5.
    tweens().StartFrom(value, {0.5f, 0, 0, 0});
    EXPECT_TRUE(value.initialised());
    EXPECT_EQ(value.value().x, 0.5f + 1.0f / 64.0f * 0.5f) << "the start stands and one step ran";
}

// A zero-length tween ends on its first step. By the time onComplete runs, its id must name
// nothing, so the callback can cancel that id or start another tween without touching the wrong
// one.
TEST_F(Tweens, CompletionRunsAfterTheSlotIsFree) {
    GameObject* go = Make();
    int32_t id = -1, next = -1;
    bool liveInside = true;
    Tween& tween = tweens().Value(go, 0.0f, 1.0f, 0.0f);
    id = tween.id();
    tween.SetOnComplete([&] {
        liveInside = tweens().IsTweening(id);
        tweens().Cancel(id); // harmless: it names nothing now
        next = tweens().Value(go, 0.0f, 1.0f, 1.0f).id();
    });
    StepFrames(1);
    EXPECT_FALSE(liveInside);
    ASSERT_GE(next, 0);
    EXPECT_TRUE(tweens().IsTweening(next));
    EXPECT_EQ(tweens().Lookup(next)->passed(), 0.0f) << "made during the pass, it waits for the next";
    StepFrames(1);
    EXPECT_EQ(tweens().Lookup(next)->passed(), 1.0f / 64.0f);
}

// The first tween cancels the second within the same pass. The lambda captures second by reference
// because the id is assigned only after the first tween is made.
TEST_F(Tweens, PassVisitsInCreationOrderAndSkipsTweensCancelledBeforeTheirTurn) {
    GameObject* go = Make();
    std::vector<int> order;
    int32_t second = -1;
    tweens().Value(go, 0.0f, 1.0f, 1.0f).SetOnUpdate([&](float) {
        order.push_back(1);
        tweens().Cancel(second);
    });
    second = tweens().Value(go, 0.0f, 1.0f, 1.0f).SetOnUpdate([&](float) { order.push_back(2); }).id();
    tweens().Value(go, 0.0f, 1.0f, 1.0f).SetOnUpdate([&](float) { order.push_back(3); });
    StepFrames(1);
    EXPECT_EQ(order, (std::vector<int>{1, 3}));
}

// The throw on the first update cancels the tween, so 80 frames, more than its 64, bring neither a
// second error nor a completion. The log must also name the object.
TEST_F(Tweens, CallbackExceptionIsOneErrorAndCancelsWithoutCompletion) {
    GameObject* go = Make("thrower");
    int completions = 0;
    Tween& tween = tweens()
                       .Value(go, 0.0f, 1.0f, 1.0f)
                       .SetOnUpdate([](float) { throw std::runtime_error("boom"); })
                       .SetOnComplete([&] { ++completions; });
    const int32_t id = tween.id();
    ExpectError("boom");
    StepFrames(80);
    EXPECT_EQ(CountLogs("boom"), 1);
    EXPECT_TRUE(HasLog("thrower"));
    EXPECT_FALSE(tweens().IsTweening(id));
    EXPECT_EQ(completions, 0);
}

// A tween ends when its object is destroyed or when Cancel is given that object, and neither calls
// onComplete. SetObject moves the tie: boundToC was made on a but goes with c. Deactivating a
// leaves its own move running to the end.
TEST_F(Tweens, RemovalEndsTweensSilentlyDeactivationDoesNot) {
    GameObject* a = Make("a");
    GameObject* b = Make("b");
    GameObject* c = Make("c");
    int completions = 0;
    auto done = [&] { ++completions; };
    const int32_t onA = tweens().Move(a->transform(), {1, 0, 0}, 0.5f).SetOnComplete(done).id();
    const int32_t onB = tweens().Value(b, 0.0f, 1.0f, 0.5f).SetOnComplete(done).id();
    const int32_t onC = tweens().DelayedCall(c, 0.5f, done).id();
    const int32_t boundToC = tweens().Value(a, 0.0f, 1.0f, 0.5f).SetObject(c).SetOnComplete(done).id();
    StepFrames(2);
    a->SetActive(false);
    Destroy(b);
    tweens().Cancel(c);
    StepFrames(1);
    EXPECT_TRUE(tweens().IsTweening(onA));
    EXPECT_FALSE(tweens().IsTweening(onB));
    EXPECT_FALSE(tweens().IsTweening(onC));
    EXPECT_FALSE(tweens().IsTweening(boundToC));
    StepFrames(40);
    EXPECT_EQ(completions, 1) << "only the inactive object's tween completes";
}

class Owner : public Behaviour {
public:
    int hits = 0;
};

// A tween lives as long as the object it was made on, so one put on the holder survives its
// starter. Its callback still runs, and touching the destroyed component through the Ref throws,
// which is logged as one error.
TEST_F(Tweens, HolderTweensOutliveTheirStarterAndTouchingItThrowsMissingReference) {
    GameObject* go = Make("starter");
    auto* owner = go->AddComponent<Owner>();
    Ref<Owner> ref(owner);
    GameObject* holder = tweens().Holder();
    EXPECT_EQ(holder->name, TweenEngine::kHolderName);
    EXPECT_EQ(holder, tweens().Holder());
    int completions = 0;
    const int32_t id = tweens()
                           .DelayedCall(holder, 0.25f,
                                        [ref, &completions] {
                                            // Counted before the Ref is used, because the next
                                            // statement throws and would skip it.
                                            ++completions;
                                            ref->hits++;
                                        })
                           .id();
    DestroyImmediate(go);
    ExpectError("destroyed");
    StepFrames(20);
    EXPECT_FALSE(tweens().IsTweening(id));
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(CountLogs("destroyed", LogLevel::Error), 1);
}

// A negative time and a NaN delay are each replaced by 0 at the call that sets them, with one
// error apiece; hence two expected errors.
TEST_F(Tweens, BadTimesBecomeZeroWithOneErrorNamingTheObject) {
    GameObject* go = Make("crate");
    ExpectError("crate");
    ExpectError("crate");
    Tween& tween = tweens().Value(go, 0.0f, 1.0f, -1.0f);
    EXPECT_EQ(tween.time(), 0.0f);
    tween.SetDelay(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(tween.delay(), 0.0f);
}

TEST_F(Tweens, IdsThatNameNothingDoNothingQuietly) {
    GameObject* go = Make();
    Tween& tween = tweens().Value(go, 0.0f, 1.0f, 1.0f);
    const int32_t live = tween.id();
    const int32_t stale = live;
    tweens().Cancel(stale);
    // Made after the cancel, so it may sit in the slot the stale id pointed to. It must come
    // through every call in the loop still live, with direction 1 and nothing logged.
    const int32_t fresh = tweens().Value(go, 0.0f, 1.0f, 1.0f).id();
    const int32_t sequenceId = tweens().sequenceIdBase() | (3 << 16);
    for (int32_t id : {stale, -1, -12345, sequenceId, std::numeric_limits<int32_t>::min()}) {
        EXPECT_FALSE(tweens().IsTweening(id));
        EXPECT_EQ(tweens().Lookup(id), nullptr);
        tweens().Cancel(id);
        tweens().Pause(id);
        tweens().Resume(id);
        tweens().SkipToEnd(id);
    }
    EXPECT_TRUE(tweens().IsTweening(fresh));
    EXPECT_EQ(tweens().Lookup(fresh)->direction(), 1);
    EXPECT_TRUE(logs().empty());
}

// Followers have no duration, so they stay live after reaching the target and end only when there
// is nothing to follow. The linear one moves 2 units a second: 32 frames, or 0.5 s, give 1.0.
TEST_F(Tweens, FollowersChaseWithoutCompleting) {
    GameObject* target = Make("target");
    target->transform()->SetPosition({10, 0, 0});
    GameObject* linear = Make("linear");
    GameObject* damp = Make("damp");
    GameObject* spring = Make("spring");
    const int32_t a =
        tweens().FollowLinear(linear->transform(), target->transform(), FollowProperty::X, 2.0f).id();
    tweens().FollowDamp(damp->transform(), target->transform(), FollowProperty::Position, 0.1f, 0.0f);
    tweens().FollowBounceOut(spring->transform(), target->transform(), FollowProperty::Position, 0.5f, 0.0f,
                             2.0f, 0.5f, 0.5f);
    StepFrames(32);
    EXPECT_FLOAT_EQ(linear->transform()->position().x, 1.0f) << "speed × dt per step";
    StepFrames(640);
    EXPECT_NEAR(damp->transform()->position().x, 10.0f, 1e-3f);
    EXPECT_NEAR(spring->transform()->position().x, 10.0f, 0.05f);
    EXPECT_TRUE(tweens().IsTweening(a));
    DestroyImmediate(target);
    StepFrames(1);
    EXPECT_FALSE(tweens().IsTweening(a)) << "nothing left to follow";
}

// Replaces the usual engine module with one of two slots, so that a third live tween finds the
// table full.
class SmallTable : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        engine::testing::EngineTest::SetUp();
        engine().CreateModule<TweenEngine>(2);
    }
    TweenEngine& tweens() { return TweenEngine::Get(); }
};

// With no slot left, the caller still gets a Tween to chain setters on, marked by id -1. Three
// attempts in one frame log one error; the next frame may log another, which makes two in all.
TEST_F(SmallTable, AFullTableAnswersAnInertTweenWithOneErrorPerFrame) {
    GameObject* go = GameObject::Create("busy");
    const int32_t a = tweens().Value(go, 0.0f, 1.0f, 1.0f).id();
    const int32_t b = tweens().Value(go, 0.0f, 1.0f, 1.0f).id();
    ExpectError("full");
    for (int i = 0; i < 3; ++i) {
        Tween& inert = tweens().Value(go, 0.0f, 1.0f, 1.0f).SetEase(Easing::InQuad).SetOnComplete([] {});
        EXPECT_EQ(inert.id(), -1);
    }
    StepFrames(1);
    ExpectError("full");
    tweens().Move(go->transform(), {1, 1, 1}, 1.0f);
    EXPECT_EQ(CountLogs("full"), 2);
    EXPECT_TRUE(tweens().IsTweening(a));
    EXPECT_TRUE(tweens().IsTweening(b));
}

// Both slots are filled and emptied on each of 50000 rounds. The low 16 bits of an id are the
// slot, so the rest has to change with each reuse, or an old id would name the new tween.
TEST_F(SmallTable, SoakOfAHundredThousandTweensThroughTwoSlots) {
    GameObject* go = GameObject::Create("soak");
    int32_t previous[2] = {-1, -1};
    int32_t stale = -1;
    int completions = 0;
    for (int i = 0; i < 50000; ++i) {
        for (int k = 0; k < 2; ++k) {
            const int32_t id =
                tweens().Value(go, 0.0f, 1.0f, 0.0f).SetOnComplete([&] { ++completions; }).id();
            ASSERT_GE(id, 0);
            const int slot = id & 0xFFFF;
            ASSERT_LT(slot, 2);
            ASSERT_NE(id, previous[slot]);
            previous[slot] = id;
        }
        if (stale >= 0) {
            ASSERT_FALSE(tweens().IsTweening(stale));
            tweens().Cancel(stale);
            ASSERT_TRUE(tweens().IsTweening(previous[0]) && tweens().IsTweening(previous[1]));
        }
        // Keeps one id from this round, taking the slots in turn, to cancel in the next round once
        // its slot holds a new tween.
        stale = previous[i % 2];
        StepFrames(1);
    }
    EXPECT_EQ(completions, 100000);
    EXPECT_EQ(tweens().liveCount(), 0);
}

// An empty curve eases linearly; a curve read with a non-finite key is refused before any tween uses it.
TEST_F(Tweens, CurveEaseWithoutKeysIsLinearAndNonFiniteKeysAreRefused) {
    GameObject* go = Make();
    float seen = -1;
    tweens().Value(go, 0.0f, 8.0f, 1.0f).SetEase(AnimationCurve{}).SetOnUpdate([&](float v) { seen = v; });
    StepFrames(16);
    EXPECT_FLOAT_EQ(seen, 2.0f);

    // The out tangent of 2 lifts the middle: 0.125 × 2 + 0.5 × 1 = 0.75, where a linear ease would
    // give 0.5.
    const AnimationCurve rise{{0, 0, 0, 2}, {1, 1, 0, 0}};
    float eased = -1;
    tweens().Value(go, 0.0f, 1.0f, 1.0f).SetEase(rise).SetOnUpdate([&](float v) { eased = v; });
    StepFrames(32);
    EXPECT_NEAR(eased, rise.Evaluate(0.5f), 1e-6f);
    EXPECT_NE(rise.Evaluate(0.5f), 0.5f) << "the tangents shape the ease";

    std::string error;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(AnimationCurve::FromKeys({{0, 0, 0, 0}, {1, 1, nan, 0}}, error));
    // The message counts keys from 0, so the second key is key 1.
    EXPECT_EQ(error, "key 1: a time, value or tangent is not a finite number");
    EXPECT_TRUE(AnimationCurve::FromKeys({{0, 0, 0, 0}, {1, 1, 0, 0}}, error));
}

} // namespace
