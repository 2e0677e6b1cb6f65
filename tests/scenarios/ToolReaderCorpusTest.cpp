// Replays the fuzz corpora of the test tools' readers: scenario files and slot descriptions. A
// damaged input ("bad-*") is refused with a message naming the file (and, for a scenario, the line);
// a sound one reads, and a scenario's expectations are checked over a short trace.

#include "support/EngineTest.h"
#include "support/FuzzCorpus.h"
#include "support/ScenarioRunner.h"
#include "support/SlotRecord.h"

namespace {

using engine::testing::ScenarioRunner;
using engine::testing::SlotRecord;

class ToolReaderCorpus : public engine::testing::EngineTest {};

TEST_F(ToolReaderCorpus, ScenarioFiles) {
    const auto files = engine::testing::ReadFuzzCorpus("scenario_file");
    ASSERT_GE(files.size(), 10u);
    const std::vector<std::string> trace = {"0 start \"Level W01-L01\"", "3 pos cat 1.5 -2"};
    for (const auto& [name, bytes, damaged] : files) {
        SCOPED_TRACE(name);
        std::string error;
        const auto scenario = ScenarioRunner::Parse(bytes, name, ZURI_SOURCE_DIR, error);
        EXPECT_EQ(scenario.has_value(), !damaged) << error;
        if (!scenario) {
            EXPECT_EQ(error.rfind(name + ":", 0), 0u) << error;
            continue;
        }
        EXPECT_FALSE(scenario->runs.empty());
        const std::string failure = ScenarioRunner::Check(*scenario, trace);
        if (!failure.empty()) {
            EXPECT_EQ(failure.rfind(name + ":", 0), 0u) << failure;
        }
    }
}

TEST_F(ToolReaderCorpus, SlotDescriptions) {
    const auto files = engine::testing::ReadFuzzCorpus("slot_record");
    ASSERT_GE(files.size(), 10u);
    for (const auto& [name, bytes, damaged] : files) {
        SCOPED_TRACE(name);
        try {
            EXPECT_FALSE(SlotRecord::Encrypt(bytes, name, 1).empty());
            EXPECT_FALSE(damaged);
        } catch (const SlotRecord::Refused& refused) {
            EXPECT_TRUE(damaged) << refused.what();
            EXPECT_EQ(std::string(refused.what()).rfind(name + ": ", 0), 0u) << refused.what();
        }
    }
}

} // namespace
