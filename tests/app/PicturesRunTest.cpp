// The title menu and the first level as the program draws them headless, compared with the committed
// pictures: whatever the canvas keeps from frame to frame, what reaches the screen is what a fresh draw
// shows. Set ZURI_UPDATE_GOLDEN=1 to write new pictures after a deliberate change of the drawing.
#include "support/GoldenPicture.h"

#include "engine/render/Texture2D.h"
#include "engine/services/Process.h"

#include <gtest/gtest.h>

#include <algorithm>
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

// The mean brightness (the channels' mean) of a box of a 1280 x 720 picture, in screen pixels from the
// top-left corner.
double Brightness(const engine::Texture2D& picture, int left, int top, int right, int bottom) {
    double sum = 0;
    int count = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            const engine::Color32 c = picture.GetPixel(x, picture.height() - 1 - y);
            sum += (c.r + c.g + c.b) / 3.0;
            ++count;
        }
    return sum / count;
}

// The brightest channel mean in a box: a label drawn there in white reads far above a bar's colour.
double Brightest(const engine::Texture2D& picture, int left, int top, int right, int bottom) {
    double best = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            const engine::Color32 c = picture.GetPixel(x, picture.height() - 1 - y);
            best = std::max(best, (c.r + c.g + c.b) / 3.0);
        }
    return best;
}

TEST_F(PicturesRun, TheTitleMenuAndTheFirstLevelMatchTheirCommittedPictures) {
    ASSERT_EQ(Run("title_picture.txt", 770, {}), 0);
    engine::testing::ExpectPictureMatchesGolden("title_menu_fading.png", dir_ / "shots/title_fading.png");
    engine::testing::ExpectPictureMatchesGolden("title_menu.png", dir_ / "shots/title.png");
    engine::testing::ExpectPictureMatchesGolden("title_menu_moved.png", dir_ / "shots/title_moved.png");
    ASSERT_EQ(Run("level_picture.txt", 250, {"--scene", "Level W01-L01"}), 0);
    engine::testing::ExpectPictureMatchesGolden("level_w01_l01.png", dir_ / "shots/level.png");
}

TEST_F(PicturesRun, TheSelectedSettingsRowIsLitAndTheLightFollowsAMoveAndToggleRowsShowTheirValue) {
    ASSERT_EQ(Run("settings_selection_picture.txt", 445, {}), 0);
    auto first = engine::Texture2D::LoadPNG(dir_ / "shots/settings_first.png");
    auto second = engine::Texture2D::LoadPNG(dir_ / "shots/settings_second.png");
    ASSERT_TRUE(first && second);
    ASSERT_EQ(first->width(), 1280);
    ASSERT_EQ(first->height(), 720);
    // A strip of each of the first two rows' bars that no label or slider crosses.
    const auto music = [](const engine::Texture2D& p) { return Brightness(p, 560, 88, 660, 96); };
    const auto sound = [](const engine::Texture2D& p) { return Brightness(p, 560, 142, 660, 150); };
    constexpr double kLit = 20;
    EXPECT_GT(music(*first), sound(*first) + kLit);
    EXPECT_GT(sound(*second), music(*second) + kLit);
    EXPECT_NEAR(music(*first), sound(*second), 2);
    EXPECT_NEAR(sound(*first), music(*second), 2);
    // Between the arrows of the touch-controls, slow-motion and speed-run rows: their value in white.
    for (const auto& [name, top] :
         {std::pair{"touch controls", 463}, {"slow motion", 517}, {"speed-run", 625}}) {
        SCOPED_TRACE(name);
        EXPECT_GT(Brightest(*first, 670, top + 6, 928, top + 42), 200);
    }
}

} // namespace
