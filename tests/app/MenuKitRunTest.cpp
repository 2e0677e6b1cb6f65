// Plays the menu kit's developer scene with an input script, as CI does, and checks what it logs and
// the pictures its screenshot lines write.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Each test gets a folder of its own that holds the script, the log, the data folder and the
// pictures. Run plays the script once, and a test may rewrite kit.txt between runs.
class MenuKitRun : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("zuri-menu-kit-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir_);
        fs::copy_file(fs::path(ZURI_SOURCE_DIR) / "tests/fixtures/scripts/menu_kit_check.txt",
                      dir_ / "kit.txt");
    }
    void TearDown() override { fs::remove_all(dir_); }

    // The exit code; the "Menu Kit Check:" lines without the log's clock.
    int Run(const std::vector<std::string>& extra, std::vector<std::string>& lines, std::string& all) {
        fs::path out = dir_ / "out.txt";
        std::vector<std::string> argv = {ZURI_BINARY,      "--headless",
                                         "--data-dir",     (dir_ / "data").string(),
                                         "--scene",        "Menu Kit Check",
                                         "--input-script", (dir_ / "kit.txt").string(),
                                         "--frames",       "80",
                                         "--seed",         "1"};
        // Extra flags go last, after the fixed scene, seed and frame count that make two runs
        // comparable.
        argv.insert(argv.end(), extra.begin(), extra.end());
        pid_t pid = fork();
        if (pid == 0) {
            int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            // Both streams share one open file, so they append to each other in the order written
            // instead of overwriting.
            dup2(o, 1);
            dup2(o, 2);
            std::vector<char*> raw;
            for (auto& a : argv)
                raw.push_back(a.data());
            // execvp needs a null at the end of the array; the pointers lead into argv's strings,
            // which must stay unchanged until the call.
            raw.push_back(nullptr);
            execvp(raw[0], raw.data());
            // Reached only when execvp fails. _exit keeps the forked copy from running the test
            // program's own exit handlers.
            _exit(127);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        std::ifstream in(out);
        std::stringstream text;
        text << in.rdbuf();
        all = text.str();
        lines.clear();
        std::string line;
        std::istringstream split(all);
        while (std::getline(split, line))
            if (auto at = line.find("Menu Kit Check: "); at != std::string::npos)
                lines.push_back(line.substr(at));
        // A run ended by a signal gives -1, so a crash cannot pass for the expected 0 or 2.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    fs::path dir_;
};

TEST_F(MenuKitRun, MovesStepsAsksAndAnswersTheSameWayTwiceWithItsPictures) {
    std::vector<std::string> first, second;
    std::string all;
    ASSERT_EQ(Run({}, first, all), 0) << all;
    // The frame 22 pair shows a step on an arrow: the arrow is selected, the value changes, and at
    // 23 the selection is back on its row.
    const std::vector<std::string> expected = {
        "Menu Kit Check: 1 selected Shake",
        "Menu Kit Check: 10 selected Volume",
        "Menu Kit Check: 14 selected Check",
        "Menu Kit Check: 18 selected Quality",
        "Menu Kit Check: 22 selected Arrow R",
        "Menu Kit Check: 22 value Quality High",
        "Menu Kit Check: 23 selected Quality",
        "Menu Kit Check: 30 question Menu Kit Apply",
        "Menu Kit Check: 31 selected Yes",
        "Menu Kit Check: 41 selected No",
        "Menu Kit Check: 45 answer no Menu Kit Apply",
        "Menu Kit Check: 45 selected Quality",
    };
    EXPECT_EQ(first, expected) << all;
    // Beside the script by default.
    for (const char* picture : {"kit-list.png", "kit-dialog.png"}) {
        SCOPED_TRACE(picture);
        ASSERT_TRUE(fs::exists(dir_ / picture));
        // The size bound only rules out an empty or stub file; the picture's content is not
        // compared here.
        EXPECT_GT(fs::file_size(dir_ / picture), 1000u);
    }
    // Without this the second run would start from whatever the first one saved.
    fs::remove_all(dir_ / "data");
    // The shots folder does not exist yet, so the program has to create it for the picture to land
    // there.
    ASSERT_EQ(Run({"--screenshot-dir", (dir_ / "shots").string()}, second, all), 0) << all;
    EXPECT_EQ(second, first);
    EXPECT_TRUE(fs::exists(dir_ / "shots" / "kit-dialog.png"));
}

TEST_F(MenuKitRun, BadScreenshotLinesAndFoldersStopTheRunBeforeTheFirstFrame) {
    const std::string cases[] = {"5 screenshot ../up.png", "5 screenshot /tmp/abs.png", "5 screenshot",
                                 "5 screenshot shot.bmp", "5 screenshot sub/shot.png"};
    std::vector<std::string> lines;
    std::string all;
    for (const std::string& bad : cases) {
        SCOPED_TRACE(bad);
        std::ofstream(dir_ / "kit.txt") << "1 key down Down\n" << bad << "\n";
        EXPECT_EQ(Run({}, lines, all), 2);
        EXPECT_NE(all.find("kit.txt:2:"), std::string::npos) << all;
        EXPECT_TRUE(lines.empty());
    }
    std::ofstream(dir_ / "kit.txt") << "# a comment\n3 screenshot fine.png\n";
    std::ofstream(dir_ / "blocker") << "a file where the folder should be";
    EXPECT_EQ(Run({"--screenshot-dir", (dir_ / "blocker").string()}, lines, all), 2);
    EXPECT_NE(all.find("kit.txt:2: the screenshot folder"), std::string::npos) << all;
}

} // namespace
