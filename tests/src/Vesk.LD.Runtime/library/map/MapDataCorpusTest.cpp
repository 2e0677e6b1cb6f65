// Replays the level map reader's fuzz corpus (and any crash found, kept beside it): no input may make
// the reader fault; "bad-*" files are refused with one logged error, every other file is read, titled
// and saved without one.

#include "fuzz/MapDataFuzz.h"
#include "support/FuzzCorpus.h"

#include <gtest/gtest.h>

#include <random>

namespace {

TEST(MapDataCorpusReplay, EveryInputReadsOrIsRefusedWithoutAFault) {
    const auto files = engine::testing::ReadFuzzCorpus("map_data");
    ASSERT_GE(files.size(), 3u);
    std::random_device device;
    const auto dataDir =
        std::filesystem::temp_directory_path() / ("zuri-test-map_data-" + std::to_string(device()));
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        const zurifuzz::RecordOutcome outcome = zurifuzz::FuzzMapDataInput(file.bytes, dataDir);
        EXPECT_EQ(outcome.fault, std::nullopt);
        EXPECT_EQ(outcome.refused(), file.damaged) << outcome.errors << " errors";
    }
}

} // namespace
