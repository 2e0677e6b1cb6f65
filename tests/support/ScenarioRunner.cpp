/*
 * Turns scenario text into a plan of program runs, plays that plan against the real executable and
 * compares the resulting trace with the scenario's expectations. Parse does all checking of the
 * text up front and returns a Scenario; Play then launches one process per run and joins their
 * trace files into one list of lines, and Check reads that list. The runs of a play share one data
 * folder, so what one run saves is there for the next. Tokens is the common ground: the
 * expectations and the trace lines are both split by it, which is why quotes survive in both and
 * can be compared literally.
 */
#include "support/ScenarioRunner.h"

#include "support/LoopbackHttpServer.h"
#include "support/SlotRecord.h"

#include "engine/input/ScriptedInputBackend.h"
#include "engine/save/SaveFile.h"
#include "engine/save/SaveReadError.h"
#include "engine/services/Process.h"
#include "game/services/VeskSave.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>

namespace fs = std::filesystem;

namespace engine::testing {

namespace {

// Thrown by Words, DataPath and the directive branches of Parse, and caught in Parse alone, which
// puts the file name and usually the line number in front of the text. A helper that throws it
// must therefore run inside Parse's try block.
struct LineError {
    std::string text;
};

// Binary mode keeps the bytes as stored, which StoredJson needs for encrypted saves. A file that
// cannot be opened reads as empty text, with no error.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream in(text);
    for (std::string line; std::getline(in, line);) {
        // Files with CRLF endings give the same lines as files with LF: "a\r\nb" becomes "a" and
        // "b". Empty lines are kept, so positions in the result still match line numbers in the
        // file.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// A quoted token without its quotes (escapes kept); others unchanged.
std::string Unquote(const std::string& token) {
    // The size test keeps a lone quote character from counting as both its own opening and closing
    // quote.
    if (token.size() >= 2 && token.front() == '"' && token.back() == '"')
        return token.substr(1, token.size() - 2);
    return token;
}

// Succeeds only when the whole text is consumed: "12" passes, while "12x", an empty text and a
// value too large for 64 bits fail. After a failure `out` may still have been written (12 for
// "12x"), so callers look at the result first.
bool ParseInteger(const std::string& text, int64_t& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

bool ParseNumber(const std::string& text, double& out) {
    if (text.empty())
        return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// "V±T" or "V+-T".
bool ParseTolerance(const std::string& token, double& value, double& tolerance) {
    // The search starts at index 1 because V needs at least one character. "2.5+-0.1" splits at
    // index 3 into value 2.5 and tolerance 0.1. The first mark found decides the result; if either
    // side is not a number the token is no tolerance, and TokenMatches goes on to compare it
    // literally.
    for (std::string_view mark : {std::string_view("\xC2\xB1"), std::string_view("+-")}) {
        const size_t at = token.find(mark, 1);
        if (at == std::string::npos)
            continue;
        return ParseNumber(token.substr(0, at), value) &&
               ParseNumber(token.substr(at + mark.size()), tolerance);
    }
    return false;
}

bool FrameMatches(const std::string& pattern, const std::string& frame) {
    if (pattern == "*")
        return true;
    if (pattern == "end")
        return frame == "end";
    // Past this point only numbered frames can match, so the `end` lines that Play adds for dumps
    // are reached by the patterns `*` and `end` alone.
    int64_t at = 0;
    if (!ParseInteger(frame, at))
        return false;
    // Both ends of a range belong to it: "3..7" accepts frames 3 and 7 and refuses 8.
    if (const size_t dots = pattern.find(".."); dots != std::string::npos) {
        int64_t from = 0;
        int64_t to = 0;
        return ParseInteger(pattern.substr(0, dots), from) && ParseInteger(pattern.substr(dots + 2), to) &&
               at >= from && at <= to;
    }
    int64_t exact = 0;
    return ParseInteger(pattern, exact) && exact == at;
}

// Parse calls this so that a malformed pattern fails at its own line. FrameMatches would just
// answer false for it, and an expect-none built on it would then hold without testing anything. A
// reversed range such as "7..3" is refused for the same reason, while "3..3" is allowed.
bool ValidFramePattern(const std::string& pattern) {
    int64_t value = 0;
    if (pattern == "*" || pattern == "end" || ParseInteger(pattern, value))
        return true;
    const size_t dots = pattern.find("..");
    int64_t to = 0;
    return dots != std::string::npos && ParseInteger(pattern.substr(0, dots), value) &&
           ParseInteger(pattern.substr(dots + 2), to) && value <= to;
}

// Tries the forms from special to literal. `**` is not known here, since it covers several tokens
// and Matches deals with it first.
bool TokenMatches(const std::string& expect, const std::string& token) {
    if (expect == "*")
        return true;
    // The text after ~ loses its own quotes, so ~"two words" finds those words inside a longer
    // quoted token. A lone ~ falls through and is compared literally.
    if (expect.size() > 1 && expect[0] == '~')
        return token.find(Unquote(expect.substr(1))) != std::string::npos;
    double value = 0;
    double tolerance = 0;
    // Once the expected token reads as a tolerance there is no literal fallback: a trace token
    // that is not a number fails. "10+-0.5" accepts 10.5, as the bound is inclusive, and refuses
    // 10.6.
    if (ParseTolerance(expect, value, tolerance)) {
        double found = 0;
        return ParseNumber(token, found) && std::fabs(found - value) <= tolerance;
    }
    return expect == token;
}

// The first word and the rest of the line after it.
std::pair<std::string, std::string> Directive(const std::string& line) {
    // The rest of the line is returned untouched, inner spacing and trailing blanks included,
    // because an `input` line is handed on to the script parser as written.
    const size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos)
        return {};
    const size_t end = line.find_first_of(" \t", start);
    if (end == std::string::npos)
        return {line.substr(start), {}};
    const size_t rest = line.find_first_not_of(" \t", end);
    return {line.substr(start, end - start), rest == std::string::npos ? std::string() : line.substr(rest)};
}

// Words of a directive: quoted ones lose their quotes. A quote left open would otherwise become part
// of a name that matches nothing; an escaped one (\") opens nothing.
std::vector<std::string> Words(const std::string& rest) {
    std::vector<std::string> words;
    for (const std::string& token : ScenarioRunner::Tokens(rest)) {
        bool open = false;
        for (size_t i = 0; i < token.size(); ++i) {
            if (token[i] == '\\')
                ++i;
            else if (token[i] == '"')
                open = !open;
        }
        if (open)
            throw LineError{"a quoted word is not closed"};
        words.push_back(Unquote(token));
    }
    return words;
}

// Absolute paths are kept as given; others are taken from the root.
fs::path Below(const fs::path& root, const std::string& path) {
    const fs::path p(path);
    return p.is_absolute() ? p : root / p;
}

// Refuses a path that would leave the data folder.
std::string DataPath(const std::string& path) {
    // Normalizing first folds inner steps back, so looking at the first component is enough:
    // "a/../b" becomes "b" and passes, while "a/../../b" becomes "../b" and is refused. The result
    // uses forward slashes on each platform, which keeps the dump lines of the trace the same.
    const fs::path p = fs::path(path).lexically_normal();
    if (path.empty() || p.is_absolute() || (!p.empty() && *p.begin() == ".."))
        throw LineError{fmt::format("\"{}\" is not a path below the data folder", path)};
    return p.generic_string();
}

// Gives the text that Play puts into a dump line. A missing file and a missing key both read as
// the bare word none, which differs from a stored string "none" because that one is dumped with
// its quotes. Other failures leave as exceptions, which Play turns into its error.
std::string StoredJson(const fs::path& file, const std::string& key) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec))
        return "none";
    const std::string bytes = ReadText(file);
    std::optional<save::SaveFile> save;
    // Plain text is tried first, and only a SaveReadError leads to the second attempt with the
    // default password. If that attempt fails too, its exception goes on to the caller.
    try {
        save = save::SaveFile::FromBytes(bytes, save::SaveSettings::Raw(file.filename().string()));
    } catch (const save::SaveReadError&) {
        save = save::SaveFile::FromBytes(
            bytes,
            save::SaveSettings::Encrypted(file.filename().string(), VeskSaveSettings::kDefaultPassword));
    }
    if (!save->KeyExists(key))
        return "none";
    // Switching to raw settings before serializing makes the output plain JSON whichever way the
    // file was read, so the parser below can take it.
    save->SetSettings(save::SaveSettings::Raw(file.filename().string()));
    const nlohmann::json document = nlohmann::json::parse(save->Serialize());
    const nlohmann::json& entry = document.at(key);
    // An entry that is an object with a "value" member is reduced to that member, so {"value":5}
    // gives 5. The dump has no indentation, and blanks can occur only inside quoted strings, so
    // Tokens sees the whole JSON as one token and a single expect token can match it.
    return entry.is_object() && entry.contains("value") ? entry["value"].dump() : entry.dump();
}

// Works for a single file and for a whole folder. Existing files are replaced, so when two sources
// share a target the later copy wins.
void CopyInto(const fs::path& from, const fs::path& to) {
    fs::create_directories(to.parent_path());
    fs::copy(from, to, fs::copy_options::overwrite_existing | fs::copy_options::recursive);
}

constexpr std::string_view kServerWord = "<server>";

bool IsVariableName(const std::string& name) {
    if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0])))
        return false;
    // The casts matter: the character functions are undefined for negative values, which a plain
    // char above 127 can be.
    return std::all_of(name.begin(), name.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

bool NamesServer(const std::string& value) {
    return value.find(kServerWord) != std::string::npos;
}

// The value with every <server> read as the served folder's address.
std::string WithServer(std::string value, const std::string& server) {
    // Each pass searches from the front again, so the loop ends only because the address does not
    // contain the marker itself.
    for (size_t at; (at = value.find(kServerWord)) != std::string::npos;)
        value.replace(at, kServerWord.size(), server);
    return value;
}

} // namespace

std::vector<fs::path> ScenarioRunner::Find(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code ec;
    // The overloads with an error code end the walk instead of throwing, so a folder that does not
    // exist gives an empty list.
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file() && it->path().extension() == ".scenario")
            files.push_back(it->path());
    // Directory iteration has no fixed order; sorting makes the order of scenarios repeatable.
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<std::string> ScenarioRunner::Tokens(const std::string& line) {
    std::vector<std::string> tokens;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        if (i >= line.size())
            break;
        std::string token;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') {
            // A quoted part may begin in the middle of a token and does not end it: a="b c"d stays
            // one token, blank included. The quotes are copied along, and Words removes them where
            // they are not wanted.
            if (line[i] == '"') {
                token.push_back(line[i++]);
                while (i < line.size() && line[i] != '"') {
                    // Copying the backslash together with the character after it keeps an escaped
                    // quote from closing the string.
                    if (line[i] == '\\' && i + 1 < line.size())
                        token.push_back(line[i++]);
                    token.push_back(line[i++]);
                }
                // With no closing quote the token simply runs to the end of the line. Nothing is
                // reported here; Words detects that case for directives.
                if (i < line.size())
                    token.push_back(line[i++]);
                continue;
            }
            token.push_back(line[i++]);
        }
        tokens.push_back(std::move(token));
    }
    return tokens;
}

// The first word is tested as a frame pattern and the others pairwise as tokens. An empty
// expectation or an empty trace line matches nothing.
bool ScenarioRunner::Matches(const std::vector<std::string>& expect, const std::string& line) {
    const std::vector<std::string> tokens = Tokens(line);
    if (expect.empty() || tokens.empty() || !FrameMatches(expect[0], tokens[0]))
        return false;
    size_t at = 1;
    for (size_t i = 1; i < expect.size(); ++i) {
        // Accepts whatever is left, including nothing: "5 log **" matches both "5 log" and "5 log
        // error x". Words after it are not looked at.
        if (expect[i] == "**")
            return true;
        if (at >= tokens.size() || !TokenMatches(expect[i], tokens[at]))
            return false;
        ++at;
    }
    // Without `**` the counts must agree, so extra tokens at the end of the trace line are a
    // mismatch.
    return at == tokens.size();
}

std::optional<Scenario> ScenarioRunner::Parse(const std::string& text, const fs::path& file,
                                              const fs::path& root, std::string& error) {
    Scenario scenario;
    scenario.file = file;
    // There is at least one run from the start, so runs.back() is valid for each directive.
    scenario.runs.emplace_back();
    // Files and slot records are gathered here and handed to the run being described when
    // `restart` or the end of the text closes it. That is why a `write` after a `restart` is
    // copied between the two runs and not before the first.
    std::vector<std::pair<std::string, fs::path>> pendingWrites;
    std::vector<std::pair<std::string, std::string>> pendingRecords;
    bool startNamed = false;
    int number = 0;
    try {
        for (const std::string& raw : SplitLines(text)) {
            // Counted before blank lines and comments are skipped, so that messages name the real
            // line of the file.
            ++number;
            std::string line = raw;
            if (line.find_first_not_of(" \t") == std::string::npos ||
                line[line.find_first_not_of(" \t")] == '#')
                continue;
            // Named copies: lambdas below capture them.
            const auto parts = Directive(line);
            const std::string directive = parts.first;
            const std::string rest = parts.second;
            ScenarioRun& run = scenario.runs.back();
            // An `input` line is not split, because it follows the script's own grammar and is
            // checked as a whole further down. For the other directives, `expect` among them, this
            // call also refuses a quote left open.
            const std::vector<std::string> words =
                directive == "input" ? std::vector<std::string>{} : Words(rest);
            auto count = [&](size_t n) {
                if (words.size() != n)
                    throw LineError{fmt::format("{} takes {} value{}", directive, n, n == 1 ? "" : "s")};
            };
            auto file_ = [&](const std::string& path) {
                fs::path p = Below(root, path);
                std::error_code ec;
                if (!fs::exists(p, ec))
                    throw LineError{fmt::format("no such file or folder {}", path)};
                return p;
            };
            if (directive == "level") {
                count(1);
                run.level = file_(words[0]);
                // Level and scene exclude each other and the later directive wins; without the
                // reset Play would pass both flags.
                run.scene.reset();
                startNamed = true;
            } else if (directive == "scene") {
                count(1);
                run.scene = words[0];
                run.level.reset();
                startNamed = true;
            } else if (directive == "frames" || directive == "seed") {
                count(1);
                int64_t value = 0;
                // At least 1 for frames, at least 0 for the seed. A seed has to fit a signed
                // 64-bit number although it is stored unsigned.
                if (!ParseInteger(words[0], value) || value < (directive == "frames" ? 1 : 0))
                    throw LineError{fmt::format("{} takes a whole number, not \"{}\"", directive, words[0])};
                if (directive == "frames")
                    run.frames = value;
                else
                    run.seed = uint64_t(value);
            } else if (directive == "window") {
                count(1);
                run.window = words[0];
            } else if (directive == "data") {
                count(1);
                scenario.dataFolders.push_back(file_(words[0]));
            } else if (directive == "slot") {
                count(2);
                int64_t slot = 0;
                if (!ParseInteger(words[0], slot) || slot < 0 || slot > 99)
                    throw LineError{fmt::format("slot takes a slot number, not \"{}\"", words[0])};
                const std::string target = fmt::format("Save V2/GameProgress{}.es3", slot);
                const fs::path source = file_(words[1]);
                // A JSON description is turned into save bytes here, once, and the bytes are kept
                // in the scenario. Each play of it therefore writes an identical slot file, and a
                // refused description is reported at the line of its directive.
                if (source.extension() == ".json") {
                    try {
                        pendingRecords.emplace_back(
                            target, SlotRecord::EncryptFile(source, words[1], static_cast<int>(slot)));
                    } catch (const SlotRecord::Refused& refused) {
                        throw LineError{refused.what()};
                    }
                } else {
                    pendingWrites.emplace_back(target, source);
                }
            } else if (directive == "write") {
                count(2);
                pendingWrites.emplace_back(DataPath(words[0]), file_(words[1]));
            } else if (directive == "args") {
                if (words.empty())
                    throw LineError{"args takes at least one word"};
                run.args.insert(run.args.end(), words.begin(), words.end());
                // The editor's flag names its own first scene.
                if (std::find(words.begin(), words.end(), "--edit") != words.end())
                    startNamed = true;
            } else if (directive == "serve") {
                count(1);
                if (scenario.serve)
                    throw LineError{"serve is given once: one server serves the whole scenario"};
                scenario.serve = file_(words[0]);
                if (!fs::is_directory(*scenario.serve))
                    throw LineError{fmt::format("serve takes a folder, not {}", words[0])};
            } else if (directive == "env") {
                count(2);
                if (!IsVariableName(words[0]))
                    throw LineError{fmt::format("env takes a variable name, not \"{}\"", words[0])};
                // Refused here because Play sets this variable itself for each run.
                if (words[0] == "ZURI_NETWORK")
                    throw LineError{"ZURI_NETWORK is loopback in every scenario run"};
                run.environment.emplace_back(words[0], words[1]);
            } else if (directive == "input") {
                if (rest.empty())
                    throw LineError{"input takes a line of an input script"};
                // inputLines and inputLineNumbers must grow together: the script check below uses
                // the position in one to look up the scenario line in the other.
                run.inputLines.push_back(rest);
                run.inputLineNumbers.push_back(number);
            } else if (directive == "screenshot") {
                // The frame's picture, written by the program into the scenario's picture folder.
                count(2);
                run.inputLines.push_back(words[0] + " screenshot " + words[1]);
                run.inputLineNumbers.push_back(number);
            } else if (directive == "restart") {
                count(0);
                run.writes.insert(run.writes.end(), pendingWrites.begin(), pendingWrites.end());
                pendingWrites.clear();
                run.records.insert(run.records.end(), pendingRecords.begin(), pendingRecords.end());
                pendingRecords.clear();
                // The next run inherits level or scene, frames, seed, window, args and
                // environment, but not input, writes or records; copying those files again would
                // overwrite what the previous run saved. The copy is made before push_back, which
                // may move the runs and leave `run` dangling, so `run` must not be used after it.
                ScenarioRun next = run;
                next.inputLines.clear();
                next.inputLineNumbers.clear();
                next.writes.clear();
                next.records.clear();
                scenario.runs.push_back(std::move(next));
            } else if (directive == "dump") {
                count(2);
                scenario.dumps.emplace_back(DataPath(words[0]), words[1]);
            } else if (directive == "expect" || directive == "expect-none") {
                // Split again with Tokens because Words has removed the quotes, while the trace
                // tokens these are compared with still carry theirs.
                std::vector<std::string> tokens = Tokens(rest);
                if (tokens.empty() || !ValidFramePattern(tokens[0]))
                    throw LineError{
                        fmt::format("{} starts with a frame: a number, *, A..B or end", directive)};
                scenario.expects.push_back({number, directive == "expect-none", std::move(tokens)});
            } else {
                throw LineError{fmt::format("unknown directive \"{}\"", directive)};
            }
        }
        if (!startNamed)
            throw LineError{"no first scene: give level PATH or scene \"NAME\""};
        // Without a served folder there would be no address to put in place of the marker, so this
        // is settled before anything runs. It has to wait for the last line, as `serve` may follow
        // the args or env that name it.
        if (!scenario.serve)
            for (const ScenarioRun& each : scenario.runs) {
                bool named = std::any_of(each.args.begin(), each.args.end(), NamesServer);
                for (const auto& [name, value] : each.environment)
                    named = named || NamesServer(value);
                if (named)
                    throw LineError{"<server> is named but no serve directive gives one"};
            }
    } catch (const LineError& failure) {
        // Two messages concern the whole file and get no line number. They are recognized by how
        // their text begins, so rewording either throw above means changing the matching prefix
        // here.
        error = number > 0 && failure.text.rfind("no first scene", 0) != 0 &&
                        failure.text.rfind("<server>", 0) != 0
                    ? fmt::format("{}:{}: {}", file.string(), number, failure.text)
                    : fmt::format("{}: {}", file.string(), failure.text);
        return std::nullopt;
    }
    // The last run has no `restart` after it, so what is still pending goes to it now.
    scenario.runs.back().writes.insert(scenario.runs.back().writes.end(), pendingWrites.begin(),
                                       pendingWrites.end());
    scenario.runs.back().records.insert(scenario.runs.back().records.end(), pendingRecords.begin(),
                                        pendingRecords.end());
    // Each run's input lines, joined, must read as one script.
    for (const ScenarioRun& run : scenario.runs) {
        std::string script;
        for (const std::string& line : run.inputLines)
            script += line + "\n";
        std::string scriptError;
        if (!input::ScriptedInputBackend::Parse(script, "script", scriptError)) {
            int at = 0;
            const size_t colon = scriptError.find(':');
            std::from_chars(scriptError.data() + colon + 1, scriptError.data() + scriptError.size(), at);
            const int line = at >= 1 && size_t(at) <= run.inputLineNumbers.size()
                                 ? run.inputLineNumbers[size_t(at) - 1]
                                 : 0;
            const size_t reason = scriptError.find(": ");
            error = fmt::format("{}:{}: {}", file.string(), line,
                                reason == std::string::npos ? scriptError : scriptError.substr(reason + 2));
            return std::nullopt;
        }
    }
    return scenario;
}

// Walks the expectations in order with `next` as the first trace line still open. Each `expect`
// takes the earliest match from there, so one trace line satisfies at most one of them.
std::string ScenarioRunner::Check(const Scenario& scenario, const std::vector<std::string>& trace) {
    std::vector<bool> matched(trace.size(), false);
    size_t next = 0;
    for (const ScenarioExpect& expect : scenario.expects) {
        // An expect-none looks at the whole trace, wherever it stands among the expects, and does
        // not move `next`.
        if (expect.none) {
            for (const std::string& line : trace)
                if (Matches(expect.words, line))
                    return fmt::format("{}:{}: a trace line matches: {}", scenario.file.string(), expect.line,
                                       line);
            continue;
        }
        size_t at = next;
        while (at < trace.size() && !Matches(expect.words, trace[at]))
            ++at;
        if (at >= trace.size()) {
            std::string words;
            for (const std::string& word : expect.words)
                words += (words.empty() ? "" : " ") + word;
            return fmt::format("{}:{}: no trace line after line {} matches \"{}\"", scenario.file.string(),
                               expect.line, next, words);
        }
        matched[at] = true;
        // A match at index 4 sets next to 5. Counted from 1 that is also the number of the matched
        // line, which is why the message above can print `next` as the line after which nothing
        // matched.
        next = at + 1;
    }
    // Runs last, when the matched flags are complete. Because an expect marks one line only, an
    // error logged twice needs two expects.
    for (size_t i = 0; i < trace.size(); ++i) {
        const std::vector<std::string> tokens = Tokens(trace[i]);
        if (!matched[i] && tokens.size() >= 3 && tokens[1] == "log" && tokens[2] == "error")
            return fmt::format("{}: an error no expect matches, trace line {}: {}", scenario.file.string(),
                               i + 1, trace[i]);
    }
    return {};
}

namespace {

// "area/name" of tests/scenarios/area/name.scenario; the stem of a file shown by another name.
fs::path PictureFolder(const fs::path& file) {
    // The area survives only if the file is named relative to the repository's root:
    // tests/scenarios/ui/menu.scenario gives ui/menu. For other/menu.scenario the relative path
    // begins with "..", and for an absolute path it is empty; both give just menu.
    const fs::path below = file.lexically_relative("tests/scenarios");
    const fs::path name = below.empty() || *below.begin() == ".." ? file.filename() : below;
    return fs::path(name).replace_extension();
}

// Every picture the run asked for exists and has the run's surface size; "" when so.
std::string CheckPictures(const ScenarioRun& run, const fs::path& folder) {
    // The size assumed when the scenario has no window directive.
    int width = 1280, height = 720;
    if (run.window)
        std::sscanf(run.window->c_str(), "%dx%d", &width, &height);
    for (const std::string& line : run.inputLines) {
        // Screenshots are found by the second word of the script line, so those requested through
        // a plain `input` line are checked as well.
        std::istringstream words(line);
        std::string frame, verb, name;
        words >> frame >> verb >> name;
        if (verb != "screenshot")
            continue;
        std::ifstream in(folder / name, std::ios::binary);
        // A PNG file holds its width at byte 16 and its height at byte 20, so the first 24 bytes
        // are enough. A shorter file fails the read and is reported as not written.
        unsigned char header[24] = {};
        if (!in.read(reinterpret_cast<char*>(header), sizeof header))
            return fmt::format("the picture \"{}\" of frame {} was not written", name, frame);
        // The most significant byte comes first: 00 00 05 00 gives 5 << 8 = 1280.
        auto bigEndian = [&](int at) {
            return int(header[at]) << 24 | int(header[at + 1]) << 16 | int(header[at + 2]) << 8 |
                   int(header[at + 3]);
        };
        if (bigEndian(16) != width || bigEndian(20) != height)
            return fmt::format("the picture \"{}\" is {}x{}, not the run's {}x{}", name, bigEndian(16),
                               bigEndian(20), width, height);
    }
    return {};
}

} // namespace

std::optional<std::vector<std::string>> ScenarioRunner::Play(const Scenario& scenario,
                                                             const fs::path& program,
                                                             const fs::path& workFolder, std::string& error,
                                                             const std::string& serverUrl) {
    // Held until Play returns, so the address stays valid for each run of the scenario. It stays
    // null when the caller supplies a server or the scenario serves nothing.
    std::unique_ptr<LoopbackHttpServer> ownServer;
    std::string server = serverUrl;
    if (scenario.serve && server.empty()) {
        ownServer = std::make_unique<LoopbackHttpServer>(*scenario.serve);
        server = ownServer->url();
    }
    const fs::path data = workFolder / "data";
    std::error_code ec;
    // The work folder is emptied completely, so it must hold nothing the caller wants to keep,
    // including traces of an earlier play.
    fs::remove_all(workFolder, ec);
    fs::create_directories(data);
    // Copies what is in each folder, not the folder itself, and does so once, before the first
    // run. If two data folders hold the same file, the one listed later wins.
    for (const fs::path& folder : scenario.dataFolders)
        for (const auto& entry : fs::directory_iterator(folder))
            CopyInto(entry.path(), data / entry.path().filename());
    std::vector<std::string> trace;
    for (size_t index = 0; index < scenario.runs.size(); ++index) {
        const ScenarioRun& run = scenario.runs[index];
        for (const auto& [target, source] : run.writes)
            CopyInto(source, data / target);
        // Written after the copies, so a described slot replaces a file copied to the same target.
        for (const auto& [target, bytes] : run.records) {
            fs::create_directories((data / target).parent_path());
            std::ofstream out(data / target, std::ios::binary | std::ios::trunc);
            out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            // A failed open shows here too, since writing to a stream that did not open leaves it
            // in the failed state.
            if (!out) {
                error = fmt::format("{}: run {}: the slot \"{}\" could not be written",
                                    scenario.file.string(), index + 1, target);
                return std::nullopt;
            }
        }
        const fs::path traceFile = workFolder / fmt::format("run{}.trace", index + 1);
        std::vector<std::string> argv = {program.string(),
                                         "--headless",
                                         "--mute",
                                         "--frames",
                                         std::to_string(run.frames),
                                         "--seed",
                                         std::to_string(run.seed),
                                         "--data-dir",
                                         data.string(),
                                         "--trace",
                                         traceFile.string()};
        if (run.window)
            argv.insert(argv.end(), {"--window", *run.window});
        if (run.level)
            argv.insert(argv.end(), {"--level", run.level->string()});
        if (run.scene)
            argv.insert(argv.end(), {"--scene", *run.scene});
        // The stream closes at the end of this block, so the script is fully on disk before the
        // program starts.
        if (!run.inputLines.empty()) {
            const fs::path script = workFolder / fmt::format("run{}.input", index + 1);
            std::ofstream out(script, std::ios::binary);
            for (const std::string& line : run.inputLines)
                out << line << "\n";
            argv.insert(argv.end(), {"--input-script", script.string()});
        }
        // Pictures are kept beside the program, one folder per scenario file, named by its area too:
        // two areas' files of one name would otherwise write and check each other's pictures.
        const fs::path pictures = program.parent_path() / "scenario-pictures" / PictureFolder(scenario.file);
        argv.insert(argv.end(), {"--screenshot-dir", pictures.string()});
        // The marker is replaced here and not in Parse because the address is known only once a
        // server is running.
        for (const std::string& arg : run.args)
            argv.push_back(WithServer(arg, server));
        ProcessOptions options;
        for (const auto& [name, value] : run.environment)
            options.environment.emplace_back(name, WithServer(value, server));
        // No scenario reaches beyond the machine, whatever it configures.
        options.environment.emplace_back("ZURI_NETWORK", "loopback");
        const fs::path root = fs::path(ZURI_SOURCE_DIR);
        const ProcessResult result = Process::Run(argv, root, options);
        if (!result.started || result.exitStatus != 0) {
            std::string tail;
            const size_t from = result.lines.size() > 8 ? result.lines.size() - 8 : 0;
            for (size_t i = from; i < result.lines.size(); ++i)
                tail += "\n  " + result.lines[i].text;
            error =
                fmt::format("{}: run {} ended with status {}{}{}", scenario.file.string(), index + 1,
                            result.exitStatus, result.error.empty() ? "" : " (" + result.error + ")", tail);
            return std::nullopt;
        }
        if (std::string problem = CheckPictures(run, pictures); !problem.empty()) {
            error = fmt::format("{}: run {}: {}", scenario.file.string(), index + 1, problem);
            return std::nullopt;
        }
        // Separates the runs in the joined trace. A scenario can write `expect 0 restart` to move
        // Check past the lines of the previous run.
        if (index > 0)
            trace.push_back("0 restart");
        for (std::string& line : SplitLines(ReadText(traceFile)))
            trace.push_back(std::move(line));
    }
    // Read after the last run has exited, so the values are those left in the data folder at the
    // end of the whole scenario.
    for (const auto& [file, key] : scenario.dumps) {
        std::string value;
        try {
            value = StoredJson(data / file, key);
        } catch (const std::exception& e) {
            error = fmt::format("{}: dump \"{}\" \"{}\": {}", scenario.file.string(), file, key, e.what());
            return std::nullopt;
        }
        trace.push_back(fmt::format("end saved \"{}\" \"{}\" {}", file, key, value));
    }
    return trace;
}

} // namespace engine::testing
