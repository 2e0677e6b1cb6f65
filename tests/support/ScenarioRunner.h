#pragma once
// Scenario files (tests/scenarios/<area>/<name>.scenario): a scripted play of the real program,
// checked through its play trace. The whole scenario runs twice, each time in a fresh data folder;
// the two traces must be byte-identical, and the expectations must hold in order.
//
// One directive per line ('#' starts a comment; quoted words may hold spaces):
//   level PATH | scene "NAME"   the first scene (paths are below the repository's root)
//   frames N                    frames per run (default 60)
//   seed N                      the run's seed (default 1)
//   window WxH                  the window (headless surface) size
//   data DIR                    a folder copied into the data folder before the first run
//   slot N FILE                 a slot file copied in as "Save V2/GameProgressN.es3" before the next run;
//                               a FILE.json describes the record instead (support/SlotRecord.h), which
//                               is written there through the save library, encrypted
//   write "PATH" FILE           a file copied to PATH below the data folder before the next run
//   args WORD...                more program flags
//   serve DIR                   one loopback HTTP server (support/LoopbackHttpServer.h) on DIR for the
//                               whole scenario, both plays included, so that its port is the same
//   env NAME VALUE              a variable of the program's environment, from the current run on
//                               (every run has ZURI_NETWORK=loopback, which env cannot change)
//   input LINE                  one line of the input-script grammar, for the current run
//   screenshot F NAME.png       the picture of frame F of the current run, kept beside the program
//                               in scenario-pictures/<area>/<scenario name>/
//   restart                     ends a run: the next one starts on the same data folder, its trace
//                               after a line "0 restart"
//   dump "FILE" "KEY"           after the last run, appends `end saved "FILE" "KEY" JSON`
//   expect FRAME TOKEN...       the next trace line (after the previous match) that matches
//   expect-none FRAME TOKEN...  no trace line matches
// In args and env values, <server> reads as "http://127.0.0.1:PORT" of the served folder.
// FRAME is a number, `*`, `A..B` or `end` (the dump lines); a TOKEN is literal, `*` (any one),
// `**` (the rest), `V±T` (a number within T of V; `V+-T` too) or `~TEXT` (contains TEXT). An error
// log line that no `expect` matched fails the scenario. Failures name FILE:LINE.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine::testing {

struct ScenarioExpect {
    int line = 0;
    bool none = false;
    // The frame pattern and the tokens.
    std::vector<std::string> words;
};

struct ScenarioRun {
    std::vector<std::string> inputLines;
    // The scenario line of each input line, for messages.
    std::vector<int> inputLineNumbers;
    // (target below the data folder, source file) copied before this run.
    std::vector<std::pair<std::string, std::filesystem::path>> writes;
    // (target below the data folder, bytes) of the described slots, written after the copies.
    std::vector<std::pair<std::string, std::string>> records;
    std::optional<std::filesystem::path> level;
    std::optional<std::string> scene;
    int64_t frames = 60;
    uint64_t seed = 1;
    std::optional<std::string> window;
    std::vector<std::string> args;
    // (name, value) set for the program, in order.
    std::vector<std::pair<std::string, std::string>> environment;
};

struct Scenario {
    std::filesystem::path file;
    std::vector<std::filesystem::path> dataFolders;
    std::optional<std::filesystem::path> serve;
    std::vector<ScenarioRun> runs;
    std::vector<std::pair<std::string, std::string>> dumps;
    std::vector<ScenarioExpect> expects;
};

class ScenarioRunner {
public:
    // Every .scenario file below the folder, in path order.
    static std::vector<std::filesystem::path> Find(const std::filesystem::path& folder);

    // None with `error` as "FILE:LINE: reason" for an unknown directive or a bad value. Relative
    // paths are taken below `root`.
    static std::optional<Scenario> Parse(const std::string& text, const std::filesystem::path& file,
                                         const std::filesystem::path& root, std::string& error);

    // Splits a trace line into tokens; quoted strings (with their escapes) are one token.
    static std::vector<std::string> Tokens(const std::string& line);
    // Whether the trace line matches the expectation's frame pattern and tokens.
    static bool Matches(const std::vector<std::string>& expect, const std::string& line);
    // Empty when the expectations hold over the trace; else "FILE:LINE: reason".
    static std::string Check(const Scenario& scenario, const std::vector<std::string>& trace);

    // Runs the whole scenario once in a fresh data folder: the combined trace, or none with `error`.
    // `serverUrl` is the address of a server the caller started on the scenario's `serve` folder for
    // both plays; without it a scenario that serves starts its own for this play.
    static std::optional<std::vector<std::string>>
    Play(const Scenario& scenario, const std::filesystem::path& program,
         const std::filesystem::path& workFolder, std::string& error, const std::string& serverUrl = {});
};

} // namespace engine::testing
