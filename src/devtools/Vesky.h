#pragma once
// Commands written between <veskcmd> and </veskcmd> in a chat answer, and the running of them. A tag
// pair lies on one line and the command is the shortest text between its tags. A git command taken
// from such a text runs only as a read-only query (status, log, diff, show, rev-parse, branch
// listing) with options from a short list, and with no configuration of the user or the system.

#include "engine/async/Task.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class Vesky {
public:
    Vesky() = delete;

    static constexpr const char* OPEN_TAG = "<veskcmd>";
    static constexpr const char* CLOSE_TAG = "</veskcmd>";
    static constexpr const char* GIT = "git";
    static constexpr const char* CONTINUE = "continue";

    struct Tag {
        std::string command;
        // The pair's first byte and one past its last, and the bounds of its line.
        std::size_t begin = 0;
        std::size_t end = 0;
        std::size_t lineBegin = 0;
        std::size_t lineEnd = 0;
    };
    // Every pair in order, in one pass over the text.
    static std::vector<Tag> FindTags(std::string_view message);

    // The first pair's command; empty without one.
    static std::string GetVeskCommand(std::string_view message);
    // None without a pair.
    static std::optional<std::vector<std::string>> GetVeskCommands(std::string_view message);
    // The text with every pair and its contents taken out.
    static std::string RemoveTags(std::string_view message);
    // The first word that may not be run as a read-only git query, or none when the words may run.
    static std::optional<std::string> RefusedGitArgument(const std::vector<std::string>& words);

    // "git": the rest of the message (the pairs taken out) is logged and, when allowed, run as git's
    // arguments; the answer is the run's text. "continue": the rest is logged, the answer is none.
    static engine::Task<std::optional<std::string>> RunCommand(std::string command, std::string message);
};
