/*
 * Turns a program name and one line of argument text into a child process and, for the Try
 * variants, turns its end into a text and a code. Each start passes through Settings, which fills
 * in the start settings and lets the caller change them, and then through Start, which traces the
 * command line, sets the time limit and launches. The Try variants hand the process to the
 * coroutine Await, which sorts the outcome. Only TryStartGitCommand reads the shared
 * TimeoutAfterMillis; the other direct starts pass 0.
 */
#include "devtools/GitCommand.h"

#include "DrumelRunTime/GitUtil.h"
#include "engine/core/Log.h"
#include "engine/core/PlayTrace.h"
#include "engine/core/StaticReset.h"

#include <chrono>
#include <cstdlib>
#include <string>

int GitCommand::TimeoutAfterMillis = 5000;

namespace {

// Repeats the initial value above, so the two numbers have to change together.
const bool kReset = engine::StaticReset::Register([] { GitCommand::TimeoutAfterMillis = 5000; });

GitCommand::StartSettings Settings(const std::string& fileName, const std::string& command,
                                   const GitCommand::ModifySettings& modifySettings) {
    GitCommand::StartSettings settings;
    settings.fileName = fileName;
    settings.arguments = GitUtil::SplitArguments(command);
    settings.options.captureErrors = true;
    settings.options.environment = {{"PATH", GitCommand::SearchPath(std::getenv("PATH"))}};
    // The callback runs last, so it can replace the program, the arguments or PATH. An empty
    // std::function would throw when called, hence the test.
    if (modifySettings)
        modifySettings(settings);
    return settings;
}

engine::Background<engine::ProcessResult> Start(GitCommand::StartSettings settings, int timeoutMillis) {
    std::string traced = "run " + engine::PlayTrace::Quote(settings.fileName);
    for (const std::string& argument : settings.arguments)
        traced += " " + engine::PlayTrace::Quote(argument);
    // Traced before the launch, so a program that fails to start still leaves its command line in
    // the trace.
    engine::PlayTrace::Write("process", traced);
    std::vector<std::string> argv = {settings.fileName};
    argv.insert(argv.end(), settings.arguments.begin(), settings.arguments.end());
    // Set after modifySettings has run: a time-out the callback put into the options is
    // overwritten here.
    settings.options.timeout = std::chrono::milliseconds(timeoutMillis);
    return engine::Process::Start(std::move(argv), settings.folder, settings.options);
}

engine::Task<GitCommand::RunResult> Await(engine::Background<engine::ProcessResult> process,
                                          int timeoutMillis) {
    engine::ProcessResult result;
    std::string failure;
    try {
        result = co_await process;
    } catch (const engine::OperationCanceled&) {
        throw;
    } catch (const std::exception& error) {
        failure = error.what();
    }
    if (!failure.empty()) {
        engine::Log::Error("Git command failed: {}", failure);
        co_return GitCommand::RunResult{std::nullopt, -1};
    }
    // Tested before the exit status, so a run ended by the limit answers -2 whatever status it
    // left.
    if (result.timedOut) {
        engine::PlayTrace::Write("process", "exit timeout");
        engine::Log::Error("Git command timed out: Git command timed out after {}ms", timeoutMillis);
        co_return GitCommand::RunResult{std::nullopt, -2};
    }
    if (!result.started) {
        // A missing program answers -1 without an error in the log; other start failures are
        // logged.
        if (!result.missingProgram)
            engine::Log::Error("Git command failed: {}", result.error);
        co_return GitCommand::RunResult{std::nullopt, -1};
    }
    engine::PlayTrace::Write("process", "exit " + std::to_string(result.exitStatus));
    if (result.exitStatus != 0)
        co_return GitCommand::RunResult{std::move(result.errorOutput), result.exitStatus};
    co_return GitCommand::RunResult{std::move(result.output), 0};
}

} // namespace

std::string GitCommand::SearchPath(const char* inherited) {
    if (!inherited || !*inherited)
        return "/usr/local/bin";
    return std::string("/usr/local/bin:") + inherited;
}

engine::Background<engine::ProcessResult> GitCommand::StartGitCommand(const std::string& command,
                                                                      const ModifySettings& modifySettings) {
    return StartCommand(GitUtil::GetGitPath(), command, modifySettings);
}

engine::Background<engine::ProcessResult> GitCommand::StartCommand(const std::string& fileName,
                                                                   const std::string& command,
                                                                   const ModifySettings& modifySettings) {
    return Start(Settings(fileName, command, modifySettings), 0);
}

engine::Task<GitCommand::RunResult> GitCommand::TryStartGitCommand(std::string command,
                                                                   ModifySettings modifySettings) {
    // Read once, so the limit given to the process and the one named in the log agree even if the
    // static changes during the wait.
    const int timeout = TimeoutAfterMillis;
    return Await(Start(Settings(GitUtil::GetGitPath(), command, modifySettings), timeout), timeout);
}

engine::Task<GitCommand::RunResult> GitCommand::TryStartCommand(std::string fileName, std::string command,
                                                                ModifySettings modifySettings) {
    return Await(Start(Settings(fileName, command, modifySettings), 0), 0);
}

engine::Task<GitCommand::RunResult> GitCommand::GetShortCommitHashSafe() {
    // With "format:" git puts no newline after the last entry, so the text is the bare hash.
    return TryStartGitCommand("log -n 1 --pretty=format:%h");
}
