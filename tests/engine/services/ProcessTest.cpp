/*
 * Runs real programs through Process and checks what comes back: exit status, separated output,
 * start failures and time-outs. Most tests use the blocking Run, with small shell scripts that
 * each provoke one situation. The last test awaits Start in a coroutine and steps frames by hand,
 * because there the result is handed over on the main loop. These tests need a POSIX system with
 * /bin/sh and the usual small tools.
 */
#include "engine/services/Process.h"

#include "engine/async/Task.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <signal.h>

namespace engine {
namespace {

TEST(Process, StatusFolderEnvironmentAndFailures) {
    ProcessOptions options;
    // A name given twice takes its later value.
    options.environment = {{"ZURI_PROBE", "earlier"}, {"ZURI_PROBE", "it's $HOME; no shell"}};
    // The script prints its folder, then the variable, then tries to read input. The read hits end
    // of file at once, so eof is printed instead of the script waiting for a keyboard, and exit 3
    // gives a status that cannot be mistaken for success.
    auto result = Process::Run({"/bin/sh", "-c", "pwd; echo \"$ZURI_PROBE\"; read x || echo eof; exit 3"},
                               "/tmp", options);
    ASSERT_TRUE(result.started) << result.error;
    EXPECT_EQ(result.exitStatus, 3);
    ASSERT_EQ(result.lines.size(), 3u);
    // The path is resolved first because /tmp is a symbolic link on some systems.
    EXPECT_EQ(result.lines[0].text, std::filesystem::canonical("/tmp").string());
    EXPECT_EQ(result.lines[1].text, "it's $HOME; no shell");
    EXPECT_EQ(result.lines[2].text, "eof") << "standard input is the null device";

    // A program that cannot be started is reported through started and error, not through an exit
    // status. A missing working folder counts as such a failure too, even though the program
    // exists.
    auto missing = Process::Run({"/nonexistent/program"});
    EXPECT_FALSE(missing.started);
    EXPECT_FALSE(missing.error.empty());
    auto noFolder = Process::Run({"/bin/true"}, "/nonexistent/folder");
    EXPECT_FALSE(noFolder.started);
    EXPECT_FALSE(noFolder.error.empty());
    ProcessOptions search;
    search.searchPath = true;
    EXPECT_EQ(Process::Run({"true"}, {}, search).exitStatus, 0);
    EXPECT_FALSE(Process::Run({"true"}).started) << "a bare name is a path unless asked to search";
}

TEST(Process, OutputAndErrorApartAndMissingProgramsToldApart) {
    auto result = Process::Run({"/bin/sh", "-c", "echo out1; echo err1 >&2; printf out2"});
    ASSERT_TRUE(result.started) << result.error;
    // The last piece was printed without a line break, yet the collected text ends with one:
    // output is gathered line by line and each line gets its break.
    EXPECT_EQ(result.output, "out1\nout2\n");
    EXPECT_EQ(result.errorOutput, "err1\n");
    EXPECT_EQ(result.lines.size(), 3u) << "the line list in arrival order stays for the callers that read it";

    struct Case {
        std::vector<std::string> argv;
        bool missing;
    };
    // The folder /tmp exists but cannot be executed, so it fails to start without counting as a
    // missing program.
    const Case cases[] = {
        {{"/nonexistent/program"}, true},
        {{"/tmp"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argv[0]);
        auto failed = Process::Run(c.argv);
        EXPECT_FALSE(failed.started);
        EXPECT_EQ(failed.missingProgram, c.missing);
        EXPECT_FALSE(failed.error.empty());
    }
    ProcessOptions search;
    search.searchPath = true;
    EXPECT_TRUE(Process::Run({"zuri-no-such-program"}, {}, search).missingProgram);

    // 200,000 bytes in one go, which no pipe buffer holds.
    auto large = Process::Run({"/bin/sh", "-c", "head -c 200000 /dev/zero | tr '\\0' x"});
    // The 200,000 characters form one line, and its added line break makes 200,001.
    EXPECT_EQ(large.output.size(), 200001u);
    EXPECT_EQ(large.exitStatus, 0);
}

TEST(Process, TimeOutKillsTheWholeGroup) {
    ProcessOptions options;
    options.timeout = std::chrono::milliseconds(200);
    struct Case {
        std::string name;
        std::string script;
    };
    // Each script defeats a simpler way of stopping. An ignored SIGTERM is inherited by the sleep,
    // so a polite signal is not enough. Killing only the shell would leave the grandchild holding
    // the pipes. With its output sent elsewhere, the shell closes the pipes while still running,
    // so the end of output does not mean the end of the program.
    const Case cases[] = {
        {"a sleeping child", "sleep 30"},
        {"a child that ignores SIGTERM", "trap '' TERM; sleep 30"},
        // The grandchild holds the pipes after its parent has gone.
        {"a sleeping grandchild", "sleep 30 & echo started"},
        {"pipes closed, still running", "exec >/dev/null 2>&1; sleep 30"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto start = std::chrono::steady_clock::now();
        auto result = Process::Run({"/bin/sh", "-c", c.script}, {}, options);
        const auto took = std::chrono::steady_clock::now() - start;
        ASSERT_TRUE(result.started) << result.error;
        EXPECT_TRUE(result.timedOut);
        // Far below the children's 30 s: the bound only tells a hang from a kill.
        EXPECT_LT(took, std::chrono::seconds(20));
    }
    // With a limit that is not reached, the program's own status must come through and timedOut
    // must stay false.
    options.timeout = std::chrono::seconds(20);
    auto quick = Process::Run({"/bin/sh", "-c", "exit 4"}, {}, options);
    EXPECT_FALSE(quick.timedOut);
    EXPECT_EQ(quick.exitStatus, 4);
}

class ProcessStart : public testing::EngineTest {};

TEST_F(ProcessStart, ResultResumesTheTaskOnTheMainLoop) {
    // The holder is shared with the coroutine, which keeps its own copy of the pointer as a
    // parameter, so the result has somewhere to go for as long as either side lives.
    auto finished = std::make_shared<std::optional<ProcessResult>>();
    auto run = [](std::shared_ptr<std::optional<ProcessResult>> out) -> Task<void> {
        // Named first: g++ 12 cannot take a braced list inside a coroutine.
        std::vector<std::string> argv{"/bin/sh", "-c", "sleep 0.2; echo done"};
        *out = co_await Process::Start(std::move(argv));
    };
    Task<void> task = run(finished);
    EXPECT_FALSE(finished->has_value());
    StepFrames(1);
    ASSERT_TRUE(finished->has_value()) << "in lockstep the exit comes in the frame after the start";
    EXPECT_EQ((*finished)->output, "done\n");

    // Without lockstep the frames go on while the program runs.
    SetLockstepEnabled(false);
    // Emptying the holder is needed, as the first run's result would otherwise satisfy the checks
    // below.
    finished->reset();
    Task<void> again = run(finished);
    StepFrames(1);
    EXPECT_FALSE(finished->has_value());
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The number of frames is unknown here, so it steps until the result arrives or 20 seconds
    // have passed.
    while (!finished->has_value() && std::chrono::steady_clock::now() < end)
        StepFrames(1);
    // Lockstep is restored before the assertion, which leaves the test at once when it fails and
    // would skip this line.
    SetLockstepEnabled(true);
    ASSERT_TRUE(finished->has_value());
    EXPECT_EQ((*finished)->exitStatus, 0);
}

} // namespace
} // namespace engine
