#include "engine/services/Process.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace engine {
namespace {

TEST(Process, StatusFolderEnvironmentAndFailures) {
    ProcessOptions options;
    options.environment = {{"ZURI_PROBE", "it's $HOME; no shell"}};
    auto result = Process::Run({"/bin/sh", "-c", "pwd; echo \"$ZURI_PROBE\"; read x || echo eof; exit 3"},
                               "/tmp", options);
    ASSERT_TRUE(result.started) << result.error;
    EXPECT_EQ(result.exitStatus, 3);
    ASSERT_EQ(result.lines.size(), 3u);
    EXPECT_EQ(result.lines[0].text, std::filesystem::canonical("/tmp").string());
    EXPECT_EQ(result.lines[1].text, "it's $HOME; no shell");
    EXPECT_EQ(result.lines[2].text, "eof") << "standard input is the null device";

    auto missing = Process::Run({"/nonexistent/program"});
    EXPECT_FALSE(missing.started);
    EXPECT_FALSE(missing.error.empty());
    auto noFolder = Process::Run({"/bin/true"}, "/nonexistent/folder");
    EXPECT_FALSE(noFolder.started);
    EXPECT_FALSE(noFolder.error.empty());
    ProcessOptions search;
    search.searchPath = true;
    EXPECT_EQ(Process::Run({"true"}, {}, search).exitStatus, 0);
    EXPECT_FALSE(Process::Run({"true"}).started) << "a bare name is a path unless asked to search";
}

} // namespace
} // namespace engine
