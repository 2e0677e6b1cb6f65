// Every way a player leaves a scene, each followed by play in the scene it opens: the one list of
// ways out. A row is a short scenario played through the real program, twice with one trace: it
// leaves its first scene the player's way, then holds a key in the next one, and the row's character
// must move while the key is held; a row's own `expect` lines pin the way it went. Later ways out are
// added as rows.

#include "support/ScenarioRunner.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using engine::testing::ScenarioRunner;

namespace {

const fs::path kRoot = ZURI_SOURCE_DIR;

struct WayOut {
    const char* name;
    // Scenario lines: the first scene and what it needs, the input that leaves it and the key held in
    // the next scene between `from` and `to`, and `expect` lines of the row's own.
    const char* play;
    const char* next;
    // The tracked object ("pos NAME X Y") that the held key moves.
    const char* mover;
    int from;
    int to;
    // A scenario whose first scene and input lines come first (a long way out, played as it is).
    const char* before = nullptr;
};

// The pause menu opened at frame 100 and its entry `downs` below Resume chosen.
std::string PauseEntry(int downs) {
    std::string lines = "input 100 key down Escape\ninput 101 key up Escape\n";
    int frame = 110;
    for (int i = 0; i < downs; ++i, frame += 4)
        lines += fmt::format("input {} key down Down\ninput {} key up Down\n", frame, frame + 1);
    return lines + fmt::format("input {} key down Return\ninput {} key up Return\n", frame + 4, frame + 5);
}

// E pressed every ten frames from `frame`: a dialog's entries passed.
std::string Presses(int frame, int count) {
    std::string lines;
    for (int i = 0; i < count; ++i, frame += 10)
        lines += fmt::format("input {} key down E\ninput {} key up E\n", frame, frame + 1);
    return lines;
}

const std::string kRestart = "scene \"Level W01-L02\"\n" + PauseEntry(1) + "input 300 key down D\n";
// The map opens on the level left, and Return there plays it again.
const std::string kMap = "scene \"Level W01-L02\"\n" + PauseEntry(4) +
                         "input 300 key down Return\ninput 301 key up Return\ninput 420 key down D\n"
                         "expect * scene loaded \"Level Map W01\"\n"
                         "expect 300 event GameEvent.EnterLevelMapNode \"L02\"\n";
// The hub greets a new player with a dialog of two entries.
const std::string kHub =
    "scene \"Level W01-L02\"\n" + PauseEntry(5) + Presses(300, 3) + "input 400 key down D\n";
// Continue on a slot not past the intro opens the first level, whose intro gives the keys after 9 s.
const std::string kTitle = "scene \"Level W01-L02\"\n" + PauseEntry(6) +
                           "input 300 key down Return\ninput 301 key up Return\ninput 950 key down D\n";
const std::string kTube = "scene \"Level W01-B01\"\ninput 40 key down D\ninput 200 key up D\n" +
                          Presses(300, 5) + "input 360 key down D\n";

const std::string kSkip = Presses(4700, 4) + "input 4800 key down A\n";

// A mini-game's pause menu restarts its scene once.
const std::string kMiniGamePause = "scene \"Zuri Squash\"\n" + PauseEntry(1) +
                                   "input 300 key down D\nexpect * scene loaded \"Zuri Loading Screen\"\n"
                                   "expect * scene loaded \"Zuri Squash\"\n";
// A squash round without a hit, then Return on the panel's Restart.
const std::string kMiniGameRestart =
    "scene \"Zuri Squash\"\ninput 40 key down Space\ninput 41 key up Space\n"
    "input 230 key down Return\ninput 231 key up Return\ninput 400 key down D\n"
    "expect 208 menu score 0 0\nexpect 231 scene loaded \"Zuri Loading Screen\"\n"
    "expect * scene loaded \"Zuri Squash\"\n";

// clang-format off
const WayOut kWaysOut[] = {
    {"ExitPortal", R"(scene "Level W02-L01"
input 40 key down D
input 200 key up D
input 340 key down D
)", "Level W02-L02", "cat", 340, 400},
    {"LevelTube", kTube.c_str(), "Level W01-L03", "cat", 360, 420},
    {"PauseRestart", kRestart.c_str(), "Level W01-L02", "cat", 300, 360},
    {"PauseMapAndMapReturn", kMap.c_str(), "Level W01-L02", "cat", 420, 480},
    {"PauseHub", kHub.c_str(), "World Base", "cat", 400, 460},
    {"PauseTitle", kTitle.c_str(), "Level W01-L01", "cat", 950, 1010},
    {"DeathAndRespawn", R"(scene "Level W01-L02"
input 40 key down D
input 200 key up D
input 300 key down D
expect * event GameEvent.KillPlayer
expect * event GameEvent.RespawnPlayer
)", "Level W01-L02", "cat", 300, 360},
    {"BossLoss", R"(scene "Level Cube Arena"
input 40 key down D
input 110 key up D
input 850 key down A
expect 778 scene loaded "Level Cube Arena"
)", "Level Cube Arena", "cat", 850, 900},
    {"BossWin", "input 5450 key down D\n", "Level W04-L01", "cat", 5450, 5520,
     "tests/scenarios/bosses/stove_win.scenario"},
    // The hub's W01 door opens the map, and Backspace there comes back to the hub.
    {"HubDoorAndMapBack", "input 800 key down A\nexpect * scene loaded \"Level Map W01\"\n", "World Base", "cat", 800,
     860, "tests/scenarios/hub/continue_to_w01.scenario"},
    // The opening's video hands over to the first level, whose intro gives the keys after 9 s.
    {"StoryHandOver", "input 1000 key down D\n", "Level W01-L01", "cat", 1000, 1060,
     "tests/scenarios/story/opening_scene.scenario"},
    {"ExitArea", "input 1280 key up D\ninput 1500 key down D\n", "Level W03-L02", "cat", 1500, 1560,
     "tests/scenarios/story/w03_l01_kidnap.scenario"},
    // The pause menu's skip leaves the boss for the hub, which greets the player with three entries.
    {"PauseSkip", kSkip.c_str(), "World Base", "cat", 4800, 4860, "tests/scenarios/bosses/stove_skip.scenario"},
    // A mini-game's score panel: Restart plays the scene again, Exit goes back to the hub.
    {"MiniGamePanelRestart", kMiniGameRestart.c_str(), "Zuri Squash", "cat", 400, 460},
    {"MiniGamePanelExit", "", "World Base", "cat", 1320, 1340, "tests/scenarios/minigames/squash.scenario"},
    {"MiniGamePauseRestart", kMiniGamePause.c_str(), "Zuri Squash", "cat", 300, 360},
    {"RideFinish", "input 2700 key down D\n", "World Base", "cat", 2700, 2760, "tests/scenarios/ride/w01_ride_awards.scenario"},
    {"RideMenuSkipAfterFalls", "input 1610 key down D\n", "World Base", "cat", 1610, 1670, "tests/scenarios/ride/w01_ride_falls.scenario"},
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

// The frame of the scene's last load before `before`.
std::optional<int64_t> LoadedBefore(const std::vector<std::string>& trace, const std::string& scene,
                                    int64_t before) {
    const std::string quoted = "\"" + scene + "\"";
    std::optional<int64_t> last;
    for (const std::string& line : trace) {
        const std::vector<std::string> tokens = ScenarioRunner::Tokens(line);
        if (tokens.size() == 4 && tokens[1] == "scene" && tokens[2] == "loaded" && tokens[3] == quoted) {
            const int64_t frame = std::atoll(tokens[0].c_str());
            if (frame < before)
                last = frame;
        }
    }
    return last;
}

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

class WaysOut : public ::testing::TestWithParam<WayOut> {};

void PrintTo(const WayOut& way, std::ostream* out) {
    *out << way.name;
}

TEST_P(WaysOut, TheNextSceneAnswersPlayInput) {
    const WayOut& way = GetParam();
    std::string text;
    if (way.before) {
        std::istringstream lines(ReadText(kRoot / way.before));
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("scene ", 0) == 0 || line.rfind("input ", 0) == 0 || line.rfind("slot ", 0) == 0 ||
                line.rfind("window ", 0) == 0)
                text += line + "\n";
    }
    text += fmt::format("{}frames {}\nexpect-none * log error **\n", way.play, way.to + 1);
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

    const std::optional<int64_t> loaded = LoadedBefore(trace, way.next, way.from);
    ASSERT_TRUE(loaded) << way.name << ": \"" << way.next << "\" was not open before frame " << way.from;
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
