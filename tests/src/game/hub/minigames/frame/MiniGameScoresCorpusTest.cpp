// Replays the score file's fuzz corpus (and any crash found, kept beside it): no input may make the
// score file fault; "ok-*" files open as they are, "bad-*" ones are kept aside and start from 0.

#include "fuzz/MiniGameScoresFuzz.h"
#include "support/FuzzCorpus.h"

#include <gtest/gtest.h>

#include <random>

namespace {

TEST(MiniGameScoresFuzzCorpus, ReplaysEveryFile) {
    const auto files = engine::testing::ReadFuzzCorpus("mini_game_scores");
    ASSERT_GE(files.size(), 10u);
    std::random_device device;
    const std::filesystem::path dataDir =
        std::filesystem::temp_directory_path() / ("zuri-test-mini-game-scores-" + std::to_string(device()));
    for (const auto& [name, bytes, damaged] : files) {
        SCOPED_TRACE(name);
        const auto outcome = zurifuzz::FuzzMiniGameScoresInput(reinterpret_cast<const uint8_t*>(bytes.data()),
                                                               bytes.size(), dataDir);
        EXPECT_EQ(outcome.fault, std::nullopt);
        EXPECT_EQ(outcome.opened, !damaged);
    }
}

} // namespace
