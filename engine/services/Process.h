#pragma once
// Runs a program from an argument vector (never through a shell) and collects its output lines in
// arrival order. `Run` blocks its thread until the program exits or its time-out ends it; `Start` runs
// it on a background worker and is awaited on the main loop.

#include "engine/async/Background.h"

#include <chrono>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace engine {

enum class ProcessStream { Output, Error };

struct ProcessLine {
    ProcessStream stream = ProcessStream::Output;
    // Without its line break.
    std::string text;
};

struct ProcessOptions {
    // Finds argv[0] through PATH instead of taking it as a path.
    bool searchPath = false;
    // Off: standard error goes where this program's goes, and only standard output is collected.
    bool captureErrors = true;
    // Set (or replaced) in the child's environment.
    std::vector<std::pair<std::string, std::string>> environment;
    // Zero waits for as long as the program runs. Past it the program's whole process group (it gets
    // one of its own) is killed, so that children it left holding the pipes cannot keep a run alive.
    std::chrono::milliseconds timeout{0};
};

struct ProcessResult {
    bool started = false;
    // The exit status; 128 + the signal number when a signal ended the program; -1 when not started.
    int exitStatus = -1;
    std::vector<ProcessLine> lines;
    // The same text by stream, each line ended by "\n".
    std::string output;
    std::string errorOutput;
    // Why the program could not be started or waited for; empty otherwise.
    std::string error;
    // Not started because nothing is at the program's path (or on PATH when searched).
    bool missingProgram = false;
    // Killed at the time-out; the exit status is then that of the kill.
    bool timedOut = false;
};

class Process {
public:
    Process() = delete;

    // Standard input reads the null device. An empty folder keeps the current one; a folder that
    // cannot be entered means the program does not start.
    static ProcessResult Run(const std::vector<std::string>& argv, const std::filesystem::path& folder = {},
                             const ProcessOptions& options = {});
    // Run on a background worker; its result resumes the awaiting task at the update point of a later
    // frame (in lockstep on a fixed clock).
    static Background<ProcessResult> Start(std::vector<std::string> argv, std::filesystem::path folder = {},
                                           ProcessOptions options = {});
};

} // namespace engine
