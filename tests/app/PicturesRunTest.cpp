// The title menu and the first level as the program draws them headless, compared with the committed
// pictures: whatever the canvas keeps from frame to frame, what reaches the screen is what a fresh draw
// shows. Set ZURI_UPDATE_GOLDEN=1 to write new pictures after a deliberate change of the drawing.
#include "support/GoldenPicture.h"

#include "engine/services/Process.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class PicturesRun : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("zuri-pictures-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir_ / "shots");
    }
    void TearDown() override { fs::remove_all(dir_); }

    // The exit code of a headless run of the script (from tests/fixtures/scripts/) for that many frames.
    int Run(const std::string& script, int frames, const std::vector<std::string>& extra) {
        std::vector<std::string> argv = {
            ZURI_BINARY,        "--headless",
            "--data-dir",       (dir_ / "data").string(),
            "--input-script",   (fs::path(ZURI_SOURCE_DIR) / "tests/fixtures/scripts" / script).string(),
            "--screenshot-dir", (dir_ / "shots").string(),
            "--frames",         std::to_string(frames),
            "--seed",           "1"};
        argv.insert(argv.end(), extra.begin(), extra.end());
        return engine::Process::Run(argv).exitStatus;
    }

    fs::path dir_;
};

TEST_F(PicturesRun, TheTitleMenuAndTheFirstLevelMatchTheirCommittedPictures) {
    ASSERT_EQ(Run("title_picture.txt", 770, {}), 0);
    engine::testing::ExpectPictureMatchesGolden("title_menu_fading.png", dir_ / "shots/title_fading.png");
    engine::testing::ExpectPictureMatchesGolden("title_menu.png", dir_ / "shots/title.png");
    engine::testing::ExpectPictureMatchesGolden("title_menu_moved.png", dir_ / "shots/title_moved.png");
    ASSERT_EQ(Run("level_picture.txt", 250, {"--scene", "Level W01-L01"}), 0);
    engine::testing::ExpectPictureMatchesGolden("level_w01_l01.png", dir_ / "shots/level.png");
}

} // namespace
