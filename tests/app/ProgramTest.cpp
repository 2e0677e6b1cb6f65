// Runs the built program as a player or CI would, and checks what it prints and leaves behind.

#include "engine/render/Png.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// What one run left behind. exitCode is -1 when a signal ended the child, which includes the kill
// at the limit, so a crash cannot pass for an expected 0, 1 or 2.
struct RunResult {
    int exitCode = -1;
    // Still running at the limit (`limitSeconds_`) and killed.
    bool killed = false;
    std::string out;
    std::string err;
};

// A file that cannot be opened gives an empty string and no exception, so missing output shows up
// as a failed search in the test that wanted it.
std::string ReadAll(const fs::path& path) {
    std::ifstream file(path);
    std::stringstream buffer;
    buffer << file.rdbuf();
    return buffer.str();
}

// Runs the built program as a child process inside a folder made for one test. The data folder
// lies below it and is left uncreated, so a test can tell whether a run made it. StartUpTimeline
// builds on this fixture to read the log by frame.
class Program : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device device;
        dir_ = fs::temp_directory_path() / ("zuri-program-" + std::to_string(device()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // `env` entries with an empty value are removed from the child's environment.
    // `wrapper` is a command line put before the program's (a virtual display's runner).
    RunResult Run(std::vector<std::string> args, const std::map<std::string, std::string>& env = {},
                  std::vector<std::string> wrapper = {}) {
        // Each run truncates these two files, so the output of an earlier run survives only in its
        // RunResult.
        fs::path out = dir_ / "out.txt";
        fs::path err = dir_ / "err.txt";
        // The wrapper comes first and receives the program's path and flags as its own arguments.
        // With VirtualDisplay() the child is xvfb-run, which starts the program in turn.
        std::vector<std::string> argv = wrapper;
        argv.push_back(ZURI_BINARY);
        argv.insert(argv.end(), args.begin(), args.end());
        pid_t pid = fork();
        if (pid == 0) {
            // This happens in the child, after the fork, so the test process and later runs keep
            // the environment they had.
            for (auto& [key, value] : env) {
                if (value.empty())
                    unsetenv(key.c_str());
                else
                    setenv(key.c_str(), value.c_str(), 1);
            }
            // The streams are kept apart here, because many tests count the lines of the error
            // output and expect exactly one.
            int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(o, 1);
            dup2(e, 2);
            std::vector<char*> raw;
            for (auto& a : argv)
                raw.push_back(a.data());
            // The array must end with a null. Its pointers lead into argv's strings, so argv may
            // not change between here and execvp.
            raw.push_back(nullptr);
            // The p variant searches PATH, which a wrapper given by its bare name, such as
            // xvfb-run, depends on.
            execvp(raw[0], raw.data());
            // Only a failed execvp gets here. _exit ends the forked copy without running the test
            // framework's exit handlers a second time.
            _exit(127);
        }
        int status = 0;
        bool killed = false;
        if (limitSeconds_ <= 0) {
            waitpid(pid, &status, 0);
        } else {
            // A run that hangs is killed, so that the test reports it instead of hanging too.
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(limitSeconds_);
            // With WNOHANG waitpid answers 0 while the child still runs and its pid once it has
            // ended, so the loop polls about every 10 ms and leaves with status filled in.
            while (waitpid(pid, &status, WNOHANG) == 0) {
                if (std::chrono::steady_clock::now() > deadline) {
                    kill(pid, SIGKILL);
                    // The killed child still has to be reaped. This blocking wait does so and
                    // stores a status that says "signalled", which becomes exit code -1 below.
                    waitpid(pid, &status, 0);
                    killed = true;
                    break;
                }
                usleep(10000);
            }
        }
        RunResult result;
        // WEXITSTATUS means something only for a child that exited by itself, so the signal case
        // is told apart first.
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        result.killed = killed;
        result.out = ReadAll(out);
        result.err = ReadAll(err);
        return result;
    }

    // SetUp does not create this folder. Tests that check that a refused run wrote nothing rely on
    // its absence.
    std::string DataDir() const { return (dir_ / "data").string(); }

    // A runner that starts a virtual display of that screen size on a free number for one command.
    // The search starts at a number of this process's own, so that tests running side by side (on
    // this machine, in other clones too) seldom race for the same one.
    static std::vector<std::string> VirtualDisplay(const std::string& screen = "1280x1024") {
        // The start number lies between 100 and 899: process 1234 gives 1234 % 800 = 434, so the
        // search begins at 534. With -a xvfb-run moves on when a number is taken. The x24 is the
        // colour depth in bits.
        return {"xvfb-run", "-a",
                "-n",       std::to_string(100 + getpid() % 800),
                "-s",       "-screen 0 " + screen + "x24"};
    }

    fs::path dir_;
    // The real-time bound of a run; none when 0.
    int limitSeconds_ = 0;
};

TEST_F(Program, BadCommandLinesExitWithTwoAndCreateNothing) {
    struct Case {
        std::vector<std::string> args;
        std::string mentions;
    };
    // The values probe the edges of the parser: a flag without its value, zero, text, 2147483648
    // (one past the largest signed 32-bit integer), nan, and sizes with a part missing, zero,
    // negative or too many. /dev/zero never ends, so a script reader that did not check the file
    // type would not finish.
    std::vector<Case> cases = {
        {{"--bogus"}, "--bogus"},
        {{"--frames"}, "--frames"},
        {{"--frames", "0"}, "--frames 0"},
        {{"--frames", "abc"}, "--frames abc"},
        {{"--frames", "2147483648"}, "--frames 2147483648"},
        {{"--fixed-dt", "nan"}, "--fixed-dt nan"},
        {{"--fixed-dt", "0.5"}, "--fixed-dt 0.5"},
        {{"--seed", "-1"}, "--seed -1"},
        {{"--log-level", "loud"}, "--log-level loud"},
        {{"--platform", "tv"}, "--platform tv"},
        {{"--screenshotx", "a.png"}, "--screenshotx"},
        {{"--window", "320"}, "--window 320"},
        {{"--window", "0x180"}, "--window 0x180"},
        {{"--window", "320x-1"}, "--window 320x-1"},
        {{"--window", "16385x10"}, "--window 16385x10"},
        {{"--window", "320x180x2"}, "--window 320x180x2"},
        {{"--input-script", "/dev/zero"}, "/dev/zero:0: the file cannot be read: not a regular file"},
    };
    for (auto& c : cases) {
        std::vector<std::string> args = c.args;
        // The common flags go in front so that a case such as a lone "--frames" stays last on the
        // command line and really lacks its value.
        args.insert(args.begin(), {"--headless", "--data-dir", DataDir()});
        RunResult result = Run(args);
        EXPECT_EQ(result.exitCode, 2) << c.mentions;
        EXPECT_NE(result.err.find(c.mentions), std::string::npos) << result.err;
        // One newline means one message: no log lines, usage text or second error may come with
        // it.
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        EXPECT_FALSE(fs::exists(DataDir())) << c.mentions;
    }
}

TEST_F(Program, UnknownSceneListsTheRegisteredOnes) {
    RunResult result = Run({"--headless", "--data-dir", DataDir(), "--scene", "Nowhere"});
    EXPECT_EQ(result.exitCode, 2);
    // One fixed scene and one level are looked for, since both kinds have to be in the list.
    EXPECT_NE(result.err.find("Engine Check"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("Level Sandbox-S01"), std::string::npos) << result.err;
    EXPECT_FALSE(fs::exists(DataDir()));
}

TEST_F(Program, HelpAndVersion) {
    RunResult help = Run({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("--frames N"), std::string::npos);
    RunResult version = Run({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    // Compared whole, so nothing else may be printed on standard output with the version.
    EXPECT_EQ(version.out, std::string("zuri ") + ZURI_VERSION + "\n");
}

TEST_F(Program, HeadlessRunStopsAfterItsFramesAndRepeatsWithASeed) {
    std::vector<std::string> args = {"--headless", "--frames", "120",        "--scene", "Engine Check",
                                     "--seed",     "42",       "--data-dir", DataDir()};
    RunResult first = Run(args);
    ASSERT_EQ(first.exitCode, 0) << first.err;
    // A headless frame lasts 1/64 s here: 120 / 64 = 1.875 s. The next line's angle follows from
    // the same clock, since 168.75 degrees in 1.875 s are 90 degrees a second.
    EXPECT_NE(first.err.find("Stopped after 120 frames (1.875 s)"), std::string::npos) << first.err;
    EXPECT_NE(first.err.find("Engine Check: 120 updates, 168.75 degrees"), std::string::npos) << first.err;
    EXPECT_NE(first.err.find("seed 42"), std::string::npos);
    EXPECT_TRUE(fs::is_directory(DataDir()));
    RunResult second = Run(args);
    // Keeps the scene's own lines and drops the rest of the log, so only what the scene reports
    // has to repeat between the two runs.
    auto checkLines = [](const std::string& text) {
        std::string lines;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);)
            if (line.find("Engine Check:") != std::string::npos)
                lines += line + "\n";
        return lines;
    };
    // Guards the comparison below, which two empty strings would also pass.
    EXPECT_FALSE(checkLines(first.err).empty());
    EXPECT_EQ(checkLines(first.err), checkLines(second.err));
}

// Three ways to settle the data folder: a path that is a file is a wrong argument (exit code 2),
// the environment variable works in place of the flag, and with nothing to derive a folder from
// the run fails with 1.
TEST_F(Program, DataFolderProblems) {
    fs::path file = dir_ / "a-file";
    std::ofstream(file) << "x";
    RunResult isFile = Run({"--headless", "--frames", "1", "--data-dir", file.string()});
    EXPECT_EQ(isFile.exitCode, 2);
    EXPECT_NE(isFile.err.find("is a file"), std::string::npos) << isFile.err;

    RunResult fromEnv = Run({"--headless", "--frames", "1"}, {{"ZURI_DATA_DIR", DataDir()}});
    EXPECT_EQ(fromEnv.exitCode, 0) << fromEnv.err;
    EXPECT_TRUE(fs::is_directory(DataDir()));

    // The empty values remove the variables from the child's environment, so neither an explicit
    // folder nor a home is left. The message has to point the user at the flag that helps.
    RunResult noHome =
        Run({"--headless", "--frames", "1"}, {{"ZURI_DATA_DIR", ""}, {"HOME", ""}, {"XDG_DATA_HOME", ""}});
    EXPECT_EQ(noHome.exitCode, 1);
    EXPECT_NE(noHome.err.find("--data-dir"), std::string::npos) << noHome.err;
}

// The width and height of a PNG file, or (0, 0) when it is not one.
std::pair<uint32_t, uint32_t> PngSize(const fs::path& file) {
    std::string bytes = ReadAll(file);
    // A PNG starts with an 8-byte signature whose bytes 1 to 3 read "PNG", then the header chunk's
    // length and type (4 bytes each), the width at 16 and the height at 20. So 24 bytes are the
    // least that can be read.
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0)
        return {0, 0};
    // Reads a big-endian 32-bit number: the bytes 00 00 01 40 give 1 * 256 + 64 = 320. The cast
    // through uint8_t keeps bytes from 0x80 up from being sign-extended where char is signed.
    auto be = [&](size_t at) {
        return uint32_t(uint8_t(bytes[at])) << 24 | uint32_t(uint8_t(bytes[at + 1])) << 16 |
               uint32_t(uint8_t(bytes[at + 2])) << 8 | uint32_t(uint8_t(bytes[at + 3]));
    };
    return {be(16), be(20)};
}

TEST_F(Program, HeadlessScreenshotsHaveTheWindowSizeAndAnUnwritablePathFailsTheRun) {
    fs::path shot = dir_ / "out.png";
    RunResult ok = Run({"--headless", "--frames", "3", "--window", "320x180", "--screenshot", shot.string(),
                        "--data-dir", DataDir()});
    ASSERT_EQ(ok.exitCode, 0) << ok.err;
    EXPECT_EQ(PngSize(shot), std::make_pair(320u, 180u));

    // Neither parent folder exists, and the program is not expected to create them: the run must
    // fail and name the path.
    fs::path nowhere = dir_ / "missing" / "folder" / "out.png";
    RunResult bad =
        Run({"--headless", "--frames", "3", "--screenshot", nowhere.string(), "--data-dir", DataDir()});
    EXPECT_NE(bad.exitCode, 0);
    EXPECT_NE(bad.err.find(nowhere.string()), std::string::npos) << bad.err;
    EXPECT_FALSE(fs::exists(nowhere));
}

TEST_F(Program, OpensAWindowUnderAVirtualDisplay) {
    // The shell's "command -v" exits non-zero when the tool is not found, and the test is then
    // skipped, not failed.
    if (system("command -v xvfb-run >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xvfb-run is not installed";
    // The X and D-Bus client libraries keep allocations to the end of the process on purpose; under the
    // sanitizer build they would read as leaks that are not ours. Headless runs keep leak detection.
    RunResult result = Run({"--frames", "30", "--data-dir", DataDir()}, {{"ASAN_OPTIONS", "detect_leaks=0"}},
                           VirtualDisplay());
    EXPECT_EQ(result.exitCode, 0) << result.err;
    // No size was asked for, so this also pins the default window size. It fits the 1280x1024
    // virtual screen.
    EXPECT_NE(result.err.find("Window opened: 1280x720 (x11)"), std::string::npos) << result.err;

    fs::path shot = dir_ / "window.png";
    RunResult sized =
        Run({"--frames", "3", "--window", "320x180", "--screenshot", shot.string(), "--data-dir", DataDir()},
            {{"ASAN_OPTIONS", "detect_leaks=0"}}, VirtualDisplay());
    EXPECT_EQ(sized.exitCode, 0) << sized.err;
    // The picture has the size asked for with --window, as in the headless case.
    EXPECT_EQ(PngSize(shot), std::make_pair(320u, 180u));
}

TEST_F(Program, FullScreenFillsTheWholeDesktop) {
    if (system("command -v xvfb-run >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xvfb-run is not installed";
    // The default window is smaller than the desktop, so the picture only fills it when the back
    // buffer, the cameras and the canvas follow the size full screen gives the window.
    fs::path shot = dir_ / "full.png";
    RunResult run = Run({"--fullscreen", "--scene", "Main Menu", "--frames", "5", "--screenshot",
                         shot.string(), "--data-dir", DataDir()},
                        {{"ASAN_OPTIONS", "detect_leaks=0"}}, VirtualDisplay("1920x1080"));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("Window opened: 1920x1080"), std::string::npos) << run.err;
    // The size is asserted before any pixel is read, because the index below assumes rows of 1920
    // pixels.
    auto image = engine::Png::Read(shot);
    ASSERT_TRUE(image);
    ASSERT_EQ(image->width, 1920);
    ASSERT_EQ(image->height, 1080);
    // Pixels lie row after row, so (x, y) is at y * 1920 + x. The rows and boxes sampled below are
    // symmetric about the middle, so it does not matter whether the first row is the top or the
    // bottom one.
    const auto at = [&](int x, int y) { return image->pixels[size_t(y) * 1920 + size_t(x)]; };
    // The scene's camera clears nothing, so the window's background colour shows around the label.
    const auto background = [](engine::Color32 c) { return c.r == 24 && c.g == 26 && c.b == 32; };
    int columnsWithoutBackground = 0;
    // Looks along one row 20 pixels from each edge (1080 - 20 = 1060). Each column must show
    // background in both rows; a picture that kept the smaller window's size would leave other
    // pixels there.
    for (int x = 0; x < 1920; ++x)
        if (!background(at(x, 20)) || !background(at(x, 1060)))
            ++columnsWithoutBackground;
    EXPECT_EQ(columnsWithoutBackground, 0);
    // The title label, white on the middle of the screen.
    int bright = 0;
    // A box of 400 by 80 pixels around the centre (960, 540). Each near-white pixel adds one, and
    // over 100 of the 32000 are enough to show the label without depending on its exact shape.
    for (int y = 500; y < 580; ++y)
        for (int x = 760; x < 1160; ++x)
            bright += at(x, y).r > 200 && at(x, y).g > 200 && at(x, y).b > 200;
    EXPECT_GT(bright, 100);
}

TEST_F(Program, WithoutADisplayAPlainRunGoesHeadlessAndAWindowIsRefused) {
    // Empty values unset the variables in the child, so the test behaves the same on a desktop and
    // on a machine without a display.
    const std::map<std::string, std::string> noDisplay = {
        {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", ""}};
    RunResult plain = Run({"--frames", "3", "--data-dir", DataDir()}, noDisplay);
    ASSERT_EQ(plain.exitCode, 0) << plain.err;
    // The notice must be the first info line, so that the reason for running headless stands
    // before anything that follows from it.
    const size_t firstInfo = plain.err.find("info: ");
    ASSERT_NE(firstInfo, std::string::npos) << plain.err;
    const std::string why = "info: no display: running headless\n";
    EXPECT_EQ(plain.err.substr(firstInfo, why.size()), why) << plain.err;
    EXPECT_NE(plain.err.find("Zuri " ZURI_VERSION ": headless"), std::string::npos) << plain.err;
    EXPECT_NE(plain.err.find("fixed clock"), std::string::npos) << plain.err;
    EXPECT_EQ(plain.err.find("Window opened"), std::string::npos) << plain.err;

    // The plain run above created the folder. It has to go, or the checks that a refused run
    // creates nothing would fail.
    fs::remove_all(DataDir());
    for (std::vector<std::string> asked :
         {std::vector<std::string>{"--fullscreen"}, {"--window", "640x360"}}) {
        // Appended, so asked[0] stays the flag under test and can label a failure.
        asked.insert(asked.end(), {"--frames", "3", "--data-dir", DataDir()});
        RunResult refused = Run(asked, noDisplay);
        EXPECT_EQ(refused.exitCode, 2) << asked[0];
        EXPECT_NE(refused.err.find("Run with --headless where there is no display"), std::string::npos)
            << refused.err;
        // The refusal is a single line, without the start of a log before it.
        EXPECT_EQ(std::count(refused.err.begin(), refused.err.end(), '\n'), 1) << refused.err;
        EXPECT_FALSE(fs::exists(DataDir())) << asked[0];
    }
    // Asked for by size or mode, a headless run needs no display.
    RunResult headless =
        Run({"--headless", "--window", "64x36", "--frames", "1", "--data-dir", DataDir()}, noDisplay);
    EXPECT_EQ(headless.exitCode, 0) << headless.err;
}

TEST_F(Program, GameServiceSignInFlagChoosesTheLocalServiceAnswer) {
    RunResult help = Run({"--help"});
    EXPECT_NE(help.out.find("--gs-signin RESULT"), std::string::npos) << help.out;
    RunResult bad = Run({"--headless", "--data-dir", DataDir(), "--gs-signin", "maybe"});
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.err.find("--gs-signin maybe"), std::string::npos) << bad.err;
    // Each pair is the word given on the command line and the name the log shows for it; "error"
    // is logged as "InternalError".
    for (auto [flag, shown] :
         {std::pair{"success", "Success"}, {"canceled", "Canceled"}, {"error", "InternalError"}}) {
        RunResult run = Run({"--headless", "--frames", "2", "--scene", "Engine Check", "--gs-signin", flag,
                             "--data-dir", DataDir()});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        // The text stops right after the answer's name, so whatever the log adds behind it does
        // not matter here.
        const std::string line = std::string("Game service: a local stand-in (sign-in answers ") + shown;
        const size_t first = run.err.find(line);
        EXPECT_NE(first, std::string::npos) << run.err;
        // Searching from one past the first hit shows that the service is announced once in a run,
        // not again by a later scene.
        EXPECT_EQ(run.err.find("Game service: a local stand-in", first + 1), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("nothing leaves this machine"), std::string::npos) << run.err;
        // A first scene named on the command line signs in as the launcher would have.
        EXPECT_NE(run.err.find(std::string("ProcessAuthentication: ") + shown), std::string::npos) << run.err;
    }
}

} // namespace

// The start-up as a player sees it, pinned by the frame numbers the log prefixes.
class StartUpTimeline : public Program {
protected:
    // One log line taken apart: the frame number from the brackets, the level and the remaining
    // text.
    struct Line {
        int64_t frame;
        std::string level;
        std::string message;
    };

    // Splits the log into entries. "[12] info: Loading: start" becomes frame 12, level "info" and
    // message "Loading: start": only the first colon after the bracket separates, so colons inside
    // the message stay.
    static std::vector<Line> Lines(const std::string& text) {
        std::vector<Line> lines;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) {
            // Output that is not stamped with a frame, such as a bare error message, is passed
            // over.
            if (line.empty() || line[0] != '[')
                continue;
            const size_t stamp = line.find("] ");
            // A missing stamp is carried on as npos, so the one check below covers both a missing
            // bracket and a missing colon.
            const size_t colon = stamp == std::string::npos ? stamp : line.find(": ", stamp);
            if (colon == std::string::npos)
                continue;
            // stoll reads the digits behind the bracket and stops at the first other character, so
            // the rest of the stamp needs no parsing.
            lines.push_back({std::stoll(line.substr(1)), line.substr(stamp + 2, colon - stamp - 2),
                             line.substr(colon + 2)});
        }
        return lines;
    }

    // A small surface: the run's timeline does not depend on it, and software drawing of the full-screen
    // overlays is slow.
    std::vector<std::string> Args(std::vector<std::string> extra) const {
        // 600 frames of 1/64 s are about 9.4 s of game time. Extra flags are added at the end.
        std::vector<std::string> args = {"--headless", "--frames",   "600",    "--window",
                                         "320x180",    "--data-dir", DataDir()};
        args.insert(args.end(), extra.begin(), extra.end());
        return args;
    }

    // The index of the first line at or after `from` that contains the text, or -1.
    static int Find(const std::vector<Line>& lines, const std::string& text, int from = 0) {
        // Clamping lets a caller pass on the -1 of an earlier search that found nothing; the
        // search then starts at the first line.
        for (int i = std::max(from, 0); i < int(lines.size()); ++i)
            if (lines[size_t(i)].message.find(text) != std::string::npos)
                return i;
        return -1;
    }
};

TEST_F(StartUpTimeline, AFreshRunOpensTheTitleThroughTheLoadingSequence) {
    RunResult run = Run(Args({}));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto lines = Lines(run.err);
    // Later checks pick entries by their place in this list: 1 and 2 for the publisher's wait, 4
    // and 5 for the launcher's, 19 for the unload time. An entry added or removed in front of them
    // shifts those numbers.
    const std::vector<std::string> order = {
        "Scene \"Publisher Start\" loaded",
        "PublisherServices: started",
        "PublisherServices: the wait is over",
        "Scene \"Game Launcher\" loaded",
        "InitSDK",
        "Open the loading screen \"Zuri Loading Screen\" for \"Level Open Scene\"",
        "Loading: start, to \"Level Open Scene\" then \"Main Menu\"",
        "Loading: fade in",
        "Scene \"Zuri Loading Screen\" loaded",
        "Loading: show the loading picture",
        "Loading: unload \"Game Launcher\"",
        "Scene \"Game Launcher\" unloaded",
        "Loading: check save",
        "Loading: clear haptics",
        "Loading: load \"Level Open Scene\"",
        "Scene \"Level Open Scene\" loaded",
        "Loading: load \"Main Menu\"",
        "Scene \"Main Menu\" loaded",
        "Loading: wait 5 frames",
        "UnloadOriginScenes ",
        "Loading: fade out",
        "Loading: unload \"Zuri Loading Screen\"",
        "Scene \"Zuri Loading Screen\" unloaded",
        "Loading: done",
    };
    int at = 0;
    std::vector<int> found;
    for (const auto& text : order) {
        // The search starts again at the line just found, so the entries must appear in this
        // order, with other log lines allowed in between.
        at = Find(lines, text, at);
        ASSERT_GE(at, 0) << "missing or out of order: " << text << "\n" << run.err;
        found.push_back(at);
    }
    // From "PublisherServices: started" to "the wait is over": 192 frames at 64 a second are 3 s.
    EXPECT_EQ(lines[size_t(found[2])].frame - lines[size_t(found[1])].frame, 192);
    const int64_t initSdk = lines[size_t(found[4])].frame;
    // From InitSDK to the opening of the loading screen: 105 frames are 105 / 64 = 1.640625 s.
    EXPECT_EQ(lines[size_t(found[5])].frame - initSdk, 105);
    // The message is the word, a space and a number of seconds. The search text ends with that
    // space, so a number can be read behind it.
    const std::string& unloadOrigin = lines[size_t(found[19])].message;
    const double seconds = std::stod(unloadOrigin.substr(unloadOrigin.find(' ') + 1));
    EXPECT_GT(seconds, 0.0);
    // A time taken from the frame clock is a whole number of 1/64 s: 0.25 * 64 = 16 passes. A time
    // measured on the real clock would hardly ever come out whole.
    EXPECT_EQ(seconds * 64, std::floor(seconds * 64)) << unloadOrigin;
    for (const auto& line : lines)
        EXPECT_NE(line.level, "error") << line.message;
}

// A progress file that cannot be read is one error naming it; the title still opens, and the file is
// not written over by the run.
TEST_F(StartUpTimeline, ADamagedProgressFileIsOneErrorAndTheTitleStillOpens) {
    const fs::path slot = fs::path(DataDir()) / "Save V2" / "GameProgress1.es3";
    fs::create_directories(slot.parent_path());
    // The temporary stream is closed at the end of the statement, so the bytes are on disk before
    // the program starts.
    std::ofstream(slot, std::ios::binary) << "damaged bytes";
    RunResult run = Run(Args({}));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto lines = Lines(run.err);
    int errors = 0;
    // The comparison is a bool and adds 1 for each error line.
    for (const auto& line : lines)
        errors += line.level == "error";
    EXPECT_EQ(errors, 1) << run.err;
    const int error =
        Find(lines, "The progress file \"Save V2/GameProgress1.es3\" cannot be read: not a save file");
    ASSERT_GE(error, 0) << run.err;
    EXPECT_EQ(lines[size_t(error)].level, "error");
    // The failure has to be handled where the file is read; the word would show that an exception
    // got through to the log.
    EXPECT_EQ(run.err.find("threw"), std::string::npos) << run.err;
    // Searched from the error line on, so the loading must have finished after the damage was
    // reported.
    EXPECT_GE(Find(lines, "Loading: done", error), 0) << run.err;
    // The player's file has to keep its bytes, since writing a fresh save over it would destroy
    // what might still be recovered.
    EXPECT_EQ(ReadAll(slot), "damaged bytes");
}

// A damaged terms table is one error naming the file; the game goes on in English.
TEST_F(StartUpTimeline, ADamagedTermsFileIsOneErrorAndTheGameStaysInEnglish) {
    const fs::path content = dir_ / "content";
    // The damage is done to a copy that ZURI_CONTENT_DIR points the program to, so the checkout
    // stays as it is.
    fs::copy(fs::path(ZURI_SOURCE_DIR) / "content", content, fs::copy_options::recursive);
    // The array and the object are left open, as in a file whose writing was cut short.
    std::ofstream(content / "terms" / "terms.json", std::ios::trunc) << "{\"languages\": [\"English\"";
    RunResult run = Run(Args({}), {{"ZURI_CONTENT_DIR", content.string()}});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto lines = Lines(run.err);
    std::vector<std::string> errors;
    for (const auto& line : lines)
        if (line.level == "error")
            errors.push_back(line.message);
    // Asserted, because the next line reads errors[0].
    ASSERT_EQ(errors.size(), 1u) << run.err;
    EXPECT_NE(errors[0].find("terms.json\" is damaged"), std::string::npos) << errors[0];
    EXPECT_GE(Find(lines, "Default language: English"), 0) << run.err;
    EXPECT_GE(Find(lines, "Loading: done"), 0) << run.err;
}

TEST_F(StartUpTimeline, AVersionBelowTheRemoteMinimumStopsAtTheUpdateView) {
    struct Case {
        const char* minimum;
        bool updateView;
    };
    // The two minimums lie on either side of the program's version: 99 is above it and must stop
    // the start-up, 0.1 is below it and must let it go on.
    for (const Case& c : {Case{"99", true}, Case{"0.1", false}}) {
        SCOPED_TRACE(c.minimum);
        const fs::path config = dir_ / "remote.json";
        std::ofstream(config) << "{\"MinAppVersion\":\"" << c.minimum << "\"}";
        // Each case starts without a data folder, so nothing the first run saved can affect the
        // second.
        fs::remove_all(DataDir());
        RunResult run = Run(Args({"--remote-config", config.string()}));
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const auto lines = Lines(run.err);
        EXPECT_EQ(Find(lines, "showing the update view") >= 0, c.updateView) << run.err;
        // With the update view showing, the start-up must not get past it: no InitSDK, no
        // launcher, no title. Comparing with updateView turns the same lines into the opposite
        // check for the other case.
        EXPECT_EQ(Find(lines, "InitSDK") < 0, c.updateView) << run.err;
        EXPECT_EQ(Find(lines, "Scene \"Game Launcher\" loaded") < 0, c.updateView) << run.err;
        EXPECT_EQ(Find(lines, "Scene \"Main Menu\" loaded") < 0, c.updateView) << run.err;
    }
}

namespace {

// What may stand at a file's name instead of a file: each is refused at once, never waited on.
enum class NoFile { Fifo, Folder, Device, LinkToShadow };

// Names a kind for the failure messages.
const char* NameOf(NoFile kind) {
    switch (kind) {
    case NoFile::Fifo:
        return "a FIFO";
    case NoFile::Folder:
        return "a folder";
    case NoFile::Device:
        return "a device";
    case NoFile::LinkToShadow:
        return "a link to /etc/shadow";
    }
    // The switch has no default, so compilers can warn when a new kind lacks a case. This return
    // covers values outside the enumeration.
    return "";
}

// Puts the given kind of thing at the path and creates the parent folders. Nothing may stand there
// yet: mkfifo and create_symlink fail on an existing name, so callers clear the place first.
void Plant(const fs::path& at, NoFile kind) {
    fs::create_directories(at.parent_path());
    switch (kind) {
    case NoFile::Fifo:
        // Opening a FIFO for reading blocks until a writer comes, and none does. This is the case
        // that hangs a program that opens the path without checking it.
        ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0) << at;
        break;
    case NoFile::Folder:
        fs::create_directories(at);
        break;
    case NoFile::Device:
        // The null device itself where the system allows it, else a link to it.
        if (::mknod(at.c_str(), S_IFCHR | 0600, makedev(1, 3)) != 0)
            fs::create_symlink("/dev/zero", at);
        break;
    case NoFile::LinkToShadow:
        fs::create_symlink("/etc/shadow", at);
        break;
    }
}

// Written out by hand, so a new kind has to be added here too before the tests use it.
constexpr NoFile kNoFiles[] = {NoFile::Fifo, NoFile::Folder, NoFile::Device, NoFile::LinkToShadow};

} // namespace

TEST_F(Program, ALevelOrItsSceneFileThatIsNoFileIsRefusedAtOnceWithExitCodeTwo) {
    // Turns a read that blocks on the FIFO, or goes on forever on a device, into a killed run the
    // test can report.
    limitSeconds_ = 20;
    const std::string good = ReadAll(fs::path(ZURI_SOURCE_DIR) / "content/levels/Sandbox/S01/main.zlv");
    for (NoFile kind : kNoFiles) {
        SCOPED_TRACE(NameOf(kind));
        // Clears what the previous kind left, because Plant needs free names.
        fs::remove_all(dir_ / "W");
        const fs::path level = dir_ / "W" / "Level" / "main.zlv";
        Plant(level, kind);
        const fs::path beside = dir_ / "W" / "Scene" / "main.zlv";
        fs::create_directories(beside.parent_path());
        // This level is whole, so the only thing wrong in its folder is the scene.json planted
        // next to it.
        std::ofstream(beside, std::ios::binary) << good;
        const fs::path scene = beside.parent_path() / "scene.json";
        Plant(scene, kind);
        // Each pair is the level given to the program and the path its error has to name: the
        // level itself, or the scene file beside a good level.
        for (const auto& [file, named] :
             std::vector<std::pair<fs::path, fs::path>>{{level, level}, {beside, scene}}) {
            RunResult run =
                Run({"--headless", "--frames", "2", "--data-dir", DataDir(), "--level", file.string()});
            // Asserted first, since a killed run has no exit code or message worth checking.
            ASSERT_FALSE(run.killed) << named << " was waited on";
            EXPECT_EQ(run.exitCode, 2) << run.err;
            EXPECT_NE(run.err.find(named.string()), std::string::npos) << run.err;
            EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
            EXPECT_FALSE(fs::exists(DataDir()));
        }
    }
}

TEST_F(StartUpTimeline, ARemoteConfigurationOrSettingsFileThatIsNoFileIsRefusedAndTheRunGoesOn) {
    limitSeconds_ = 60;
    const fs::path settings = fs::path(DataDir()) / "Save V2" / "GameSettings Raw.es3";
    const fs::path config = dir_ / "remote" / "config.json";
    for (NoFile kind : kNoFiles) {
        SCOPED_TRACE(NameOf(kind));
        // Both places are cleared for each kind. The data folder also holds what the previous run
        // wrote.
        fs::remove_all(DataDir());
        fs::remove_all(config.parent_path());
        Plant(settings, kind);
        Plant(config, kind);
        RunResult run = Run({"--headless", "--frames", "120", "--window", "320x180", "--data-dir", DataDir(),
                             "--remote-config", config.string()});
        ASSERT_FALSE(run.killed) << "a file was waited on";
        // Unlike a level named on the command line, these two inputs can be done without: the
        // failure is logged and the run still ends with 0.
        EXPECT_EQ(run.exitCode, 0) << run.err;
        const auto lines = Lines(run.err);
        const int remote = Find(lines, "Remote config: the fetch failed: \"" + config.string() + "\"");
        EXPECT_GE(remote, 0) << run.err;
        EXPECT_GE(Find(lines, "GameSettings: Cannot read save file 'Save V2/GameSettings Raw.es3'"), 0)
            << run.err;
        // Neither is moved aside, replaced nor followed: what stood there still does.
        std::error_code ec;
        // symlink_status looks at the link itself, where status would report the type of what it
        // leads to.
        const fs::file_type stood = fs::symlink_status(settings, ec).type();
        // Each of these reads as "if this kind was planted, it is still there": for the other
        // kinds the second half is true and the check passes.
        EXPECT_TRUE(stood == fs::file_type::fifo || kind != NoFile::Fifo);
        EXPECT_TRUE(stood == fs::file_type::directory || kind != NoFile::Folder);
        // Either type is right, because Plant falls back to a link where it may not create a
        // device.
        EXPECT_TRUE(stood == fs::file_type::character || stood == fs::file_type::symlink ||
                    kind != NoFile::Device);
        EXPECT_TRUE(stood == fs::file_type::symlink || kind != NoFile::LinkToShadow);
        // A damaged settings file might be set aside under this name; something that is not a file
        // must not be.
        EXPECT_FALSE(fs::exists(fs::path(DataDir()) / "Save V2" / "GameSettings Raw.es3.damaged"));
    }
}

TEST_F(StartUpTimeline, ASaveFolderLedOutOfTheDataFolderIsRefusedAndNothingIsWrittenThere) {
    limitSeconds_ = 60;
    const fs::path outside = dir_ / "elsewhere";
    fs::create_directories(outside);
    fs::create_directories(DataDir());
    // The save folder's name now leads to a folder beside the data folder, so a plain write
    // through it would land outside.
    fs::create_directory_symlink(outside, fs::path(DataDir()) / "Save V2");
    RunResult run = Run(Args({}));
    ASSERT_FALSE(run.killed);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("Save V2/GameSettings Raw.es3"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("leads outside the data folder through a link"), std::string::npos) << run.err;
    // The run would normally write its saves, so an empty folder shows that the link was noticed
    // for writing as well as for reading.
    EXPECT_TRUE(fs::is_empty(outside));
    // The link must also not be replaced by a real folder.
    EXPECT_TRUE(fs::is_symlink(fs::path(DataDir()) / "Save V2"));
}

TEST_F(Program, TheDataFolderWriteCheckLeavesAPlantedLinkAndItsTargetWhole) {
    const fs::path target = dir_ / "precious.txt";
    std::ofstream(target) << "precious";
    fs::create_directories(DataDir());
    // The link has the plain name of the check's file. Opening that name for writing would go
    // through the link and truncate the target.
    fs::create_symlink(target, fs::path(DataDir()) / ".zuri-write-check");
    RunResult run = Run({"--headless", "--frames", "1", "--data-dir", DataDir()});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(ReadAll(target), "precious");
    EXPECT_TRUE(fs::is_symlink(fs::path(DataDir()) / ".zuri-write-check"));
    // The dot at the end of the search text matters: it matches a leftover file with something
    // added to the name, but not the planted link, which ends before it.
    for (const auto& entry : fs::directory_iterator(DataDir()))
        EXPECT_EQ(entry.path().filename().string().find(".zuri-write-check."), std::string::npos)
            << entry.path();
}

TEST_F(StartUpTimeline, AtDebugLevelTheMusicIsLowPassedAndRestored) {
    RunResult run = Run(Args({"--log-level", "debug"}));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto lines = Lines(run.err);
    // The space behind the value keeps a longer number, such as 300, from matching.
    const int lowered = Find(lines, "Sound rtpc bgm_lp 30 ");
    ASSERT_GE(lowered, 0) << run.err;
    EXPECT_GT(lowered, Find(lines, "Loading: start"));
    // Searched from the lowering on, so a value of 100 set before it does not count as the
    // restoring.
    const int restored = Find(lines, "Sound rtpc bgm_lp 100 ", lowered);
    ASSERT_GE(restored, 0) << run.err;
    // The music comes back only after the loading screen's scene is gone.
    EXPECT_GT(restored, Find(lines, "Scene \"Zuri Loading Screen\" unloaded"));
}

TEST_F(Program, LevelsAndTracesThatCannotBeHadStopTheRunBeforeAnythingIsWritten) {
    const fs::path level = fs::path(ZURI_SOURCE_DIR) / "content/levels/Sandbox/S01/main.zlv";
    const fs::path damaged = dir_ / "W" / "Damaged" / "main.zlv";
    fs::create_directories(damaged.parent_path());
    std::string bytes = ReadAll(level);
    // The first half of a real level: it begins like a good file and breaks off in the middle.
    std::ofstream(damaged, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    const fs::path badSettings = dir_ / "W" / "Settings" / "main.zlv";
    fs::create_directories(badSettings.parent_path());
    // Here the level is whole and the fault is in scene.json, whose negative delay is refused by
    // its field name.
    std::ofstream(badSettings, std::ios::binary) << bytes;
    std::ofstream(badSettings.parent_path() / "scene.json") << R"({"resetDelay": -2})";
    const fs::path trace = dir_ / "trace.txt";
    struct Case {
        std::vector<std::string> args;
        std::string mentions;
    };
    const std::vector<Case> cases = {
        {{"--level", (dir_ / "none/main.zlv").string()},
         (dir_ / "none/main.zlv").string() + ": no such file"},
        {{"--level", damaged.string()}, damaged.string()},
        {{"--level", dir_.string()}, "a folder, not a level file"},
        {{"--level", badSettings.string()}, "scene.json: resetDelay: expected a finite number"},
        {{"--level", level.string(), "--scene", "Main Menu"}, "--level and --scene"},
        {{"--scene", "Main Menu", "--trace", (dir_ / "no/folder/t.txt").string()},
         "no/folder/t.txt: No such file"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--headless", "--frames", "2", "--data-dir", DataDir()};
        // The last case brings its own unwritable trace path. The others get a usable one, so the
        // check below can show that the trace is not created before the arguments are accepted.
        if (c.args.back() != (dir_ / "no/folder/t.txt").string())
            args.insert(args.end(), {"--trace", trace.string()});
        args.insert(args.end(), c.args.begin(), c.args.end());
        RunResult result = Run(args);
        EXPECT_EQ(result.exitCode, 2) << c.mentions;
        EXPECT_NE(result.err.find(c.mentions), std::string::npos) << result.err;
        // A single line again, so the refusal has to come before the log starts.
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        EXPECT_FALSE(fs::exists(DataDir())) << c.mentions;
        EXPECT_FALSE(fs::exists(trace)) << c.mentions;
    }
}

TEST_F(Program, TheContentCheckPassesTheCheckoutAndNamesABrokenLevelInACopy) {
    RunResult checkout = Run({"--check-content"});
    EXPECT_EQ(checkout.exitCode, 0) << checkout.out << checkout.err;
    // Placeholders are reported even when the check passes, so they do not count as errors.
    EXPECT_NE(checkout.out.find("placeholder: "), std::string::npos) << checkout.out;

    const fs::path copy = dir_ / "content";
    fs::copy(fs::path(ZURI_SOURCE_DIR) / "content", copy, fs::copy_options::recursive);
    const fs::path level = copy / "levels/Sandbox/S01/main.zlv";
    // One space at the end leaves the level readable, but saving it again would not write that
    // space. The check compares bytes and so finds it.
    std::ofstream(level, std::ios::binary | std::ios::app) << " ";
    RunResult broken = Run({"--check-content"}, {{"ZURI_CONTENT_DIR", copy.string()}});
    // Problems in the content give 1; 2 is the code the tests above expect for a bad command line
    // or input.
    EXPECT_EQ(broken.exitCode, 1);
    EXPECT_NE(broken.out.find(level.string() + ": LevelData: saving it again gives other bytes"),
              std::string::npos)
        << broken.out;
}

TEST_F(Program, TheContentCheckNamesALevelWhoseDialogKeyHasNoEnglishTextInACopy) {
    const fs::path copy = dir_ / "content";
    fs::copy(fs::path(ZURI_SOURCE_DIR) / "content", copy, fs::copy_options::recursive);
    const fs::path level = copy / "levels/W01/L03/main.zlv";
    std::string text = ReadAll(level);
    const std::string key = R"("dialog key": "A")";
    // Asserted before the replace, which throws when it is given npos as a position. It also tells
    // when the shipped level no longer holds the text this test edits.
    ASSERT_NE(text.find(key), std::string::npos);
    // Only the first occurrence changes, so one unit is wrong and the message can name it.
    text.replace(text.find(key), key.size(), R"("dialog key": "Z")");
    std::ofstream(level, std::ios::binary | std::ios::trunc) << text;
    RunResult broken = Run({"--check-content"}, {{"ZURI_CONTENT_DIR", copy.string()}});
    EXPECT_EQ(broken.exitCode, 1);
    // The text's name is put together from the level and the key: level W01_L03 and key Z are
    // looked up as "dialogs/W01_L03_Z".
    EXPECT_NE(broken.out.find(level.string() + ": unit 131: the dialog key \"Z\" of level \"W01_L03\" has no "
                                               "English text \"dialogs/W01_L03_Z\""),
              std::string::npos)
        << broken.out;
}

TEST_F(Program, TheContentCheckNamesAnUnlockableItemWhoseKeyNamesNothingInACopy) {
    const fs::path copy = dir_ / "content";
    fs::copy(fs::path(ZURI_SOURCE_DIR) / "content", copy, fs::copy_options::recursive);
    struct Case {
        const char* level;
        const char* from;
        const char* to;
        // The problem's text, or none when the key names something that can be unlocked.
        const char* problem;
    };
    const std::vector<Case> cases{
        {"levels/Gadgets/Tubes/main.zlv", R"("Item Key": "Duvev Skin 2")", R"("Item Key": "Duvev Skin 7")",
         ": unit 212: the item key \"Duvev Skin 7\" names no skin, bundle or reward"},
        {"levels/W05/BOSS/main.zlv", R"("Item Key": "W05_BOSS")", R"("Item Key": "")",
         ": unit 120: the unlockable item names no item key"},
        // A bundle of the vendor's settings is an item too.
        {"levels/W03/BOSS/main.zlv", R"("Item Key": "W03_M03")", R"("Item Key": "Skin Bundle 1")", nullptr},
    };
    // The three levels are changed before a single run, so one report has to name two of them and
    // stay silent on the third.
    for (const Case& c : cases) {
        const fs::path level = copy / c.level;
        std::string text = ReadAll(level);
        ASSERT_NE(text.find(c.from), std::string::npos) << c.level;
        text.replace(text.find(c.from), std::string(c.from).size(), c.to);
        std::ofstream(level, std::ios::binary | std::ios::trunc) << text;
    }
    RunResult broken = Run({"--check-content"}, {{"ZURI_CONTENT_DIR", copy.string()}});
    EXPECT_EQ(broken.exitCode, 1);
    for (const Case& c : cases) {
        const std::string file = (copy / c.level).string();
        // A null problem marks an accepted key: no line of the report may then start with a
        // message about that level's file.
        if (c.problem)
            EXPECT_NE(broken.out.find(file + c.problem), std::string::npos) << broken.out;
        else
            EXPECT_EQ(broken.out.find(file + ":"), std::string::npos) << broken.out;
    }
}

TEST_F(Program, TheContentCheckNamesTheFileAndFieldOfABrokenMiniGameInACopy) {
    const fs::path copy = dir_ / "content";
    fs::copy(fs::path(ZURI_SOURCE_DIR) / "content", copy, fs::copy_options::recursive);
    struct Case {
        const char* game;
        const char* from;
        const char* to;
        // After the game's "scene.json: ", or the whole line where the scene is refused elsewhere.
        const char* problem;
        // Tells whether the problem text follows the scene file's path or already is the whole
        // text to look for.
        bool inSceneFile;
    };
    // JSON text holds no NaN: a gap past the double range is refused by the file's reader at its byte,
    // one past the readers' limit by its field.
    const Case cases[] = {
        {"Flappy Zuri", R"("generateGap": 6)", R"("generateGap": 1e999)",
         "(file): not JSON: syntax error at byte", true},
        {"Wall Kick", R"("generateGap": 6)", R"("generateGap": 1e300)",
         "components[0].generateGap: expected a finite number within 1000000", true},
        {"Zuri Snake", R"("gridSize": 9,
        "headStartPos")",
         R"("gridSize": 10,
        "headStartPos")",
         "components[0].snake.gridSize: differs from the flow's gridSize 9", true},
        {"Zuri Snake", R"("buttStartPos": [2, 4])", R"("buttStartPos": [2, 2])",
         "components[0].snake.buttStartPos: not on headStartPos's row or column", true},
        {"Zuri Squash", R"("sceneFolder": "_Mini Games")", R"("sceneFolder": "Levels")",
         "Mini Games: cabinet: the cabinet's game \"Assets/Scenes/_Mini Games/Zuri Squash.scene\" is not "
         "registered",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        const fs::path settings = copy / "levels/MiniGames" / c.game / "scene.json";
        // The shipped text is kept and written back at the end of the round, so that each run sees
        // exactly one fault.
        const std::string shipped = ReadAll(settings);
        std::string text = shipped;
        ASSERT_NE(text.find(c.from), std::string::npos) << c.game;
        text.replace(text.find(c.from), std::string(c.from).size(), c.to);
        std::ofstream(settings, std::ios::binary | std::ios::trunc) << text;
        RunResult broken = Run({"--check-content"}, {{"ZURI_CONTENT_DIR", copy.string()}});
        EXPECT_EQ(broken.exitCode, 1);
        const std::string line = c.inSceneFile ? settings.string() + ": " + c.problem : c.problem;
        const size_t at = broken.out.find(line);
        // Asserted, because the overflow check below searches on from this place.
        ASSERT_NE(at, std::string::npos) << broken.out;
        // The largest double is about 1.8e308, so 1e999 fails while the number is being read,
        // whereas 1e300 is a valid number and only breaks the field's limit. The byte's position
        // is not pinned, so the reason behind it is looked for separately.
        if (std::string(c.to).find("1e999") != std::string::npos) {
            EXPECT_NE(broken.out.find(": number overflow", at), std::string::npos) << broken.out;
        }
        std::ofstream(settings, std::ios::binary | std::ios::trunc) << shipped;
    }
}

TEST_F(Program, TheContentCheckNamesAMapWithARingOfWaypointsOrAMissingNodeInACopy) {
    const fs::path copy = dir_ / "content";
    fs::copy(fs::path(ZURI_SOURCE_DIR) / "content", copy, fs::copy_options::recursive);
    // W01: the waypoint and two more make a ring; W02: L03 has no layout node.
    const fs::path ring = copy / "maps/Level Map W01.json";
    std::string text = ReadAll(ring);
    // The line breaks and the indentation are part of the searched text, so it matches only while
    // the map file is laid out exactly like this.
    const std::string waypoint = R"("links": [
        "L02",
        "L03"
      ],
      "line": "L02")";
    ASSERT_NE(text.find(waypoint), std::string::npos);
    // The waypoint W1 now links to r1 and r2. With the two nodes added below, each of the three
    // links to the other two, which closes the ring.
    text.replace(text.find(waypoint), waypoint.size(), R"("links": ["r1", "r2"], "line": "L02")");
    const std::string more = R"("nodes": [)";
    // The new nodes go to the front of the list, before the waypoint they form the ring with; the
    // report is expected to name r1.
    text.replace(text.find(more), more.size(),
                 R"("nodes": [{"id": "r1", "isEmpty": true, "links": ["W1", "r2"]},
                             {"id": "r2", "isEmpty": true, "links": ["r1", "W1"]},)");
    std::ofstream(ring, std::ios::binary | std::ios::trunc) << text;
    const fs::path missing = copy / "maps/Level Map W02.json";
    text = ReadAll(missing);
    // 18 is the length of the searched text: 11 for the quoted name, 2 for the colon and space, 5
    // for the quoted value. After the change no layout node stands for L03, though the world's
    // settings still list it.
    text.replace(text.find(R"("levelName": "L03")"), 18, R"("levelName": "L09")");
    std::ofstream(missing, std::ios::binary | std::ios::trunc) << text;

    RunResult broken = Run({"--check-content"}, {{"ZURI_CONTENT_DIR", copy.string()}});
    EXPECT_EQ(broken.exitCode, 1);
    EXPECT_NE(broken.out.find(ring.string() + ": node \"r1\": starts a ring of empty nodes"),
              std::string::npos)
        << broken.out;
    EXPECT_NE(broken.out.find(missing.string() + ": level \"L03\": the setting's node has 0 layout nodes"),
              std::string::npos)
        << broken.out;
}

TEST_F(Program, TheContentCheckNamesEachMapNodeWhoseSceneNoTableHoldsInACopy) {
    const fs::path copy = dir_ / "content";
    fs::copy(fs::path(ZURI_SOURCE_DIR) / "content", copy, fs::copy_options::recursive);
    struct Case {
        const char* world;
        const char* from;
        const char* to;
        bool refused;
    };
    // The fixed scenes and the maps count as well as the levels, by name or by path.
    const Case cases[] = {
        {"W02", R"("scene": "Level W02-L01")", R"("scene": "Level Nowhere")", true},
        {"W04", R"("scene": "Level W04-L02")", R"("scene": "Level W04-L99")", true},
        {"W03", R"("scene": "Level W03-L01")", R"("scene": "Main Menu")", false},
        {"W05", R"("scene": "Level W05-L01")", R"("scene": "Assets/Scenes/Maps/Level Map W01.scene")", false},
    };
    // The four worlds are changed together and checked in one run; the count at the end tells the
    // two refused scenes from the two accepted ones.
    for (const Case& c : cases) {
        const fs::path file = copy / "settings/MapSettings" / (std::string(c.world) + ".json");
        std::string text = ReadAll(file);
        ASSERT_NE(text.find(c.from), std::string::npos) << c.world;
        text.replace(text.find(c.from), std::string(c.from).size(), c.to);
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    }
    RunResult broken = Run({"--check-content"}, {{"ZURI_CONTENT_DIR", copy.string()}});
    EXPECT_EQ(broken.exitCode, 1) << broken.err;
    // The check must be able to look up scenes without a running engine, and must not log that one
    // is missing.
    EXPECT_EQ(broken.err.find("No engine"), std::string::npos) << broken.err;
    EXPECT_NE(broken.out.find((copy / "settings/MapSettings/W02.json").string() +
                              ": node \"L01\": the node's scene \"Level Nowhere\" is not registered"),
              std::string::npos)
        << broken.out;
    EXPECT_NE(broken.out.find((copy / "settings/MapSettings/W04.json").string() +
                              ": node \"L02\": the node's scene \"Level W04-L99\" is not registered"),
              std::string::npos)
        << broken.out;
    // Counts the refusals in the whole report. Exactly two means that the scene given by name in
    // W03 and the one given by path in W05 were accepted, and that no untouched node was refused.
    size_t refused = 0;
    for (size_t at = broken.out.find("is not registered"); at != std::string::npos;
         at = broken.out.find("is not registered", at + 1))
        ++refused;
    EXPECT_EQ(refused, 2u) << broken.out;
}

TEST_F(Program, TheContentCheckRefusesTwoDialogStyleFilesWithOneKeyInACopy) {
    const fs::path copy = dir_ / "content";
    fs::copy(fs::path(ZURI_SOURCE_DIR) / "content", copy, fs::copy_options::recursive);
    const fs::path folder = copy / "settings/DialogStyle";
    // The new file has a name of its own but repeats the key of a shipped style. The report names
    // the added file and mentions the other one.
    std::ofstream(folder / "Save again.json") << R"({"key": "Ld Level Save", "mainTitle": "Save?"})";
    RunResult broken = Run({"--check-content"}, {{"ZURI_CONTENT_DIR", copy.string()}});
    EXPECT_EQ(broken.exitCode, 1) << broken.err;
    EXPECT_NE(broken.out.find((folder / "Save again.json").string() +
                              ": Ld Level Save: \"Ld Level Save.json\" has this key too"),
              std::string::npos)
        << broken.out;
}

TEST_F(Program, ALevelByNameAndByFileGivesTheSameTrace) {
    const fs::path byName = dir_ / "by-name.trace";
    const fs::path byFile = dir_ / "by-file.trace";
    // Each run has a data folder of its own, so nothing saved by the first can change the second.
    // The seed and the frame count are the same.
    RunResult name = Run({"--headless", "--frames", "20", "--seed", "1", "--data-dir", (dir_ / "a").string(),
                          "--trace", byName.string(), "--scene", "Level Sandbox-S01"});
    ASSERT_EQ(name.exitCode, 0) << name.err;
    RunResult file = Run({"--headless", "--frames", "20", "--seed", "1", "--data-dir", (dir_ / "b").string(),
                          "--trace", byFile.string(), "--level",
                          (fs::path(ZURI_SOURCE_DIR) / "content/levels/Sandbox/S01/main.zlv").string()});
    ASSERT_EQ(file.exitCode, 0) << file.err;
    const std::string trace = ReadAll(byName);
    // The scene's first line is the load, after what its objects sent while they were built.
    EXPECT_NE(trace.find("\n0 scene loaded \"Level Sandbox-S01\"\n"), std::string::npos) << trace;
    // rfind with position 0 can match only at the start, so this asks whether the trace begins
    // with an entry of frame 0.
    EXPECT_EQ(trace.rfind("0 ", 0), 0u) << trace;
    EXPECT_NE(trace.find("20 end\n"), std::string::npos) << trace;
    // The traces are compared byte for byte, so opening the level by its file must not leave its
    // path or another name in the trace.
    EXPECT_EQ(trace, ReadAll(byFile));
}

TEST_F(Program, ALevelGivenByFileIsReadOnce) {
    const fs::path level = dir_ / "Sandbox" / "S01" / "main.zlv";
    fs::create_directories(level.parent_path());
    // A private copy is watched, because other tests running at the same time may open the shipped
    // file and would be counted too.
    fs::copy_file(fs::path(ZURI_SOURCE_DIR) / "content/levels/Sandbox/S01/main.zlv", level);
    // Non-blocking, so that the read loop below ends when the queue is empty instead of waiting
    // for another event.
    const int watcher = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watcher, 0);
    // The watch starts after the copy is made, so the copy's own opening is not counted.
    ASSERT_GE(inotify_add_watch(watcher, level.c_str(), IN_OPEN), 0);
    RunResult run = Run({"--headless", "--frames", "3", "--data-dir", DataDir(), "--level", level.string()});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // The child has exited, so every event it caused is queued.
    int opens = 0;
    // The buffer is read as inotify_event structures below and therefore needs their alignment.
    alignas(inotify_event) char buffer[4096];
    for (ssize_t got; (got = read(watcher, buffer, sizeof buffer)) > 0;)
        for (ssize_t at = 0; at < got;) {
            // One read can return several events of different length: a fixed header followed by
            // len bytes of name. The next event starts right after both.
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            opens += (event->mask & IN_OPEN) != 0;
            at += ssize_t(sizeof(inotify_event) + event->len);
        }
    close(watcher);
    // A second opening would mean that the file could change between the check of the level and
    // its use.
    EXPECT_EQ(opens, 1);
}

namespace {

// Every file below the folder with its bytes, to tell that a refused run wrote nothing.
std::map<std::string, std::string> FilesBelow(const fs::path& folder) {
    // The keys are paths relative to the folder. Only regular files are recorded, so an empty
    // folder that a run adds would not show up.
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), folder).string()] = ReadAll(entry.path());
    return files;
}

} // namespace

TEST_F(Program, EditOpensALevelOfTheLibraryAndRefusesUnsafeMissingOrDamagedOnesWithOneMessage) {
    const fs::path shipped = fs::path(ZURI_SOURCE_DIR) / "content/levels/W01/L01/main.zlv";
    // The tests' levels go into "Main" inside the data folder's level library, where a name
    // without a folder is looked up.
    const fs::path main = fs::path(DataDir()) / "Levels" / "Main";
    fs::create_directories(main / "Room");
    fs::copy_file(shipped, main / "Room" / "main.zlv");
    fs::create_directories(main / "Broken");
    const std::string bytes = ReadAll(shipped);
    std::ofstream(main / "Broken" / "main.zlv", std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    // Taken after the setup and before the first run. Here the data folder has to exist already,
    // so its absence cannot serve as the sign that nothing was written.
    const auto before = FilesBelow(DataDir());
    struct Case {
        std::vector<std::string> args;
        std::string mentions;
    };
    // The names cover a climb out of the library, also from inside a path, an absolute path, a
    // control character, a missing level and a missing folder, the shipped levels, a damaged
    // level, and the two flags that name a different scene.
    const std::vector<Case> refused = {
        {{"--edit", ".."}, "refused"},
        {{"--edit", "a/../b"}, "refused"},
        {{"--edit", "/etc/passwd"}, "refused"},
        {{"--edit", std::string("Ro\x01om")}, "refused"},
        {{"--edit", "Missing"}, "no level \"Missing\""},
        {{"--edit", "Elsewhere/Room"}, "no level folder \"Elsewhere\""},
        {{"--edit", "Res/W01/L01"}, "shipped levels"},
        {{"--edit", "Broken"}, "Broken"},
        {{"--edit", "Room", "--scene", "Main Menu"}, "not with --scene"},
        {{"--edit", "Room", "--level", shipped.string()}, "not with --level"},
    };
    for (const Case& c : refused) {
        std::vector<std::string> args = {"--headless", "--frames", "2", "--data-dir", DataDir()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        RunResult result = Run(args);
        EXPECT_EQ(result.exitCode, 2) << c.args[1];
        EXPECT_NE(result.err.find(c.mentions), std::string::npos) << result.err;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        // Names and bytes are compared, so a new, removed or changed file shows up alike.
        EXPECT_EQ(FilesBelow(DataDir()), before) << c.args[1];
    }

    // The bare name and the name with its folder lead to the same level, so both must open it
    // under the name "Room".
    for (const std::string& name : {std::string("Room"), std::string("Main/Room")}) {
        const fs::path trace = dir_ / "edit.txt";
        RunResult opened = Run({"--headless", "--frames", "90", "--data-dir", DataDir(), "--edit", name,
                                "--trace", trace.string()});
        EXPECT_EQ(opened.exitCode, 0) << opened.err;
        const std::string lines = ReadAll(trace);
        EXPECT_NE(lines.find("mode LdEditLevel"), std::string::npos) << lines;
        EXPECT_NE(lines.find("editor open \"Room\""), std::string::npos) << lines;
    }

    // The folder of FOLDER/NAME becomes the opened one, and the editor's preferences keep it through
    // the save layer's last write at quit.
    fs::create_directories(fs::path(DataDir()) / "Levels" / "Deep" / "Room");
    fs::copy_file(shipped, fs::path(DataDir()) / "Levels" / "Deep" / "Room" / "main.zlv");
    RunResult deep = Run({"--headless", "--frames", "60", "--data-dir", DataDir(), "--edit", "Deep/Room"});
    EXPECT_EQ(deep.exitCode, 0) << deep.err;
    const std::string preferences = ReadAll(fs::path(DataDir()) / "Save V2" / "ZuriMaker Raw.es3");
    // The closing quote pins the end of the path: "…/Levels/Deep" matches, a longer one such as
    // "…/Levels/Deep/Room" does not.
    EXPECT_NE(preferences.find((fs::path(DataDir()) / "Levels" / "Deep").string() + "\""), std::string::npos)
        << preferences;
}
