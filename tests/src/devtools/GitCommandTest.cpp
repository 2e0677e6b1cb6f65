/*
 * Runs real child processes through GitCommand and checks their exit codes, text, time limit and
 * search path. It also covers Vesky, which finds command tags in a message and runs the git ones
 * only when their arguments pass as read-only queries. The fixture builds a small repository,
 * makes it the working directory and opens an in-memory play trace, which later shows whether a
 * process was started. Results arrive over frames, so the tests step the main loop until a shared
 * slot is filled.
 */
#include "devtools/GitCommand.h"

#include "DrumelRunTime/GitUtil.h"
#include "devtools/Vesky.h"
#include "engine/core/PlayTrace.h"
#include "engine/services/Process.h"
#include "support/EngineTest.h"
#include "support/FuzzCorpus.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class GitCommandTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // A repository of one commit, made with the user's configuration kept out.
        repo_ = dataDir() / "repo";
        fs::create_directories(repo_);
        std::ofstream(repo_ / "a.txt") << "a\n";
        // The commit brings its own name and address, because the isolated environment provides no
        // identity and git will not commit without one. The ASSERT ends the set-up at the first
        // command that fails.
        for (const char* command :
             {"init -q", "add a.txt", "-c user.name=T -c user.email=t@t commit -q -m first"})
            ASSERT_EQ(engine::Process::Run(Git(command), repo_, Isolated()).exitStatus, 0) << command;
        // The working directory belongs to the whole process, so the old one is kept for TearDown.
        previous_ = fs::current_path();
        fs::current_path(repo_);
        engine::PlayTrace::OpenMemory();
    }
    // Undoes SetUp in reverse order: the trace, the working directory, then the base fixture.
    void TearDown() override {
        engine::PlayTrace::Close();
        fs::current_path(previous_);
        EngineTest::TearDown();
    }
    static std::vector<std::string> Git(const std::string& arguments) {
        std::vector<std::string> argv = {GitUtil::GetGitPath()};
        for (std::string& word : GitUtil::SplitArguments(arguments))
            argv.push_back(std::move(word));
        return argv;
    }
    // Skips git's system configuration and reads an empty global one, so aliases, signing or other
    // settings of the machine cannot change a result.
    static engine::ProcessOptions Isolated() {
        engine::ProcessOptions options;
        options.environment = {{"GIT_CONFIG_NOSYSTEM", "1"}, {"GIT_CONFIG_GLOBAL", "/dev/null"}};
        return options;
    }

    // Awaits the run on the main loop; in lockstep the worker's end is delivered in the next frame.
    GitCommand::RunResult Await(engine::Task<GitCommand::RunResult> run) {
        // Shared with the coroutine, because the forgotten task may outlive this call: if the
        // stepping gives up, the task still has a valid place to write to.
        auto out = std::make_shared<std::optional<GitCommand::RunResult>>();
        // The lambda captures nothing on purpose. A coroutine keeps its parameters in its own
        // frame, but captures stay in the lambda object, which is gone once this function returns.
        const auto wait =
            [](engine::Task<GitCommand::RunResult> task,
               std::shared_ptr<std::optional<GitCommand::RunResult>> into) -> engine::Task<void> {
            *into = co_await task;
        };
        wait(std::move(run), out).Forget();
        EXPECT_TRUE(StepUntil([&] { return out->has_value(); }, 50));
        // After a time-out the caller gets a default result, and the EXPECT above has already
        // marked the test as failed.
        return out->value_or(GitCommand::RunResult{});
    }

    fs::path repo_;
    fs::path previous_;
};

TEST_F(GitCommandTest, RunsGiveOutputErrorTextAndCodes) {
    const GitCommand::RunResult hash = Await(GitCommand::GetShortCommitHashSafe());
    EXPECT_EQ(hash.code, 0);
    // The same query run directly gives the expected hash. The texts are compared whole, so any
    // line end has to be passed on as well.
    const auto expected = engine::Process::Run(Git("rev-parse --short HEAD"), repo_, Isolated());
    ASSERT_TRUE(hash.text);
    EXPECT_EQ(*hash.text, expected.output);

    // Git exits with 128 on a fatal error such as an unknown revision.
    const GitCommand::RunResult failed = Await(GitCommand::TryStartGitCommand("show no-such-revision"));
    EXPECT_EQ(failed.code, 128);
    ASSERT_TRUE(failed.text);
    EXPECT_NE(failed.text->find("no-such-revision"), std::string::npos) << "the error text, not the output";

    // The command writes to both streams, yet a failed run gives the error stream alone, with its
    // line end kept.
    const GitCommand::RunResult one =
        Await(GitCommand::TryStartCommand("/bin/sh", "-c \"echo out; echo err >&2; exit 1\""));
    EXPECT_EQ(one.code, 1);
    EXPECT_EQ(one.text, "err\n");

    // 199999 letters and the newline from echo make 200000 bytes. That is more than a pipe usually
    // holds, so the output has to be drained while the child is still running; otherwise the child
    // would block on its write and never exit.
    const GitCommand::RunResult big =
        Await(GitCommand::TryStartCommand("/bin/sh", "-c \"head -c 199999 /dev/zero | tr '\\\\0' x; echo\""));
    EXPECT_EQ(big.code, 0);
    ASSERT_TRUE(big.text);
    EXPECT_EQ(big.text->size(), 200000u);

    // A missing program is no error worth a log; a folder given as the program is.
    EXPECT_EQ(Await(GitCommand::TryStartCommand("/nonexistent/program", "")).code, -1);
    EXPECT_TRUE(Messages(engine::LogLevel::Error).empty());
    ExpectError("Git command failed: ");
    const GitCommand::RunResult folder = Await(GitCommand::TryStartCommand("/tmp", ""));
    EXPECT_EQ(folder.code, -1);
    EXPECT_FALSE(folder.text);
}

TEST_F(GitCommandTest, ATimeOutKillsTheWholeGroupAndGivesMinusTwo) {
    GitCommand::TimeoutAfterMillis = 200;
    // The shell takes git's place, so that a command which hangs can go through the git entry
    // point.
    GitUtil::SetGitPath("/bin/sh");
    // The second command ignores TERM and also leaves a child in the background. The ignored
    // signal is passed on to both sleeps, so ending the run takes a kill that cannot be ignored,
    // sent to the whole group.
    for (const char* command : {"-c \"sleep 30\"", "-c \"trap '' TERM; sleep 30 & sleep 30\""}) {
        SCOPED_TRACE(command);
        ExpectError("Git command timed out: Git command timed out after 200ms");
        const auto start = std::chrono::steady_clock::now();
        const GitCommand::RunResult result = Await(GitCommand::TryStartGitCommand(command));
        EXPECT_EQ(result.code, -2);
        EXPECT_FALSE(result.text);
        // The limit lies well below the 30 seconds of the sleeps, so a run that merely waited for
        // them to end fails here.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20)) << "the run hung";
    }
}

TEST_F(GitCommandTest, ThePathNeverEndsInAnEmptyEntry) {
    // An empty entry in PATH stands for the current directory. With a null or empty path the colon
    // must therefore be left out too: "/usr/local/bin:" would make the shell look for programs in
    // the working folder.
    EXPECT_EQ(GitCommand::SearchPath("/usr/bin:/bin"), "/usr/local/bin:/usr/bin:/bin");
    EXPECT_EQ(GitCommand::SearchPath(nullptr), "/usr/local/bin");
    EXPECT_EQ(GitCommand::SearchPath(""), "/usr/local/bin");
    // The child sees it so.
    const GitCommand::RunResult seen = Await(GitCommand::TryStartCommand("/bin/sh", "-c \"echo $PATH\""));
    ASSERT_TRUE(seen.text);
    // A backward search from position 0 can match only at the start, which makes this a prefix
    // test.
    EXPECT_EQ(seen.text->rfind("/usr/local/bin", 0), 0u);
    EXPECT_EQ(seen.text->find("::"), std::string::npos);
}

TEST_F(GitCommandTest, TaggedGitCommandsRunOnlyAsReadOnlyQueries) {
    // Each of these would run a program or write a file through git's own options.
    const std::vector<std::pair<std::string, std::string>> refused = {
        {"-c core.pager=touch-pwned log", "-c"},
        {"-c alias.x=!touch-pwned x", "-c"},
        {"log --upload-pack=touch-pwned", "--upload-pack=touch-pwned"},
        {"-C / status", "-C"},
        {"--exec-path=/tmp status", "--exec-path=/tmp"},
        {"diff --output=pwned.txt", "--output=pwned.txt"},
        {"log --output=pwned.txt", "--output=pwned.txt"},
        {"push origin", "push"},
        {"config core.pager touch-pwned", "config"},
        {"branch evil", "evil"},
        {"branch -D master", "-D"},
        {"log -n x", "-n"},
        {"", ""},
    };
    // Each pair holds the arguments and the word that the refusal must name. "branch evil" would
    // create a branch and is refused at "evil", while a plain "branch" only lists and is allowed
    // further down. "log -n x" is refused at "-n", though "-n 1" passes.
    for (const auto& [arguments, word] : refused) {
        SCOPED_TRACE(arguments);
        ClearLogs();
        // The trace keeps growing over the rows, so the checks look only at the lines added from
        // here on.
        const std::size_t before = engine::PlayTrace::Lines().size();
        // The outer optional says that the task has ended; the inner one is the command's own
        // answer, which stays empty for a refusal.
        auto out = std::make_shared<std::optional<std::optional<std::string>>>();
        const auto run =
            [](std::string message,
               std::shared_ptr<std::optional<std::optional<std::string>>> into) -> engine::Task<void> {
            *into = co_await Vesky::RunCommand("git", std::move(message));
        };
        run("<veskcmd>git</veskcmd> " + arguments, out).Forget();
        // No frame is stepped first: a refusal has to be complete before any worker is involved.
        ASSERT_TRUE(out->has_value());
        EXPECT_EQ(**out, std::nullopt);
        EXPECT_TRUE(HasLog("Refused git arguments: " + word, engine::LogLevel::Warning));
        const auto lines = engine::PlayTrace::Lines();
        ASSERT_GT(lines.size(), before);
        EXPECT_NE(lines.back().find("process refused \"" + word + "\""), std::string::npos) << lines.back();
        for (std::size_t i = before; i < lines.size(); ++i)
            EXPECT_EQ(lines[i].find("process run"), std::string::npos) << "nothing runs: " << lines[i];
    }
    EXPECT_FALSE(fs::exists(repo_ / "pwned.txt"));

    const std::vector<std::string> allowed = {
        "status",
        "status --short",
        "status --porcelain",
        "log -n 1 --oneline",
        "log --pretty=format:%h -n 1",
        "log --stat",
        "diff",
        "diff --name-only",
        "show --format=%s",
        "rev-parse HEAD",
        "branch",
        "branch --list",
        "branch --list m*",
        "branch -v",
        "show HEAD --stat",
    };
    for (const std::string& arguments : allowed) {
        SCOPED_TRACE(arguments);
        ClearLogs();
        auto out = std::make_shared<std::optional<std::optional<std::string>>>();
        const auto run =
            [](std::string message,
               std::shared_ptr<std::optional<std::optional<std::string>>> into) -> engine::Task<void> {
            *into = co_await Vesky::RunCommand("git", std::move(message));
        };
        run("<veskcmd>git</veskcmd> " + arguments, out).Forget();
        // Unlike a refusal, these start a process, whose end is delivered in a later frame.
        ASSERT_TRUE(StepUntil([&] { return out->has_value(); }, 50));
        // The answer must be there even if the command printed nothing, as with "diff" in a
        // repository without changes.
        EXPECT_TRUE(out->value().has_value());
        EXPECT_TRUE(Messages(engine::LogLevel::Warning).empty());
        EXPECT_TRUE(HasLog(" " + arguments, engine::LogLevel::Info)) << "the rest of the line is logged";
    }
}

TEST(Vesky, TagsAreFoundOnOneLineInLinearTime) {
    struct Case {
        std::string text;
        std::vector<std::string> commands;
    };
    // A tag must open and close on one line, and an unclosed one does not hide a tag on the next
    // line. The first opening pairs with the first closing after it, so the nested row gives
    // "a<veskcmd>b" and the rest is dropped. An empty tag still counts as a command.
    const std::vector<Case> cases = {
        {"no tags here", {}},
        {"<veskcmd>git</veskcmd> status", {"git"}},
        {"a <veskcmd>git</veskcmd> b <veskcmd>continue</veskcmd> c", {"git", "continue"}},
        {"<veskcmd>git\n</veskcmd> split over lines", {}},
        {"<veskcmd>unclosed\n<veskcmd>continue</veskcmd>", {"continue"}},
        {"<veskcmd>a<veskcmd>b</veskcmd>c</veskcmd>", {"a<veskcmd>b"}},
        {"<veskcmd></veskcmd>", {""}},
        {"</veskcmd><veskcmd>x</veskcmd>", {"x"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto commands = Vesky::GetVeskCommands(c.text);
        if (c.commands.empty()) {
            EXPECT_FALSE(commands);
            // An empty tag gives the same empty string here, so only the list tells it apart from
            // a text without tags.
            EXPECT_EQ(Vesky::GetVeskCommand(c.text), "");
        } else {
            ASSERT_TRUE(commands);
            EXPECT_EQ(*commands, c.commands);
            EXPECT_EQ(Vesky::GetVeskCommand(c.text), c.commands.front());
        }
    }
    // The command goes along with its tags, while the text around them keeps its spaces.
    EXPECT_EQ(Vesky::RemoveTags("<veskcmd>git</veskcmd> status <veskcmd>x</veskcmd>!"), " status !");

    // Thousands of pairs and a megabyte line without a closing tag: no deep recursion, no quadratic walk.
    std::string many;
    for (int i = 0; i < 20000; ++i)
        many += "<veskcmd>continue</veskcmd> ";
    EXPECT_EQ(Vesky::GetVeskCommands(many)->size(), 20000u);
    std::string opens;
    // This makes 900000 characters on one line. Looking for the closing tag anew from each of the
    // 100000 openings would read about 45 billion characters, so the search has to learn once that
    // the line has none.
    for (int i = 0; i < 100000; ++i)
        opens += "<veskcmd>";
    EXPECT_FALSE(Vesky::GetVeskCommands(opens));
}

TEST_F(GitCommandTest, ContinueAndOtherCommandsRunNothing) {
    auto out = std::make_shared<std::optional<std::optional<std::string>>>();
    const auto run =
        [](std::string command, std::string message,
           std::shared_ptr<std::optional<std::optional<std::string>>> into) -> engine::Task<void> {
        *into = co_await Vesky::RunCommand(std::move(command), std::move(message));
    };
    run("continue", "<veskcmd>continue</veskcmd> later", out).Forget();
    ASSERT_TRUE(out->has_value());
    EXPECT_EQ(**out, std::nullopt);
    // Only the text after the tag is logged.
    EXPECT_EQ(Messages(engine::LogLevel::Info), (std::vector<std::string>{" later"}));
    ClearLogs();
    // Emptied so that the next check proves the second run ended, not the first.
    out->reset();
    run("rm", "<veskcmd>rm</veskcmd> -rf /", out).Forget();
    ASSERT_TRUE(out->has_value());
    // A command that is not known does not even log the rest of its line.
    EXPECT_TRUE(Messages().empty());
    // The trace was opened after the fixture's own git commands, so a line about a process could
    // come only from the two runs above.
    for (const std::string& line : engine::PlayTrace::Lines())
        EXPECT_EQ(line.find("process"), std::string::npos) << line;
}

TEST(Vesky, FuzzCorpusReplays) {
    for (const engine::testing::CorpusFile& file : engine::testing::ReadFuzzCorpus("vesk_commands")) {
        SCOPED_TRACE(file.name);
        for (const Vesky::Tag& tag : Vesky::FindTags(file.bytes)) {
            // The offsets are half-open and nested: the tag lies inside its line, and the slice
            // from begin to end is exactly the opening tag, the command and the closing tag.
            EXPECT_LE(tag.lineBegin, tag.begin);
            EXPECT_LE(tag.end, tag.lineEnd);
            EXPECT_EQ(file.bytes.substr(tag.begin, tag.end - tag.begin),
                      std::string(Vesky::OPEN_TAG) + tag.command + Vesky::CLOSE_TAG);
        }
        const auto words = GitUtil::SplitArguments(Vesky::RemoveTags(file.bytes));
        // An option placed before the subcommand, such as -c or -C, acts on git itself, so
        // arguments that begin with one must be refused whatever follows. The two emptiness checks
        // come first, since the last one reads a first character.
        if (!words.empty() && !words.front().empty() && words.front()[0] == '-') {
            EXPECT_TRUE(Vesky::RefusedGitArgument(words));
        }
    }
}

} // namespace
