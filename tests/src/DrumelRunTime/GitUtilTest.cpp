/*
 * Runs real git commands through GitUtil in a throwaway repository and checks argument splitting,
 * output handling and failure reporting. The fixture creates the repository under the data folder
 * and points HOME there, so personal git settings on the machine do not affect results. Command
 * answers trimmed text, while CommandOutput keeps line ends and reports failures as text.
 */
#include "DrumelRunTime/GitUtil.h"
#include "engine/services/Process.h"
#include "support/EngineTest.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

// Braces alone would also match the text form.
using Args = std::vector<std::string>;

class GitUtilTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The old value must be read before it is overwritten below.
        if (const char* home = std::getenv("HOME"))
            oldHome_ = home;
        setenv("HOME", dataDir().c_str(), 1);
        repo_ = (dataDir() / "repo").string();
        // The folder has to exist before git can be started in it. The identity set afterwards is
        // stored in this repository, because a commit needs one and HOME now offers none.
        std::filesystem::create_directories(repo_);
        GitUtil::Command(Args{"init", "-q"}, repo_);
        GitUtil::Command(Args{"config", "user.name", "Test Person"}, repo_);
        GitUtil::Command(Args{"config", "user.email", "test@example.invalid"}, repo_);
    }
    void TearDown() override {
        // An empty string stands for a HOME that was not set, so the variable is removed again.
        if (oldHome_.empty())
            unsetenv("HOME");
        else
            setenv("HOME", oldHome_.c_str(), 1);
        EngineTest::TearDown();
    }
    std::string repo_;
    std::string oldHome_;
};

TEST_F(GitUtilTest, SplitArguments) {
    struct Case {
        std::string text;
        std::vector<std::string> args;
    };
    // Double quotes group words and disappear, single quotes are ordinary characters, and an
    // escaped quote stays as text. An empty pair yields an empty argument, and an unclosed quote
    // runs to the end with its spaces intact.
    const Case cases[] = {
        {"add -A", {"add", "-A"}},
        {"  log   -1 ", {"log", "-1"}},
        {R"(commit -m "two words")", {"commit", "-m", "two words"}},
        {R"(commit -m 'Save a, b')", {"commit", "-m", "'Save", "a,", "b'"}},
        {R"(say \"hi\")", {"say", "\"hi\""}},
        {R"(a "" b)", {"a", "", "b"}},
        {R"(x "open rest  here)", {"x", "open rest  here"}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GitUtil::SplitArguments(c.text), c.args) << c.text;
}

TEST_F(GitUtilTest, CommitThroughArgvKeepsTheMessage) {
    std::ofstream(std::filesystem::path(repo_) / "level.txt") << "cells\n";
    GitUtil::CommandOutput(Args{"add", "-A"}, repo_);
    // Commas, quotes and brackets would be hard to quote as text. As one element of the argument
    // list the message skips splitting.
    const std::string message = R"(Save W01/Level 3, 05-12 10:30, build 1.0 (0) "quoted" 'single')";
    std::string output = GitUtil::CommandOutput(Args{"commit", "-m", message}, repo_);
    // rfind from position 0 can match only at the start, so this is a test for the prefix.
    EXPECT_EQ(output.rfind("Error in command: ", 0), std::string::npos) << output;
    EXPECT_EQ(GitUtil::Command(Args{"log", "-1", "--format=%B"}, repo_), message);
    EXPECT_EQ(GitUtil::Command("rev-parse --is-inside-work-tree", repo_), "true") << "trimmed, in the folder";
}

TEST_F(GitUtilTest, OutputAndErrorLinesInArrivalOrder) {
    std::string output = GitUtil::CommandOutput("status --short", repo_);
    EXPECT_EQ(output, "");
    // Git writes this complaint to its error stream, so finding it shows that both streams are
    // collected.
    output = GitUtil::CommandOutput("no-such-command", repo_);
    EXPECT_NE(output.find("git: 'no-such-command' is not a git command"), std::string::npos) << output;
    EXPECT_EQ(output.back(), '\n');

    // The pause lets "two" arrive before "three" although they use different streams. "four" has
    // no line end and must still count as a line.
    auto result = engine::Process::Run(
        {"/bin/sh", "-c", "echo one; echo two >&2; sleep 0.05; echo three; printf four"});
    ASSERT_TRUE(result.started);
    EXPECT_EQ(result.exitStatus, 0);
    ASSERT_EQ(result.lines.size(), 4u);
    EXPECT_EQ(result.lines[0].text, "one");
    EXPECT_EQ(result.lines[2].text, "three");
    EXPECT_EQ(result.lines[3].text, "four");
    int errors = 0;
    for (auto& line : result.lines)
        errors += line.stream == engine::ProcessStream::Error;
    EXPECT_EQ(errors, 1);
}

TEST_F(GitUtilTest, FailuresAreText) {
    // The path is static state shared by later tests, so it is set back to the default with
    // nullopt below.
    GitUtil::SetGitPath("/nonexistent/git");
    std::string output = GitUtil::CommandOutput("status", repo_);
    EXPECT_EQ(output.rfind("Error in command: status, ", 0), 0u) << output;
    GitUtil::SetGitPath(std::nullopt);
    EXPECT_EQ(GitUtil::GetGitPath(), "/usr/bin/git");
    // A missing working folder is reported with the same prefix as a missing program.
    output = GitUtil::CommandOutput("status", (dataDir() / "missing").string());
    EXPECT_EQ(output.rfind("Error in command: status, ", 0), 0u) << output;
}

} // namespace
