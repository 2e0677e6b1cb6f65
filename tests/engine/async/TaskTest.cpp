/*
 * Pins down when Task coroutines start, resume, fail, get cancelled and are destroyed, by
 * comparing the frame numbers or journal entries they leave with exact expected values. Small
 * coroutines receive pointers to a test's locals, run up to their first wait when called, and go
 * on as StepFrames advances the engine. The expected numbers rest on frames of 1/64 s and on a
 * count that starts at 0 in each test. Later parts combine tasks through WhenAny and WhenAll, then
 * shut the engine down with waits still pending.
 */
#include "engine/async/Task.h"
#include "engine/async/Waits.h"
#include "engine/async/When.h"
#include "support/EngineTest.h"

#include <string>
#include <vector>

using namespace engine;

namespace {

using Frames = std::vector<int64_t>;

class Tasks : public engine::testing::EngineTest {
protected:
    int64_t frame() { return Time::frameCount(); }
};

Task<void> AfterDelay(int64_t ms, Frames* out, bool unscaled = false, Timing timing = Timing::Update) {
    co_await Delay(ms, unscaled, timing);
    out->push_back(Time::frameCount());
}

Task<void> AfterFrames(int frames, Frames* out) {
    co_await DelayFrame(frames);
    out->push_back(Time::frameCount());
}

TEST_F(Tasks, EagerUntilTheFirstSuspension) {
    std::vector<std::string> journal;
    // The lambda captures nothing and takes its state as a parameter. Parameters are copied into
    // the coroutine frame, while captures stay in the closure object, which may be gone when the
    // body resumes.
    auto body = [](std::vector<std::string>* j) -> Task<void> {
        j->push_back("before");
        co_await NextFrame();
        j->push_back("after");
    };
    Task<void> task = body(&journal);
    EXPECT_EQ(journal, (std::vector<std::string>{"before"}));
    EXPECT_FALSE(task.IsCompleted());
    StepFrames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"before", "after"}));
    EXPECT_TRUE(task.IsCompletedSuccessfully());
}

// The expected frames are the delay divided by 15.625 ms, rounded up, and at least 1. So 62 ms
// takes 4 frames (62.5 ms), 63 ms takes 5, and 500 ms is exactly 32 with no extra frame for a
// remainder of zero.
struct DelayCase {
    int64_t ms;
    int64_t framesLater;
};

TEST_F(Tasks, DelaysResumeAtTheFirstTickWhereNothingRemains) {
    // dt 1/64 s = 15.625 ms; the registration frame never counts.
    const DelayCase cases[] = {{0, 1},  {1, 1},  {15, 1}, {16, 2},  {31, 2},
                               {32, 3}, {62, 4}, {63, 5}, {500, 32}};
    for (const DelayCase& c : cases) {
        SCOPED_TRACE(c.ms);
        Frames resumed;
        int64_t start = frame();
        AfterDelay(c.ms, &resumed).Forget();
        EXPECT_TRUE(resumed.empty()) << "never inline";
        StepFrames(c.framesLater + 1);
        ASSERT_EQ(resumed.size(), 1u);
        EXPECT_EQ(resumed[0], start + c.framesLater);
    }
}

class StartsADelay : public Behaviour {
public:
    void Start() override {
        startFrame = Time::frameCount();
        Run(this).Forget();
    }
    static Task<void> Run(StartsADelay* self) {
        co_await Delay(62);
        self->resumedFrame = Time::frameCount();
    }
    int64_t startFrame = 0;
    int64_t resumedFrame = 0;
};

TEST_F(Tasks, SixtyTwoMillisecondsFromStartInFrameNResumeInFrameNPlus4) {
    auto* b = GameObject::Create("b")->AddComponent<StartsADelay>();
    StepFrames(6);
    EXPECT_EQ(b->startFrame, 1);
    EXPECT_EQ(b->resumedFrame, 5);
}

TEST_F(Tasks, TimeScaleZeroHoldsScaledDelaysOnly) {
    Frames scaled, unscaled, frames;
    StepFrames(1);
    Time::SetTimeScale(0.0f);
    // All three waits are registered in frame 1. 100 ms needs 7 frames, so the unscaled one ends
    // in frame 8, and the frame count of 3 ends in frame 4 because it does not look at time at
    // all.
    AfterDelay(100, &scaled).Forget();
    AfterDelay(100, &unscaled, true).Forget();
    AfterFrames(3, &frames).Forget();
    StepFrames(20);
    EXPECT_TRUE(scaled.empty());
    EXPECT_EQ(unscaled, Frames{8});
    EXPECT_EQ(frames, Frames{4});
    Time::SetTimeScale(1.0f);
    StepFrames(8);
    // The held delay gathered nothing while the scale was 0: it still needs its full 7 frames,
    // counted from frame 21.
    EXPECT_EQ(scaled, Frames{28});
}

TEST_F(Tasks, FixedUpdateDelaysCountFixedSteps) {
    Time::SetFixedDeltaTime(0.0078125f); // two fixed steps per frame
    Frames resumed;
    AfterDelay(20, &resumed, false, Timing::FixedUpdate).Forget();
    StepFrames(3);
    // Frame 1's two steps (15.625 ms), then frame 2's first step passes 20 ms.
    EXPECT_EQ(resumed, Frames{2});
}

TEST_F(Tasks, DelayFrameCountsFromTheRegistrationFrame) {
    Frames resumed;
    StepFrames(2);
    AfterFrames(0, &resumed).Forget();
    AfterFrames(1, &resumed).Forget();
    AfterFrames(3, &resumed).Forget();
    StepFrames(4);
    // A count of 0 behaves like 1, since a wait registered in frame 2 cannot resume before frame
    // 3.
    EXPECT_EQ(resumed, (Frames{3, 3, 5}));
}

Task<void> EndOfFrameTwice(Frames* out) {
    co_await EndOfFrame();
    out->push_back(Time::frameCount());
    co_await EndOfFrame();
    out->push_back(Time::frameCount());
}

Task<void> NextFrames(Frames* out) {
    for (int i = 0; i < 3; ++i) {
        co_await NextFrame();
        out->push_back(Time::frameCount());
    }
}

// Both coroutines start in the Update of frame 2. The end of that frame is still to come, so the
// first EndOfFrame resumes in frame 2 itself, while the second, registered during that pass, has
// to wait for frame 3. NextFrame moves on by one frame each time: 3, 4, 5.
TEST_F(Tasks, EndOfFrameTwiceSpansTwoFramesAndNextFrameAlwaysAdvances) {
    struct Starter : Behaviour {
        Frames end, next;
        void Update() override {
            if (Time::frameCount() == 2) {
                EndOfFrameTwice(&end).Forget();
                NextFrames(&next).Forget();
            }
        }
    };
    auto* s = GameObject::Create("s")->AddComponent<Starter>();
    StepFrames(6);
    EXPECT_EQ(s->end, (Frames{2, 3}));
    EXPECT_EQ(s->next, (Frames{3, 4, 5}));
}

Task<void> Tagged(int tag, std::vector<int>* out, bool again) {
    co_await NextFrame();
    out->push_back(tag);
    if (again) {
        // Registered during the pass: waits for the next pass even though it is due.
        co_await Delay(0);
        out->push_back(tag * 10);
    }
}

// Tags 1 and 3 register a new wait while the first pass is running. The pass works on the waits it
// began with, so 10 and 30 appear only after the second step, again in registration order.
TEST_F(Tasks, PassesVisitInRegistrationOrderOverASnapshot) {
    std::vector<int> order;
    Tagged(1, &order, true).Forget();
    Tagged(2, &order, false).Forget();
    Tagged(3, &order, true).Forget();
    StepFrames(1);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    StepFrames(1);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 10, 30}));
}

// Both waits fall due in frame 3, so only their places in the list decide the order: the older one
// has survived two passes and must still come before the one added after frame 1.
TEST_F(Tasks, NodesThatStayKeepTheirPlaceAheadOfNewOnes) {
    std::vector<int> order;
    auto waitMs = [](int64_t ms, int tag, std::vector<int>* out) -> Task<void> {
        co_await Delay(ms);
        out->push_back(tag);
    };
    waitMs(40, 1, &order).Forget(); // due in frame 3
    StepFrames(1);
    waitMs(20, 2, &order).Forget(); // registered in frame 1's aftermath, due in frame 3 too
    StepFrames(3);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

// Cancellation.

struct Probe {
    explicit Probe(std::vector<std::string>* j) : journal(j) {}
    // Leaves a journal entry when the coroutine's locals are destroyed, which shows that the body
    // was really unwound.
    ~Probe() { journal->push_back("destructor"); }
    std::vector<std::string>* journal;
};

Task<void> Cancellable(CancellationToken token, std::vector<std::string>* journal) {
    // Stands outside the try block, so it outlives the handler: "catch" is written first, and
    // "destructor" follows when the rethrown exception leaves the body.
    Probe probe(journal);
    try {
        co_await Delay(1000, token);
        journal->push_back("after");
    } catch (const OperationCanceled&) {
        journal->push_back("catch");
        // Rethrowing is what makes the task end as cancelled; a handler that swallowed the
        // exception would let it complete normally.
        throw;
    }
}

TEST_F(Tasks, CodeAfterACancelledWaitNeverRunsWhileCatchAndDestructorsDo) {
    std::vector<std::string> journal;
    CancellationTokenSource source;
    Task<void> task = Cancellable(source.Token(), &journal);
    StepFrames(2);
    // Cancelling resumes nobody by itself. The wait notices the request in the next frame's pass
    // and throws OperationCanceled into the body from there.
    source.Cancel();
    EXPECT_TRUE(journal.empty()) << "never inside Cancel()";
    StepFrames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"catch", "destructor"}));
    EXPECT_TRUE(task.IsCanceled());
}

TEST_F(Tasks, ACancelIsSeenAtTheNextTickOfTheWaitsTiming) {
    struct Canceller : Behaviour {
        CancellationTokenSource* source = nullptr;
        void Update() override {
            if (Time::frameCount() == 3)
                source->Cancel();
        }
    };
    // Update cancels in frame 3, when that frame's tick for this wait has already gone by, so the
    // exception arrives in frame 4, long before the 10 seconds are up.
    CancellationTokenSource source;
    GameObject::Create("c")->AddComponent<Canceller>()->source = &source;
    Frames ended;
    auto wait = [](CancellationToken token, Frames* out) -> Task<void> {
        try {
            co_await Delay(10'000, token);
        } catch (const OperationCanceled&) {
            out->push_back(Time::frameCount());
        }
    };
    wait(source.Token(), &ended).Forget();
    StepFrames(5);
    EXPECT_EQ(ended, Frames{4});
}

TEST_F(Tasks, AnAlreadyCancelledTokenEndsTheWaitAtOnce) {
    std::vector<std::string> journal;
    CancellationTokenSource source;
    source.Cancel();
    // The wait throws without suspending, so the whole body has already run when this call
    // returns, and no frame needs to be stepped.
    Task<void> task = Cancellable(source.Token(), &journal);
    EXPECT_EQ(journal, (std::vector<std::string>{"catch", "destructor"}));
    EXPECT_TRUE(task.IsCanceled());
    auto frames = [](CancellationToken token) -> Task<void> { co_await DelayFrame(3, token); };
    auto end = [](CancellationToken token) -> Task<void> { co_await EndOfFrame(token); };
    Task<void> a = frames(source.Token());
    Task<void> b = end(source.Token());
    EXPECT_TRUE(a.IsCanceled());
    EXPECT_TRUE(b.IsCanceled());
    EXPECT_EQ(CancellationToken().IsCancellationRequested(), false) << "the default token never cancels";
}

// Fails only after the wait, so even 0 ms puts the throw at least one frame after the call, and
// the caller always gets a task that is still running.
Task<void> Fails(int64_t ms, std::string what) {
    co_await Delay(ms);
    throw std::runtime_error(what);
}

// The second wait begins with a token that is already cancelled, so the task ends as cancelled in
// the same frame in which the first delay runs out.
Task<void> CancelledAfter(int64_t ms) {
    CancellationTokenSource source;
    co_await Delay(ms);
    source.Cancel();
    co_await Delay(0, source.Token());
}

TEST_F(Tasks, ForgetEndsSilentlyOnCancellationAndLogsOneLineOnFailure) {
    CancelledAfter(10).Forget();
    Fails(10, "broken on purpose").Forget();
    ExpectError("broken on purpose");
    StepFrames(3);
    EXPECT_EQ(CountLogs("broken on purpose", LogLevel::Error), 1);
    EXPECT_EQ(CountLogs("", LogLevel::Error), 1);
}

TEST_F(Tasks, ADroppedTaskRunsOnAndAnUnobservedFailureIsReportedOnce) {
    Frames resumed;
    { (void)AfterDelay(20, &resumed); }
    StepFrames(3);
    // Discarding the handle neither cancels nor destroys a running task: the 20 ms delay still
    // ends in frame 2.
    EXPECT_EQ(resumed, Frames{2}) << "dropped, not destroyed";

    ExpectError("kept but never awaited");
    {
        // While this handle exists somebody could still await it and receive the exception, so the
        // failure is held back. The log entry appears when the handle is destroyed at the end of
        // the block.
        Task<void> kept = Fails(0, "kept but never awaited");
        StepFrames(2);
        EXPECT_TRUE(kept.IsFaulted());
        EXPECT_EQ(CountLogs("kept but never awaited"), 0) << "reported when nobody can observe it any more";
    }
    EXPECT_EQ(CountLogs("kept but never awaited", LogLevel::Error), 1);
}

Task<int> Answer(int64_t ms, int value) {
    co_await Delay(ms);
    co_return value;
}

// The first answer arrives in frame 1, and the 30 ms task started there ends 2 frames later, in
// frame 3. Each entry carries the frame in which the awaited task finished, so resuming the
// awaiter costs no extra frame.
Task<int> Sum(std::vector<std::string>* journal) {
    int a = co_await Answer(0, 20);
    journal->push_back("a " + std::to_string(Time::frameCount()));
    Task<int> b = Answer(30, 22);
    int bValue = co_await b;
    journal->push_back("b " + std::to_string(Time::frameCount()));
    // A result stays in its task and can be awaited again without waiting. The sum is 20 + 22 + 22
    // - 22 = 42.
    int again = co_await b;
    co_return a + bValue + again - 22;
}

TEST_F(Tasks, AwaitingReturnsTheValueAndAFinishingTaskResumesItsAwaiterInline) {
    std::vector<std::string> journal;
    Task<int> sum = Sum(&journal);
    StepFrames(4);
    EXPECT_EQ(journal, (std::vector<std::string>{"a 1", "b 3"}));
    ASSERT_TRUE(sum.IsCompletedSuccessfully());
    auto read = [](Task<int>* t, int* out) -> Task<void> { *out = co_await *t; };
    int value = 0;
    read(&sum, &value).Forget();
    EXPECT_EQ(value, 42) << "a finished task answers at once";
}

Task<void> Rethrows(std::vector<std::string>* journal) {
    try {
        // The exception keeps its type across the await, so the handler can catch
        // std::runtime_error itself.
        co_await Fails(0, "inner");
    } catch (const std::runtime_error& error) {
        journal->push_back(error.what());
    }
}

TEST_F(Tasks, AwaitingAFailedTaskRethrows) {
    std::vector<std::string> journal;
    Rethrows(&journal).Forget();
    StepFrames(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"inner"}));
}

// WhenAny and WhenAll.

Task<void> Race(std::vector<std::string>* journal) {
    Task<int> slow = Answer(100, 1);
    Task<int> fast = Answer(20, 2);
    // The tasks are named variables because both are awaited again below. The answer is the
    // zero-based position among the arguments: fast stands at 1 and ends in frame 2, while slow
    // runs on until frame 7.
    int index = co_await WhenAny(slow, fast);
    journal->push_back("first " + std::to_string(index) + " at " + std::to_string(Time::frameCount()));
    int value = co_await fast;
    journal->push_back("value " + std::to_string(value));
    int late = co_await slow;
    journal->push_back("late " + std::to_string(late) + " at " + std::to_string(Time::frameCount()));
}

TEST_F(Tasks, WhenAnyAnswersTheFirstAndLosersRunOn) {
    std::vector<std::string> journal;
    Race(&journal).Forget();
    StepFrames(10);
    EXPECT_EQ(journal, (std::vector<std::string>{"first 1 at 2", "value 2", "late 1 at 7"}));
}

TEST_F(Tasks, WhenAnyOfFinishedInputsAnswersAtOnceLowestIndexFirst) {
    int index = -1;
    auto run = [](int* out) -> Task<void> {
        Task<int> a = Answer(50, 1);
        Task<int> b = Answer(0, 2);
        Task<int> c = Answer(0, 3);
        // The two 0 ms answers were registered earlier and are due in the same pass, so both are
        // finished when this resumes. WhenAny then finds positions 1 and 2 done and returns 1
        // without another frame.
        co_await NextFrame();
        *out = co_await WhenAny(a, b, c);
    };
    run(&index).Forget();
    StepFrames(1);
    EXPECT_EQ(index, 1);
}

Task<void> RaceAgainstFailure(std::vector<std::string>* journal) {
    try {
        co_await WhenAny(Fails(10, "first failure"), Answer(100, 1));
    } catch (const std::exception& error) {
        journal->push_back(error.what());
    }
}

TEST_F(Tasks, WhenAnyRethrowsWhenTheFirstToFinishFailed) {
    std::vector<std::string> journal;
    RaceAgainstFailure(&journal).Forget();
    // Runs past the failure in frame 1 and also past the end of the losing task in frame 7.
    StepFrames(12);
    EXPECT_EQ(journal, (std::vector<std::string>{"first failure"}));
}

Task<void> LoserCancelledLater(CancellationToken token, Frames* out) {
    co_await Delay(500, token);
    out->push_back(Time::frameCount());
}

Task<void> RaceWithDelayAndLoser(CancellationToken token, std::vector<std::string>* journal) {
    // The null output is never written through, because the test cancels the token long before the
    // 500 ms are over. The second argument is a bare wait and not a Task; WhenAny takes both.
    int index = co_await WhenAny(LoserCancelledLater(token, nullptr), Delay(20));
    journal->push_back("won " + std::to_string(index));
}

TEST_F(Tasks, ALoserCancelledLaterLogsNothingAndAFailingOneLogsOneLine) {
    std::vector<std::string> journal;
    CancellationTokenSource source;
    RaceWithDelayAndLoser(source.Token(), &journal).Forget();
    StepFrames(3);
    EXPECT_EQ(journal, (std::vector<std::string>{"won 1"}));
    // The race is over by now, so this cancels a task nobody awaits any more. Unlike a failure,
    // that is a quiet end.
    source.Cancel();
    StepFrames(2);
    EXPECT_EQ(CountLogs("", LogLevel::Error), 0);

    auto race = [](std::vector<std::string>* j) -> Task<void> {
        // The 0 ms answer wins in frame 1 and the loser throws in frame 4. No awaiter is left to
        // receive that exception, so it goes to the log.
        int index = co_await WhenAny(Fails(50, "loser failed"), Answer(0, 1));
        j->push_back("won " + std::to_string(index));
    };
    ExpectError("loser failed");
    race(&journal).Forget();
    StepFrames(6);
    EXPECT_EQ(journal.back(), "won 1");
    EXPECT_EQ(CountLogs("loser failed", LogLevel::Error), 1);
}

Task<void> All(std::vector<std::string>* journal) {
    Task<int> a = Answer(50, 1);
    Task<void> b = Fails(10, "b failed");
    Task<void> c = Fails(30, "c failed");
    Task<int> d = Answer(20, 4);
    try {
        // The tasks end in frames 4, 1, 2 and 2. The failure of b is known in frame 1 but is
        // thrown only when a, the slowest, is done in frame 4. Only one exception can be thrown,
        // so the one from c is logged instead.
        co_await WhenAll(a, b, c, d);
    } catch (const std::exception& error) {
        journal->push_back(std::string(error.what()) + " at " + std::to_string(Time::frameCount()));
    }
    // The exception from WhenAll does not use up the other results: a still holds its value and
    // hands it over at once.
    int value = co_await a;
    journal->push_back("a " + std::to_string(value));
}

TEST_F(Tasks, WhenAllWaitsForAllThenRethrowsTheFirstFailureAndLogsTheOthers) {
    std::vector<std::string> journal;
    ExpectError("c failed");
    All(&journal).Forget();
    StepFrames(6);
    EXPECT_EQ(journal, (std::vector<std::string>{"b failed at 4", "a 1"}));
    EXPECT_EQ(CountLogs("c failed", LogLevel::Error), 1);
    EXPECT_EQ(CountLogs("b failed", LogLevel::Error), 0);
}

TEST_F(Tasks, WhenAllOfFinishedInputsCompletesAtOnce) {
    bool done = false;
    auto run = [](bool* out) -> Task<void> {
        // One input is finished from the start, but the 0 ms answer is not, so the flag stays
        // false until frame 1 and is then set in the same frame in which that last input ends.
        co_await WhenAll(CompletedTask(), Answer(0, 1));
        *out = true;
    };
    run(&done).Forget();
    EXPECT_FALSE(done);
    StepFrames(1);
    EXPECT_TRUE(done);
}

// Shutdown.

struct Counted {
    // Counts the Counted objects alive. Each one is a local of a coroutine, so the number tells
    // how many of those coroutine frames still exist.
    static int& alive() {
        static int count = 0;
        return count;
    }
    Counted() { ++alive(); }
    ~Counted() { --alive(); }
};

Task<void> Inner(int64_t ms) {
    Counted counted;
    co_await Delay(ms);
}

Task<void> Outer() {
    Counted counted;
    co_await WhenAny(Inner(100'000), DelayFrame(100'000));
}

TEST_F(Tasks, ShutdownDestroysSuspendedFramesUnresumed) {
    // The counter is static and shared by the whole process, so it is reset before use.
    Counted::alive() = 0;
    Outer().Forget();
    (void)Inner(5000);
    Task<void> held = Inner(5000);
    StepFrames(2);
    // One each for Outer, the Inner inside its race, the dropped Inner and the held one.
    EXPECT_EQ(Counted::alive(), 4);
    EXPECT_GT(Scheduler::Get().waiting(), 0u);
    ShutdownEngine();
    EXPECT_EQ(Counted::alive(), 1) << "the held task's frame waits for its owner";
    // Assigning an empty task gives up the last handle. With the engine shut down this destroys
    // the suspended frame and its local, whereas a task dropped while the engine runs carries on.
    held = Task<void>();
    EXPECT_EQ(Counted::alive(), 0);
}

} // namespace
