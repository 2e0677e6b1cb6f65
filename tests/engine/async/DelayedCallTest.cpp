/*
 * Checks that a DelayedCall fires in the same frame and order in which a coroutine awaiting the
 * same wait would resume, and that restarting, stopping, cancelling or destroying it drops the
 * call. Callbacks are plain functions with a void* for their state, so the tests hand over
 * addresses of locals that must outlive the pending call. Frame numbers written to a Journal, or
 * simple counters, show what ran while StepFrames drives the engine. The last test also checks
 * that a call used once can be started again without allocating.
 */
#include "engine/async/DelayedCall.h"
#include "engine/async/Task.h"
#include "engine/async/Waits.h"
#include "support/CountingAllocator.h"
#include "support/EngineTest.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace engine;

ZURI_COUNTING_ALLOCATOR()

namespace {

using Journal = std::vector<std::string>;

class DelayedCalls : public engine::testing::EngineTest {};

struct Marker {
    Journal* journal;
    std::string name;
    static void Call(void* self) {
        auto& marker = *static_cast<Marker*>(self);
        marker.journal->push_back(marker.name + " " + std::to_string(Time::frameCount()));
    }
};

// The name is taken by value because the coroutine outlives the expression that started it: its
// frame keeps a copy, while a reference could dangle after the first suspension. The journal is
// only pointed to and must outlive the wait.
Task<void> AwaitDelay(int64_t ms, bool unscaled, Timing timing, Journal* journal, std::string name) {
    co_await Delay(ms, unscaled, timing);
    journal->push_back(name + " " + std::to_string(Time::frameCount()));
}

Task<void> AwaitFrames(int frames, Journal* journal, std::string name) {
    co_await DelayFrame(frames);
    journal->push_back(name + " " + std::to_string(Time::frameCount()));
}

// A call ends where the awaitable of the same wait resumes: in the same frame and pass as a coroutine
// awaiting it, in registration order among the waits started before and after it.
TEST_F(DelayedCalls, EndWhereTheSameAwaitableWouldResume) {
    struct Case {
        const char* name;
        int64_t ms;
        int frames; // a frame count instead when not negative
        bool unscaled;
        Timing timing;
        float timeScale;
    };
    const Case cases[] = {
        {"0 ms", 0, -1, false, Timing::Update, 1},
        {"100 ms", 100, -1, false, Timing::Update, 1},
        {"100 ms half speed", 100, -1, false, Timing::Update, 0.5f},
        {"100 ms unscaled, held time", 100, -1, true, Timing::Update, 0},
        {"20 ms fixed", 20, -1, false, Timing::FixedUpdate, 1},
        {"50 ms late", 50, -1, false, Timing::LateUpdate, 1},
        {"0 frames", 0, 0, false, Timing::Update, 1},
        {"5 frames", 0, 5, false, Timing::Update, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Time::SetTimeScale(c.timeScale);
        Journal journal;
        auto start = [&](std::string name) {
            if (c.frames >= 0)
                AwaitFrames(c.frames, &journal, name).Forget();
            else
                AwaitDelay(c.ms, c.unscaled, c.timing, &journal, name).Forget();
        };
        // The call between two waits of its own kind, and the same wait awaited right after it.
        Marker marker{&journal, "call"};
        // Declared after the marker and journal it points to, so it is destroyed first and drops a
        // call still pending.
        DelayedCall call;
        StepFrames(3);
        start("before");
        if (c.frames >= 0)
            call.StartFrames(c.frames, {}, &Marker::Call, &marker);
        else
            call.StartDelay(c.ms, c.unscaled, c.timing, {}, &Marker::Call, &marker);
        EXPECT_TRUE(call.pending());
        start("twin");
        start("after");
        // Enough for the slowest case: 100 ms at half speed needs 200 ms of unscaled time, which
        // is 13 frames of 15.625 ms.
        StepFrames(20);
        EXPECT_FALSE(call.pending());
        ASSERT_EQ(journal.size(), 4u);
        // Takes the frame suffix from the first entry, for example " 10" from "before 10", so all
        // four must agree without the test fixing the frame itself.
        const std::string frame = journal[0].substr(journal[0].find(' '));
        EXPECT_EQ(journal, (Journal{"before" + frame, "call" + frame, "twin" + frame, "after" + frame}));
        Time::SetTimeScale(1);
    }
}

TEST_F(DelayedCalls, StartingAgainCancellingStoppingOrDestroyingDropsTheCall) {
    Journal journal;
    Marker marker{&journal, "called"};
    DelayedCall call;
    call.StartFrames(2, {}, &Marker::Call, &marker);
    StepFrames(1);
    call.StartFrames(2, {}, &Marker::Call, &marker); // from frame 1: due in frame 3, once
    StepFrames(4);
    // A single entry shows that the first start, due in frame 2, left nothing behind.
    EXPECT_EQ(journal, Journal{"called 3"});

    journal.clear();
    CancellationTokenSource source;
    call.StartDelay(50, false, Timing::Update, source.Token(), &Marker::Call, &marker);
    source.Cancel();
    // 50 ms would be due after 4 frames, so 8 frames show that the call is dropped and not merely
    // late.
    StepFrames(8);
    EXPECT_FALSE(call.pending());
    call.StartDelay(50, false, Timing::Update, source.Token(), &Marker::Call, &marker);
    EXPECT_FALSE(call.pending()) << "a cancelled token ends it at once";
    call.StartFrames(1, {}, &Marker::Call, &marker);
    call.Stop();
    {
        // Leaves the block with its call still pending, so only the destructor can drop it.
        DelayedCall gone;
        gone.StartFrames(1, {}, &Marker::Call, &marker);
    }
    StepFrames(3);
    EXPECT_TRUE(journal.empty());
}

// Starts its own call again from inside the callback, so a DelayedCall has to accept a new start
// while the old one is still being delivered. Calls 1 and 2 restart it and call 3 does not, which
// leaves spare frames in the test to expose a fourth.
struct Restarter {
    DelayedCall call;
    int calls = 0;
    static void Call(void* self) {
        auto& restarter = *static_cast<Restarter*>(self);
        if (++restarter.calls < 3)
            restarter.call.StartFrames(1, {}, &Restarter::Call, self);
    }
};

TEST_F(DelayedCalls, ACallMayStartItsNextWaitOrRemoveItsOwnerAndAThrowIsOneErrorLine) {
    Restarter restarter;
    restarter.call.StartFrames(1, {}, &Restarter::Call, &restarter);
    StepFrames(5);
    EXPECT_EQ(restarter.calls, 3) << "one call per frame, each starting the next";

    struct Owner {
        DelayedCall call;
    };
    auto owner = std::make_unique<Owner>();
    // The callback destroys the DelayedCall that is running it, so nothing may touch that object
    // once the callback returns. It receives the address of the unique_ptr, not of the Owner,
    // which is why the pointer reads null afterwards.
    owner->call.StartFrames(
        1, {}, [](void* self) { static_cast<std::unique_ptr<Owner>*>(self)->reset(); }, &owner);
    StepFrames(2);
    EXPECT_EQ(owner, nullptr);

    DelayedCall throws;
    ExpectError("thrown by a call");
    throws.StartFrames(
        1, {}, [](void*) { throw std::runtime_error("thrown by a call"); }, nullptr);
    StepFrames(2);
    EXPECT_EQ(CountLogs("thrown by a call", LogLevel::Error), 1);
}

TEST_F(DelayedCalls, StartingAgainAllocatesNothing) {
    int calls = 0;
    auto count = [](void* counter) { ++*static_cast<int*>(counter); };
    DelayedCall call;
    CancellationTokenSource source;
    // A first full run outside the counted scope: 30 ms is due after 2 frames, so this call fires
    // within the 4 steps and adds 1 to the count.
    call.StartDelay(30, false, Timing::Update, source.Token(), count, &calls);
    StepFrames(4);
    zuri::testing::AllocationScope scope;
    for (int i = 0; i < 10; ++i) {
        call.StartDelay(30, false, Timing::Update, source.Token(), count, &calls);
        StepFrames(1);
        // Replaces the 30 ms delay after only one frame, before it is due. Each round therefore
        // fires just this one-frame call: 10 rounds and the first run make 11.
        call.StartFrames(1, {}, count, &calls);
        StepFrames(2);
    }
    EXPECT_EQ(scope.count(), 0);
    EXPECT_EQ(calls, 11);
}

} // namespace
