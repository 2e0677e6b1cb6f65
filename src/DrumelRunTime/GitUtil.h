#pragma once
// Runs git for the studio's tools (the editor's quick commit) and returns what it printed. Both
// forms block the calling thread until git exits; git never waits for a person (no terminal
// prompt, standard input from the null device). Failures come back as "Error in command: ..."
// text, never as exceptions.

#include <optional>
#include <string>
#include <vector>

class GitUtil {
public:
    GitUtil() = delete;

    static std::string GetGitPath();
    // Tests point this at a missing program; none restores the default.
    static void SetGitPath(std::optional<std::string> path);

    // The program at GetGitPath(); every line of standard output and error in arrival order, each
    // followed by "\n".
    static std::string CommandOutput(const std::string& arguments, const std::string& folder = "");
    // The same with the arguments as given, for texts (a commit message) that must stay one argument.
    // Pass a named vector: a braced pair of literals also converts to the text form.
    static std::string CommandOutput(const std::vector<std::string>& arguments,
                                     const std::string& folder = "");

    // "git" through the search path; standard output only, trimmed at both ends.
    static std::string Command(const std::string& arguments, const std::string& folder = "");
    static std::string Command(const std::vector<std::string>& arguments, const std::string& folder = "");

    // Process-argument splitting: white space separates, double quotes group, \" is a literal
    // quote, single quotes are ordinary characters; an unbalanced quote runs to the end.
    static std::vector<std::string> SplitArguments(const std::string& text);
};
