// The built program migrates an older encrypted settings file at its start, before the settings open.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

TEST(MigrationRun, OlderSettingsFileBecomesItsRawTwin) {
    const fs::path dir =
        fs::temp_directory_path() / ("zuri-migration-" + std::to_string(std::random_device{}()));
    // The folder doubles as the program's data folder, so the old file must lie under the "Save
    // V2" name the program looks for.
    fs::create_directories(dir / "Save V2");
    fs::copy_file(fs::path(ZURI_SOURCE_DIR) / "tests/fixtures/save/GameSettings.es3",
                  dir / "Save V2/GameSettings.es3");
    const fs::path log = dir / "log.txt";

    pid_t pid = fork();
    if (pid == 0) {
        int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(fd, 1);
        dup2(fd, 2);
        // Set after the fork, so the test process keeps its own environment.
        setenv("ZURI_DATA_DIR", dir.c_str(), 1);
        // execl takes variable arguments, so the closing null needs an explicit pointer type.
        execl(ZURI_BINARY, ZURI_BINARY, "--headless", "--frames", "1", static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    // Once the child is reaped its log is complete and can be read.
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << text.str();
    EXPECT_NE(text.str().find("Decrypted Save V2/GameSettings.es3 to Save V2/GameSettings Raw.es3"),
              std::string::npos)
        << text.str();
    // The old file has to be gone: the migration replaces it and does not leave two copies.
    EXPECT_FALSE(fs::exists(dir / "Save V2/GameSettings.es3"));
    std::ifstream twin(dir / "Save V2/GameSettings Raw.es3");
    std::stringstream raw;
    raw << twin.rdbuf();
    // A field name readable as plain text shows that the twin is no longer encrypted.
    EXPECT_NE(raw.str().find("\"BgmVolume\""), std::string::npos) << raw.str();
    fs::remove_all(dir);
}

} // namespace
