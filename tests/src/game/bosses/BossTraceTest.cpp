// The trace's boss lines and their silence while no trace is open.

#include "game/bosses/BossTrace.h"

#include "engine/core/PlayTrace.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// Writes boss lines before and after a trace is opened and checks the text and frame of those
// kept.
class BossTraceTest : public engine::testing::EngineTest {};

TEST_F(BossTraceTest, PhaseHitAndEndingLinesCarryTheFrameAndTheBossName) {
    // No trace is open yet, so this must leave nothing: the first kept line is phase 2.
    BossTrace::Phase("jellyfish", 1);
    PlayTrace::OpenMemory();
    StepFrames(3);
    BossTrace::Phase("jellyfish", 2);
    BossTrace::Hit("cube", "DOWN");
    BossTrace::Ending("jellyfish");
    PlayTrace::Close();
    const std::vector<std::string> lines = PlayTrace::Lines();
    // No frame passes after the three calls, so the current count is still theirs.
    const std::string frame = std::to_string(Time::frameCount());
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], frame + " boss jellyfish phase 2");
    EXPECT_EQ(lines[1], frame + " boss cube hit DOWN");
    EXPECT_EQ(lines[2], frame + " boss jellyfish ending");
}

} // namespace
