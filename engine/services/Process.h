#pragma once
// Runs a program from an argument vector (never through a shell) and collects its output lines in
// arrival order. The call blocks its thread until the program exits.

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
};

struct ProcessResult {
    bool started = false;
    // The exit status; 128 + the signal number when a signal ended the program; -1 when not started.
    int exitStatus = -1;
    std::vector<ProcessLine> lines;
    // Why the program could not be started or waited for; empty otherwise.
    std::string error;
};

class Process {
public:
    Process() = delete;

    // Standard input reads the null device. An empty folder keeps the current one; a folder that
    // cannot be entered means the program does not start.
    static ProcessResult Run(const std::vector<std::string>& argv, const std::filesystem::path& folder = {},
                             const ProcessOptions& options = {});
};

} // namespace engine
