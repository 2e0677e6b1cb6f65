/*
 * Moves files inside a scratch project folder and compares the whole folder before and after, so
 * that a refused move is seen to leave every file in place. A file's .meta companion travels with
 * it, and refusals are reported as logged errors. A failure of the file system itself is raised as
 * an exception instead, with the source still there.
 */
#include "devtools/YuGong.h"

#include "support/EngineTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

class YuGongTest : public engine::testing::EngineTest {
protected:
    fs::path At(const std::string& name) const { return dataDir() / "project" / name; }
    void Put(const std::string& name, const std::string& text) {
        fs::create_directories(At(name).parent_path());
        std::ofstream(At(name), std::ios::binary) << text;
    }
    // Maps each path, relative to the project folder and with forward slashes, to its bytes.
    // Folders are left out, so an empty one left behind does not show.
    std::map<std::string, std::string> Files() const {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(dataDir() / "project"))
            if (entry.is_regular_file()) {
                std::ifstream in(entry.path(), std::ios::binary);
                std::stringstream text;
                text << in.rdbuf();
                files[fs::relative(entry.path(), dataDir() / "project").generic_string()] = text.str();
            }
        return files;
    }
};

TEST_F(YuGongTest, MovesAFileWithItsCompanionOrRefusesAndMovesNothing) {
    struct Case {
        std::string what;
        std::map<std::string, std::string> before;
        std::map<std::string, std::string> after;
        const char* error;
    };
    // A null error marks a move that must go through. The last two cases differ only in the
    // source's companion: a .meta at the target blocks the move only if the source has one to put
    // there.
    const std::vector<Case> cases = {
        {"with companion",
         {{"a.png", "A"}, {"a.png.meta", "M"}},
         {{"sub/dir/b.png", "A"}, {"sub/dir/b.png.meta", "M"}},
         nullptr},
        {"without companion", {{"a.png", "A"}}, {{"sub/dir/b.png", "A"}}, nullptr},
        {"missing source", {{"other", "O"}}, {{"other", "O"}}, "源文件不存在"},
        {"existing target",
         {{"a.png", "A"}, {"sub/dir/b.png", "B"}},
         {{"a.png", "A"}, {"sub/dir/b.png", "B"}},
         "目标文件已存在"},
        {"existing target companion",
         {{"a.png", "A"}, {"a.png.meta", "M"}, {"sub/dir/b.png.meta", "N"}},
         {{"a.png", "A"}, {"a.png.meta", "M"}, {"sub/dir/b.png.meta", "N"}},
         "目标文件已存在"},
        {"stray target companion without one of the source's",
         {{"a.png", "A"}, {"sub/dir/b.png.meta", "N"}},
         {{"sub/dir/b.png", "A"}, {"sub/dir/b.png.meta", "N"}},
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty folder, or the b.png of an earlier one would count as an
        // existing target.
        fs::remove_all(dataDir() / "project");
        fs::create_directories(dataDir() / "project");
        for (const auto& [name, text] : c.before)
            Put(name, text);
        if (c.error)
            ExpectError(c.error);
        YuGong::Move(At("a.png"), At("sub/dir/b.png"));
        EXPECT_EQ(Files(), c.after);
    }
}

TEST_F(YuGongTest, AFailureOfTheMoveItselfRaises) {
    Put("a.png", "A");
    Put("blocker", "a file where a folder should be made");
    // The target's folder cannot be made because a file holds its name.
    EXPECT_THROW(YuGong::Move(At("a.png"), At("blocker/b.png")), fs::filesystem_error);
    EXPECT_TRUE(fs::exists(At("a.png")));
    // Across file systems a rename cannot move it; /dev/shm is a file system of its own where it exists.
    if (fs::is_directory("/dev/shm")) {
        // The process id keeps test runs side by side from using the same target.
        const fs::path elsewhere = fs::path("/dev/shm") / ("zuri-yugong-" + std::to_string(::getpid()));
        struct stat a {
        }, b{};
        // Only differing device numbers prove that the two folders lie on separate file systems.
        // On the same one the rename would succeed, so the check is left out.
        if (::stat(dataDir().c_str(), &a) == 0 && ::stat("/dev/shm", &b) == 0 && a.st_dev != b.st_dev) {
            EXPECT_THROW(YuGong::Move(At("a.png"), elsewhere), fs::filesystem_error);
            EXPECT_TRUE(fs::exists(At("a.png")));
            EXPECT_FALSE(fs::exists(elsewhere));
        }
    }
    YuGong::MoveFiles(At("a.png"));
    EXPECT_TRUE(fs::exists(At("a.png")));
}

} // namespace
