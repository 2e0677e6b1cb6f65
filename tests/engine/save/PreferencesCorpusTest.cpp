// Replays the preferences fuzz target's corpus (and any crash it found, kept beside it): no input
// may make the store fault; "ok-*" files must open, "bad-*" ones start empty and are kept aside.

#include "fuzz/PreferencesFuzz.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>

namespace {

namespace fs = std::filesystem;

TEST(PreferencesFuzzCorpus, ReplaysEveryFile) {
    const fs::path folder = fs::path(ZURI_SOURCE_DIR) / "tests/fixtures/fuzz/preferences";
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder))
        files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    ASSERT_GE(files.size(), 5u);

    std::random_device device;
    const fs::path dataDir =
        fs::temp_directory_path() / ("zuri-test-preferences-" + std::to_string(device()));
    for (const fs::path& file : files) {
        const std::string name = file.filename().string();
        SCOPED_TRACE(name);
        const std::string bytes = zurifuzz::ReadWholeFile(file);
        const auto outcome = zurifuzz::FuzzPreferencesInput(reinterpret_cast<const uint8_t*>(bytes.data()),
                                                            bytes.size(), dataDir);
        EXPECT_EQ(outcome.fault, std::nullopt);
        if (name.starts_with("ok-")) {
            EXPECT_TRUE(outcome.opened);
        } else if (name.starts_with("bad-")) {
            EXPECT_FALSE(outcome.opened);
        }
    }
}

} // namespace
