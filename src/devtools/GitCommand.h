#pragma once
// Starts git (or any program) as a child without a shell, waits for it on a worker and answers its
// output and exit code: (the output text, 0), (the error text, code) for another exit code, (none, -1)
// when it could not start and (none, -2) when the time-out ended it.

#include "engine/async/Background.h"
#include "engine/async/Task.h"
#include "engine/services/Process.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class GitCommand {
public:
    GitCommand() = delete;

    // The longest wait of a git run, in milliseconds (tests lower it).
    static int TimeoutAfterMillis;

    struct RunResult {
        std::optional<std::string> text;
        int code = -1;
    };

    // What a start is made of; modifySettings may change it before the start.
    struct StartSettings {
        std::string fileName;
        std::vector<std::string> arguments;
        std::filesystem::path folder;
        engine::ProcessOptions options;
    };
    using ModifySettings = std::function<void(StartSettings&)>;

    // The argument text is split by GitUtil::SplitArguments; output and error are captured, and PATH is
    // "/usr/local/bin" before the inherited one.
    static engine::Background<engine::ProcessResult>
    StartGitCommand(const std::string& command, const ModifySettings& modifySettings = {});
    static engine::Background<engine::ProcessResult> StartCommand(const std::string& fileName,
                                                                  const std::string& command,
                                                                  const ModifySettings& modifySettings = {});
    // With the time-out.
    static engine::Task<RunResult> TryStartGitCommand(std::string command,
                                                      ModifySettings modifySettings = {});
    // Without one.
    static engine::Task<RunResult> TryStartCommand(std::string fileName, std::string command,
                                                   ModifySettings modifySettings = {});
    static engine::Task<RunResult> GetShortCommitHashSafe();

    // "/usr/local/bin:" + PATH, or "/usr/local/bin" alone when PATH is unset or empty: an empty entry
    // would search the child's current folder.
    static std::string SearchPath(const char* inherited);
};
