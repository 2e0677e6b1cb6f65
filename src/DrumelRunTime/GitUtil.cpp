/*
 * Runs git as a child process and hands back its output as one string. Both families of calls
 * build an argument vector and end in the same Run helper: CommandOutput uses the configured path
 * and keeps the output as it came, while Command looks up "git" by search path and trims the
 * result. Failures come back as text in the same string, so a caller can tell them apart only by
 * the "Error in command: " prefix.
 */
#include "DrumelRunTime/GitUtil.h"

#include "engine/core/StaticReset.h"
#include "engine/services/Process.h"

namespace {

// Function-local, so it is constructed on first use whatever order the static initialisers run in;
// empty means the default path.
std::optional<std::string>& GitPathOverride() {
    static std::optional<std::string> path;
    return path;
}

const bool kReset = engine::StaticReset::Register([] { GitPathOverride().reset(); });

// Used only for the failure text: no quotes are put back, so an argument with a space reads like
// two.
std::string Join(const std::vector<std::string>& arguments) {
    std::string text;
    for (const std::string& argument : arguments) {
        if (!text.empty())
            text += ' ';
        text += argument;
    }
    return text;
}

engine::ProcessOptions GitOptions(bool searchPath, bool captureErrors) {
    engine::ProcessOptions options;
    options.searchPath = searchPath;
    options.captureErrors = captureErrors;
    // Makes git fail instead of waiting for credentials typed at a terminal.
    options.environment = {{"GIT_TERMINAL_PROMPT", "0"}};
    return options;
}

std::string Failure(const std::string& arguments, const std::string& message) {
    return "Error in command: " + arguments + ", " + message;
}

std::string Run(std::string program, const std::vector<std::string>& arguments, const std::string& text,
                const std::string& folder, bool searchPath, bool captureErrors) {
    std::vector<std::string> argv{std::move(program)};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    engine::ProcessResult result = engine::Process::Run(argv, folder, GitOptions(searchPath, captureErrors));
    // Any error text counts as failure even when the process started, and the collected lines are
    // then dropped.
    if (!result.started || !result.error.empty())
        return Failure(text, result.error);
    std::string output;
    for (const engine::ProcessLine& line : result.lines)
        output += line.text + "\n";
    return output;
}

std::string Trim(const std::string& text) {
    const char* space = " \t\r\n\v\f";
    size_t first = text.find_first_not_of(space);
    if (first == std::string::npos)
        return "";
    size_t last = text.find_last_not_of(space);
    return text.substr(first, last - first + 1);
}

} // namespace

std::string GitUtil::GetGitPath() {
    return GitPathOverride().value_or("/usr/bin/git");
}

void GitUtil::SetGitPath(std::optional<std::string> path) {
    GitPathOverride() = std::move(path);
}

std::string GitUtil::CommandOutput(const std::string& arguments, const std::string& folder) {
    return Run(GetGitPath(), SplitArguments(arguments), arguments, folder, false, true);
}

std::string GitUtil::CommandOutput(const std::vector<std::string>& arguments, const std::string& folder) {
    return Run(GetGitPath(), arguments, Join(arguments), folder, false, true);
}

// SetGitPath has no effect here, since the program name is fixed.
std::string GitUtil::Command(const std::string& arguments, const std::string& folder) {
    return Trim(Run("git", SplitArguments(arguments), arguments, folder, true, false));
}

std::string GitUtil::Command(const std::vector<std::string>& arguments, const std::string& folder) {
    return Trim(Run("git", arguments, Join(arguments), folder, true, false));
}

// Splits on unquoted whitespace without a shell: `commit -m "two words"` gives three arguments,
// the last without its quotes. An unclosed quote runs to the end of the text.
std::vector<std::string> GitUtil::SplitArguments(const std::string& text) {
    std::vector<std::string> result;
    std::string current;
    bool inArgument = false;
    bool quoted = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\\' && i + 1 < text.size() && text[i + 1] == '"') {
            current += '"';
            inArgument = true;
            ++i;
        } else if (c == '"') {
            quoted = !quoted;
            // Set even when nothing follows, so `""` yields an empty argument.
            inArgument = true;
        } else if (!quoted && (c == ' ' || c == '\t' || c == '\n' || c == '\r')) {
            if (inArgument)
                result.push_back(std::move(current));
            current.clear();
            inArgument = false;
        } else {
            current += c;
            inArgument = true;
        }
    }
    if (inArgument)
        result.push_back(std::move(current));
    return result;
}
