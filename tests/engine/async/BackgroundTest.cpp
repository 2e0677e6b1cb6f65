/*
 * Checks when and where a coroutine resumes after awaiting a job started with RunInBackground.
 * Await records the outcome in a shared Journal, while the tests step frames by hand and then read
 * it. In lockstep the result must arrive on the very next frame; without lockstep, frames keep
 * running until the job is done.
 */
#include "engine/async/Background.h"

#include "engine/async/Task.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

namespace engine {
namespace {

class BackgroundWork : public testing::EngineTest {
protected:
    // One test turns lockstep off, so it is switched back on after each test, before the base
    // fixture tears down.
    void TearDown() override {
        SetLockstepEnabled(true);
        EngineTest::TearDown();
    }
};

struct Journal {
    std::optional<int> value;
    std::string failure;
    // Stays at -1 until the awaiting coroutine has resumed, whether the job returned or threw.
    int64_t frame = -1;
    std::thread::id thread;
};

// Both parameters are taken by value, so the coroutine frame owns them across the suspension; a
// reference could dangle by the time it resumes.
Task<void> Await(Background<int> job, std::shared_ptr<Journal> out) {
    try {
        out->value = co_await job;
    } catch (const std::exception& e) {
        out->failure = e.what();
    }
    out->frame = Engine::Current().time().frameCount;
    out->thread = std::this_thread::get_id();
}

TEST_F(BackgroundWork, LockstepDeliversInTheNextFrameOnTheMainThread) {
    struct Case {
        std::function<int()> work;
        std::optional<int> value;
        std::string failure;
    };
    const Case cases[] = {
        {[] {
             std::this_thread::sleep_for(std::chrono::milliseconds(100));
             return 7;
         },
         7, ""},
        {[]() -> int { throw std::runtime_error("the job failed"); }, std::nullopt, "the job failed"},
    };
    for (const Case& c : cases) {
        auto journal = std::make_shared<Journal>();
        const int64_t start = engine().time().frameCount;
        Task<void> task = Await(RunInBackground<int>(c.work), journal);
        StepFrames(1);
        // If the wait starts in frame 5, the journal must say 6, even though the first job sleeps
        // for 100 ms.
        EXPECT_EQ(journal->frame, start + 1) << "the frame after the wait began, however slow the job";
        EXPECT_EQ(journal->value, c.value);
        EXPECT_EQ(journal->failure, c.failure);
        EXPECT_EQ(journal->thread, std::this_thread::get_id());
    }
}

TEST_F(BackgroundWork, WithoutLockstepFramesGoOnMeanwhile) {
    SetLockstepEnabled(false);
    // The job holds its own share of the flag, so it can still read it if the test's locals are
    // gone first.
    auto release = std::make_shared<std::atomic<bool>>(false);
    auto journal = std::make_shared<Journal>();
    Task<void> task = Await(RunInBackground<int>([release] {
                                // The deadline ends the job even if the flag is never set.
                                const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
                                while (!*release && std::chrono::steady_clock::now() < end)
                                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                                return 3;
                            }),
                            journal);
    StepFrames(3);
    EXPECT_FALSE(journal->value) << "frames ran while the job waited";
    *release = true;
    // The delivery frame isn't fixed here, so frames are stepped until the value arrives or 20
    // seconds pass.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!journal->value && std::chrono::steady_clock::now() < end)
        StepFrames(1);
    EXPECT_EQ(journal->value, 3);
}

} // namespace
} // namespace engine
