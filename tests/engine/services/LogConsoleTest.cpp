/*
 * Exercises the in-game console from its text parsing up to the shared console that other threads
 * log into. The parsing tests call the static split and number functions directly, while the
 * command tests register handlers on a local ConsoleCommands and compare what a line logs, returns
 * or calls. The last two tests switch on the shared LogConsole, whose buffer, commands and history
 * are reached through static functions. Handlers there write through Log, so a command's answer
 * travels the same path as other log lines and has to be told apart from them.
 */
#include "engine/services/LogConsole.h"
#include "engine/core/PlayTrace.h"
#include "support/EngineTest.h"

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

namespace engine {
namespace {

using Param = ConsoleParam;

class LogConsoleTest : public testing::EngineTest {
protected:
    // Clearing first means the returned messages are those logged by this line alone, so callers
    // can compare the whole vector and catch an extra message as well as a missing one.
    std::vector<std::string> Run(ConsoleCommands& commands, std::string_view line) {
        ClearLogs();
        commands.Run(line);
        return Messages();
    }
};

TEST(ConsoleSplitTest, BlanksSeparateAndQuotesGroupWithTheirEscapes) {
    struct Case {
        std::string_view line;
        std::vector<std::string> words;
    };
    // Words are compared after unquoting. A quoted empty string still counts as a word, so say ""
    // gives two words, and quotes touching plain text join it: a"b c"d becomes the single word ab
    // cd. The last case checks that multi-byte characters pass through and split only at the
    // blank.
    const Case cases[] = {
        {"", {}},
        {"   \t ", {}},
        {"fps 30", {"fps", "30"}},
        {"  resolution   1280\t720 3  ", {"resolution", "1280", "720", "3"}},
        {R"(say "two words")", {"say", "two words"}},
        {R"(say "")", {"say", ""}},
        {R"(say "a \"q\" b")", {"say", R"(a "q" b)"}},
        {R"(say "back\\slash")", {"say", R"(back\slash)"}},
        // Outside quotes a backslash is just a character; inside, only \" and \\ are escapes.
        {R"(path C:\dir "x\ny")", {"path", R"(C:\dir)", R"(x\ny)"}},
        {R"(a"b c"d)", {"ab cd"}},
        {"优化前 目标文件已存在", {"优化前", "目标文件已存在"}},
    };
    for (const Case& c : cases) {
        std::string error;
        auto words = ConsoleCommands::Split(c.line, error);
        ASSERT_TRUE(words) << c.line << ": " << error;
        EXPECT_EQ(*words, c.words) << c.line;
    }
    // The first line never closes its quote. In the second the final quote follows a backslash, so
    // it is an escaped character and the group stays open. The third is a lone opening quote.
    for (std::string_view bad : {R"(say "open)", R"(say "a\")", R"(")"}) {
        std::string error;
        EXPECT_FALSE(ConsoleCommands::Split(bad, error)) << bad;
        EXPECT_EQ(error, "Unbalanced quote");
    }
}

TEST(ConsoleSplitTest, NumbersTakeTheWholeWordWithinTheirRange) {
    EXPECT_EQ(ConsoleCommands::ParseInt("315"), 315);
    EXPECT_EQ(ConsoleCommands::ParseInt("-1"), -1);
    EXPECT_EQ(ConsoleCommands::ParseInt("2147483647"), 2147483647);
    EXPECT_EQ(ConsoleCommands::ParseInt("-2147483648"), INT32_MIN);
    // The limits themselves parse, and one step past either end fails instead of wrapping. A
    // leading blank, a plus sign, a hexadecimal prefix or trailing characters also refuse the
    // whole word, so 12abc does not yield 12.
    for (std::string_view bad : {"", "2147483648", "-2147483649", "12abc", "1.5", " 1", "+1", "0x10", "abc"})
        EXPECT_FALSE(ConsoleCommands::ParseInt(bad)) << bad;
    EXPECT_EQ(ConsoleCommands::ParseFloat("0.5"), 0.5f);
    EXPECT_EQ(ConsoleCommands::ParseFloat("-2"), -2.0f);
    EXPECT_EQ(ConsoleCommands::ParseFloat("1e3"), 1000.0f);
    // Words that spell a non-finite value are refused, and so is 1e999, which is too large for a
    // float. A decimal comma is refused rather than read as 0.
    for (std::string_view bad : {"", "0,5", "nan", "inf", "-inf", "1e999", "1.5x", "abc"})
        EXPECT_FALSE(ConsoleCommands::ParseFloat(bad)) << bad;
}

TEST_F(LogConsoleTest, UsageFaultsAreTheConsolesOwnWarnings) {
    ConsoleCommands commands;
    int ran = 0;
    // One name gets three forms, told apart by their number of parameters: 0, 2 and 3. All
    // handlers raise the same counter, which must still be 0 at the end because a faulty line may
    // not reach a handler.
    commands.Register("resolution", "set the resolution", {}, [&](const ConsoleArgs&) { ++ran; });
    commands.Register("resolution", "set the resolution", {Param::Int, Param::Int},
                      [&](const ConsoleArgs&) { ++ran; });
    commands.Register("resolution", "set the resolution", {Param::Int, Param::Int, Param::Int},
                      [&](const ConsoleArgs&) { ++ran; });
    commands.Register("gap", "set the gap", {Param::Float}, [&](const ConsoleArgs&) { ++ran; });
    struct Case {
        std::string_view line;
        std::string warning;
    };
    // The count is checked against the forms first, so one argument names the counts that exist.
    // With a matching count the first unsuitable word is quoted in the warning: resolution 1 2.5
    // finds the two-argument form, accepts 1 and stops at 2.5. Names are case-sensitive.
    const Case cases[] = {
        {"nothing", "Unknown command: nothing"},
        {"Resolution", "Unknown command: Resolution"},
        {"resolution 1", "resolution takes 0, 2 or 3 arguments"},
        {"resolution 1 2 3 4", "resolution takes 0, 2 or 3 arguments"},
        {"resolution abc 2", "resolution: \"abc\" is not an int"},
        {"resolution 1 2.5", "resolution: \"2.5\" is not an int"},
        {"gap", "gap takes 1 argument"},
        {"gap x", "gap: \"x\" is not a float"},
        {"gap \"open", "Unbalanced quote"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run(commands, c.line), (std::vector<std::string>{c.warning})) << c.line;
        EXPECT_TRUE(HasLog(c.warning, LogLevel::Warning)) << c.line;
    }
    EXPECT_EQ(ran, 0);
    // A line of blanks is no command at all, so it must not be reported as an unknown one.
    EXPECT_TRUE(Run(commands, "   ").empty());
}

TEST_F(LogConsoleTest, FormsGoByCountAndTheSameCountReplacesWithOneWarning) {
    ConsoleCommands commands;
    std::vector<std::string> calls;
    commands.Register("outline", "toggle outlines", {}, [&](const ConsoleArgs&) { calls.push_back("none"); });
    commands.Register("outline", "toggle outlines", {Param::Int}, [&](const ConsoleArgs& args) {
        calls.push_back("int " + std::to_string(args.Int(0)));
    });
    commands.Register("say", "say something", {Param::String},
                      [&](const ConsoleArgs& args) { calls.push_back("say " + args.String(0)); });
    // Drops whatever the first registrations logged, so the count below belongs to the second
    // one-argument registration.
    ClearLogs();
    commands.Register("outline", "replaced", {Param::Int}, [&](const ConsoleArgs& args) {
        calls.push_back("new " + std::to_string(args.Int(0)));
    });
    EXPECT_EQ(CountLogs("outline with 1 arguments was registered again", LogLevel::Warning), 1);
    EXPECT_TRUE(commands.Run("outline"));
    EXPECT_TRUE(commands.Run("outline -1"));
    EXPECT_TRUE(commands.Run(R"(say "a \"b\"")"));
    // The entry "new -1" shows that the later handler took the place of the earlier one, while the
    // form without arguments kept its own. The string argument arrives already unescaped.
    EXPECT_EQ(calls, (std::vector<std::string>{"none", "new -1", R"(say a "b")"}));
    EXPECT_EQ(commands.Forms("outline")->at(1).description, "replaced");

    for (const char* bad : {"Outline", "out-line", "", "a b"}) {
        // The expected error is announced before the call that logs it, once for each name. A
        // refused name must also leave no entry behind, which Has checks.
        ExpectError("is not lower-case letters");
        EXPECT_FALSE(commands.Register(bad, "x", {}, [](const ConsoleArgs&) {}));
        EXPECT_FALSE(commands.Has(bad));
    }
}

TEST_F(LogConsoleTest, AThrowingHandlerIsOneErrorNamingItsCommandAndTheConsoleGoesOn) {
    ConsoleCommands commands;
    commands.Register("boom", "fails", {}, [](const ConsoleArgs&) { throw std::runtime_error("no level"); });
    int fine = 0;
    commands.Register("fine", "works", {}, [&](const ConsoleArgs&) { ++fine; });
    ExpectError("The console command boom failed: no level");
    // The exception is caught inside Run, which turns it into one logged error and a false result.
    // The next command then runs normally on the same object.
    EXPECT_FALSE(commands.Run("boom"));
    EXPECT_TRUE(commands.Run("fine"));
    EXPECT_EQ(fine, 1);
}

TEST_F(LogConsoleTest, HelpListsEveryCommandByNameAndAFormsUsage) {
    ConsoleCommands commands;
    commands.Register("fps", "set target frame rate", {Param::Int}, [](const ConsoleArgs&) {});
    commands.Register("audio", "toggle audio", {}, [](const ConsoleArgs&) {});
    commands.Register("audio", "toggle audio", {Param::Int}, [](const ConsoleArgs&) {});
    // The list is sorted by name, not by registration: fps was added first but audio leads. The
    // two forms of audio share one row here, and help appears although the test never registered
    // it.
    EXPECT_EQ(Run(commands, "help"),
              (std::vector<std::string>{"audio - toggle audio", "fps - set target frame rate",
                                        "help - list every command"}));
    // Asking for one command gives a row for each form, with the parameter types shown in angle
    // brackets.
    EXPECT_EQ(Run(commands, "help audio"),
              (std::vector<std::string>{"audio - toggle audio", "audio <int> - toggle audio"}));
    EXPECT_EQ(Run(commands, "help nothing"), (std::vector<std::string>{"Unknown command: nothing"}));
}

TEST(ConsoleHistoryTest, KeepsTheLastLinesWithoutRepeatsAndWalksBothWays) {
    ConsoleHistory history;
    EXPECT_FALSE(history.Previous());
    EXPECT_FALSE(history.Next());
    history.Add("help");
    history.Add("help");
    history.Add("fps 30");
    history.Add("help");
    // Only a line equal to the one just before it is dropped. Four additions leave three lines,
    // and the second help stays because fps 30 stands between.
    EXPECT_EQ(history.lines(), (std::deque<std::string>{"help", "fps 30", "help"}));
    // The walk starts after the newest line, so the first step back gives the last help, then fps
    // 30, then the oldest, where it stays. Going forward passes fps 30 and the newest help, then
    // gives an empty string past the end and stays there.
    EXPECT_EQ(history.Previous(), "help");
    EXPECT_EQ(history.Previous(), "fps 30");
    EXPECT_EQ(history.Previous(), "help");
    EXPECT_EQ(history.Previous(), "help");
    EXPECT_EQ(history.Next(), "fps 30");
    EXPECT_EQ(history.Next(), "help");
    EXPECT_EQ(history.Next(), "");
    EXPECT_EQ(history.Next(), "");
    // Running a line puts the walk after the newest again.
    history.Previous();
    history.Add("skip");
    EXPECT_EQ(history.Previous(), "skip");

    for (int i = 0; i < 100; ++i)
        history.Add("line " + std::to_string(i));
    ASSERT_EQ(history.lines().size(), ConsoleHistory::kLimit);
    EXPECT_EQ(history.lines().front(), "line 36");
    EXPECT_EQ(history.lines().back(), "line 99");
}

TEST_F(LogConsoleTest, TheBufferKeepsTheLastInfoLinesEvenBelowTheLogLevel) {
    LogConsole::SetExists(true);
    Log::SetMinimumLevel(LogLevel::Warning);
    // An attached console leaves the level others read alone (the sound engine's debug notes).
    EXPECT_EQ(Log::minimumLevel(), LogLevel::Warning);
    // Debug lies below what the buffer keeps, so of these three calls two lines are expected.
    Log::Debug("not kept");
    Log::Info("kept below the level");
    Log::Warning("a warning");
    Log::SetMinimumLevel(LogLevel::Info);
    auto lines = LogConsole::Buffer().Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].message, "kept below the level");
    EXPECT_EQ(lines[0].level, LogLevel::Info);
    EXPECT_EQ(lines[1].level, LogLevel::Warning);
    // The sink still only gets what the level lets through.
    EXPECT_FALSE(HasLog("kept below the level"));

    for (int i = 0; i < 2500; ++i)
        Log::Info("line {}", i);
    lines = LogConsole::Buffer().Lines();
    // 2500 lines go in and the first left is number 500, so the buffer holds 2000. The two lines
    // from the first half of the test have been pushed out as well.
    ASSERT_EQ(lines.size(), ConsoleLog::kLimit);
    EXPECT_EQ(lines.front().message, "line 500");
    EXPECT_EQ(lines.back().message, "line 2499");
}

TEST_F(LogConsoleTest, LinesFromOtherThreadsAreKeptWholeAndOnlyTheRunnersAreItsAnswer) {
    LogConsole::SetExists(true);
    LogConsole::Commands().Register("ping", "answer pong", {}, [](const ConsoleArgs&) { Log::Info("pong"); });
    std::atomic<bool> stop = false;
    std::atomic<int> written = 0;
    std::vector<std::thread> writers;
    for (int t = 0; t < 3; ++t)
        writers.emplace_back([&, t] {
            while (!stop) {
                Log::Info("worker {} line", t);
                ++written;
            }
        });
    // The trace is opened before the first ping so that each run is recorded.
    PlayTrace::OpenMemory();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Runs commands until the workers have written 3000 lines, so both kinds of logging overlap.
    // The ten seconds only keep a stalled worker from hanging the test.
    while (written < 3000 && std::chrono::steady_clock::now() < until)
        LogConsole::Run("ping");
    // The flag must be set before joining, since the workers loop until they see it.
    stop = true;
    for (std::thread& writer : writers)
        writer.join();
    PlayTrace::Close();
    EXPECT_GE(written.load(), 3000);
    // A message mixed from two writers would match neither shape, so this catches torn lines.
    for (const ConsoleLog::Line& line : LogConsole::Buffer().Lines())
        EXPECT_TRUE(line.message == "pong" || line.message.ends_with(" line")) << line.message;
    int runs = 0, outs = 0;
    for (const std::string& line : PlayTrace::Lines()) {
        if (line.find(" console run \"ping\"") != std::string::npos)
            ++runs;
        else if (line.find(" console out ") != std::string::npos) {
            // An answer may only be what the handler logged on the running thread. A worker's line
            // that slipped in during a run would show up here as a console out entry that is not
            // pong.
            EXPECT_NE(line.find(" console out \"pong\""), std::string::npos) << line;
            ++outs;
        }
    }
    EXPECT_GT(runs, 0);
    EXPECT_EQ(outs, runs);
    // Many runs of the same line leave one history entry, because repeats in a row are dropped.
    EXPECT_EQ(LogConsole::History().lines(), (std::deque<std::string>{"ping"}));
}

} // namespace
} // namespace engine
