/*
 * Finds tagged commands in a text and, for git, checks the arguments and runs them. FindTags does
 * the scanning on which GetVeskCommand, GetVeskCommands and RemoveTags build, so they agree on
 * what a pair is. RunCommand strips the pairs from the message, and what is left, not the text
 * inside the tags, becomes git's arguments. Those have to pass RefusedGitArgument before
 * GitCommand is started. No state is kept between calls.
 */
#include "devtools/Vesky.h"

#include "DrumelRunTime/GitUtil.h"
#include "devtools/GitCommand.h"
#include "engine/core/Log.h"
#include "engine/core/PlayTrace.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace {

constexpr std::string_view kOpen = Vesky::OPEN_TAG;
constexpr std::string_view kClose = Vesky::CLOSE_TAG;

bool IsNumber(std::string_view word) {
    return !word.empty() &&
           std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

std::vector<Vesky::Tag> Vesky::FindTags(std::string_view message) {
    std::vector<Tag> tags;
    std::size_t lineBegin = 0;
    // The comparison includes size() so that an empty text, or one ending in a line break, still
    // gets its last, empty line. For "a\nb" the lines are [0, 1) and [2, 3); lineBegin then
    // becomes 4 and the loop ends.
    while (lineBegin <= message.size()) {
        std::size_t lineEnd = message.find('\n', lineBegin);
        if (lineEnd == std::string_view::npos)
            lineEnd = message.size();
        const std::string_view line = message.substr(lineBegin, lineEnd - lineBegin);
        std::size_t at = 0;
        for (;;) {
            const std::size_t open = line.find(kOpen, at);
            if (open == std::string_view::npos)
                break;
            const std::size_t close = line.find(kClose, open + kOpen.size());
            // No later opening tag of this line can have a closing one either.
            if (close == std::string_view::npos)
                break;
            Tag tag;
            // Positions in the line become positions in the message by adding lineBegin. For a
            // pair around "git" that opens at 2 in the first line, close is 2 + 9 + 3 = 14, the
            // command is the 3 bytes from 11, and the pair ends at 24.
            tag.command = std::string(line.substr(open + kOpen.size(), close - open - kOpen.size()));
            tag.begin = lineBegin + open;
            tag.end = lineBegin + close + kClose.size();
            tag.lineBegin = lineBegin;
            tag.lineEnd = lineEnd;
            tags.push_back(std::move(tag));
            at = close + kClose.size();
        }
        lineBegin = lineEnd + 1;
    }
    return tags;
}

std::string Vesky::GetVeskCommand(std::string_view message) {
    const std::vector<Tag> tags = FindTags(message);
    return tags.empty() ? std::string() : tags.front().command;
}

std::optional<std::vector<std::string>> Vesky::GetVeskCommands(std::string_view message) {
    const std::vector<Tag> tags = FindTags(message);
    if (tags.empty())
        return std::nullopt;
    std::vector<std::string> commands;
    for (const Tag& tag : tags)
        commands.push_back(tag.command);
    return commands;
}

std::string Vesky::RemoveTags(std::string_view message) {
    std::string rest;
    std::size_t at = 0;
    for (const Tag& tag : FindTags(message)) {
        rest.append(message.substr(at, tag.begin - at));
        at = tag.end;
    }
    rest.append(message.substr(at));
    return rest;
}

std::optional<std::string> Vesky::RefusedGitArgument(const std::vector<std::string>& words) {
    static constexpr std::array<std::string_view, 6> kQueries = {"status", "log",       "diff",
                                                                 "show",   "rev-parse", "branch"};
    static constexpr std::array<std::string_view, 7> kFlags = {
        "--oneline", "--stat", "--name-only", "--short", "--porcelain", "--list", "-v"};
    // An empty string is still a refusal, because the caller tests whether the optional holds a
    // value and not what the value is.
    if (words.empty())
        return std::string();
    const std::string& query = words.front();
    if (std::find(kQueries.begin(), kQueries.end(), query) == kQueries.end())
        return query;
    const bool branch = query == "branch";
    // Searched over all the words beforehand, since --list may come after the pattern it permits,
    // as in "branch fix* --list".
    const bool listing = std::find(words.begin(), words.end(), "--list") != words.end();
    for (std::size_t i = 1; i < words.size(); ++i) {
        const std::string& word = words[i];
        if (word.empty() || word.front() != '-') {
            // "branch NAME" would make a branch; only a listing takes patterns.
            if (branch && !listing)
                return word;
            continue;
        }
        // The number is a word of its own and is skipped with -n: in "log -n 5 --stat" i goes from
        // 1 to 2 and the loop goes on at 3. A "-n" without a number and the joined form "-n5" fall
        // through to the refusal.
        if (word == "-n" && i + 1 < words.size() && IsNumber(words[i + 1])) {
            ++i;
            continue;
        }
        if (!branch && (word.rfind("--pretty=", 0) == 0 || word.rfind("--format=", 0) == 0))
            continue;
        const bool flag = std::find(kFlags.begin(), kFlags.end(), word) != kFlags.end();
        if (flag && (!branch || word == "--list" || word == "-v"))
            continue;
        // Options are refused unless listed, so one such as "--output=x" stops the run without
        // having to be named here.
        return word;
    }
    return std::nullopt;
}

engine::Task<std::optional<std::string>> Vesky::RunCommand(std::string command, std::string message) {
    if (command != GIT && command != CONTINUE)
        co_return std::nullopt;
    const std::string rest = RemoveTags(message);
    engine::Log::Info("{}", rest);
    if (command == CONTINUE)
        co_return std::nullopt;
    if (const std::optional<std::string> refused = RefusedGitArgument(GitUtil::SplitArguments(rest))) {
        engine::Log::Warning("Refused git arguments: {}", *refused);
        engine::PlayTrace::Write("process", "refused " + engine::PlayTrace::Quote(*refused));
        co_return std::nullopt;
    }
    // Neither the system's nor the user's configuration (pagers, aliases, hooks) comes into a run
    // whose arguments came from outside.
    GitCommand::ModifySettings isolate = [](GitCommand::StartSettings& settings) {
        auto& environment = settings.options.environment;
        environment.emplace_back("GIT_CONFIG_NOSYSTEM", "1");
        environment.emplace_back("GIT_CONFIG_GLOBAL", "/dev/null");
        environment.emplace_back("GIT_TERMINAL_PROMPT", "0");
        environment.emplace_back("GIT_PAGER", "cat");
    };
    GitCommand::RunResult result = co_await GitCommand::TryStartGitCommand(rest, isolate);
    co_return result.text;
}
