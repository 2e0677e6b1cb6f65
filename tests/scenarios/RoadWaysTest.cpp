// Every way a player leaves a scene, each followed by play in the scene it opens: the one list of
// ways out. A row is a short scenario played through the real program, twice with one trace: it
// leaves its first scene the player's way, then holds a key in the next one; the row's character (or
// the map's marker) must move while the key is held. Later ways out are added as rows.

#include "support/ScenarioRunner.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using engine::testing::ScenarioRunner;

namespace {

const fs::path kRoot = ZURI_SOURCE_DIR;

struct WayOut {
    const char* name;
    // Scenario lines: the first scene and what it needs, the input that leaves it and the key held in
    // the next scene between `from` and `to`.
    const char* play;
    const char* next;
    // The tracked object ("pos NAME X Y") that the held key moves.
    const char* mover;
    int from;
    int to;
};

// clang-format off
const WayOut kWaysOut[] = {
    {"ExitPortal", R"(scene "Level W01-L03"
input 40 key down D
input 40 key down E
input 41 key up E
input 50 key down E
input 51 key up E
input 60 key down E
input 61 key up E
input 70 key down E
input 71 key up E
input 80 key down E
input 81 key up E
input 200 key up D
input 340 key down D
)", "Level W02-L01", "cat", 340, 400},
};
// clang-format on

struct Position {
    int64_t frame = 0;
    float x = 0;
    float y = 0;
};

// "F pos NAME X Y" lines of the mover at or after `since`.
std::vector<Position> Positions(const std::vector<std::string>& trace, const std::string& mover,
                                int64_t since) {
    std::vector<Position> found;
    for (const std::string& line : trace) {
        const std::vector<std::string> tokens = ScenarioRunner::Tokens(line);
        if (tokens.size() != 5 || tokens[1] != "pos" || tokens[2] != mover)
            continue;
        const int64_t frame = std::atoll(tokens[0].c_str());
        if (frame >= since)
            found.push_back(
                {frame, std::strtof(tokens[3].c_str(), nullptr), std::strtof(tokens[4].c_str(), nullptr)});
    }
    return found;
}

std::optional<int64_t> LoadedAt(const std::vector<std::string>& trace, const std::string& scene) {
    const std::string quoted = "\"" + scene + "\"";
    for (const std::string& line : trace) {
        const std::vector<std::string> tokens = ScenarioRunner::Tokens(line);
        if (tokens.size() == 4 && tokens[1] == "scene" && tokens[2] == "loaded" && tokens[3] == quoted)
            return std::atoll(tokens[0].c_str());
    }
    return std::nullopt;
}

class WaysOut : public ::testing::TestWithParam<WayOut> {};

TEST_P(WaysOut, TheNextSceneAnswersPlayInput) {
    const WayOut& way = GetParam();
    const std::string text =
        fmt::format("{}frames {}\nexpect * scene loaded \"{}\"\n", way.play, way.to + 1, way.next);
    const fs::path shown = fmt::format("tests/scenarios/road/ways/{}.scenario", way.name);
    std::string error;
    auto scenario = ScenarioRunner::Parse(text, shown, kRoot, error);
    ASSERT_TRUE(scenario) << error;
    std::vector<std::vector<std::string>> traces;
    for (int run = 1; run <= 2; ++run) {
        const fs::path work =
            fs::temp_directory_path() / fmt::format("zuri-way-{}-{}-{}", way.name, ::getpid(), run);
        auto trace = ScenarioRunner::Play(*scenario, ZURI_BINARY, work, error);
        std::error_code ec;
        fs::remove_all(work, ec);
        ASSERT_TRUE(trace) << error;
        traces.push_back(std::move(*trace));
    }
    ASSERT_EQ(traces[0], traces[1]) << way.name << ": the two runs differ";
    const std::vector<std::string>& trace = traces[0];
    const std::string failure = ScenarioRunner::Check(*scenario, trace);
    ASSERT_TRUE(failure.empty()) << failure;

    const std::optional<int64_t> loaded = LoadedAt(trace, way.next);
    ASSERT_TRUE(loaded);
    ASSERT_LT(*loaded, way.from) << way.name << ": \"" << way.next << "\" opened after the key was pressed";
    std::optional<Position> before;
    std::optional<Position> after;
    for (const Position& at : Positions(trace, way.mover, *loaded)) {
        if (at.frame <= way.from)
            before = at;
        else if (at.frame <= way.to)
            after = at;
    }
    ASSERT_TRUE(before) << way.name << ": no position of " << way.mover << " in \"" << way.next
                        << "\" before frame " << way.from;
    ASSERT_TRUE(after) << way.name << ": " << way.mover << " did not move in \"" << way.next
                       << "\" between frames " << way.from << " and " << way.to;
    EXPECT_GT(std::hypot(after->x - before->x, after->y - before->y), 0.5f)
        << way.name << ": " << way.mover << " hardly moved";
}

INSTANTIATE_TEST_SUITE_P(Road, WaysOut, ::testing::ValuesIn(kWaysOut),
                         [](const ::testing::TestParamInfo<WayOut>& info) { return info.param.name; });

} // namespace
