/*
 * Checks that the game's statistics start at zero and that UpdateFPS hands the target rate of 120
 * to the engine clock and turns vsync off.
 */
#include "Vesk.LD.Runtime/model/GameStats.h"
#include "support/EngineTest.h"

namespace {

class GameStatsTest : public engine::testing::EngineTest {};

TEST_F(GameStatsTest, UpdateFPSTargetsTheFrameRateWithVsyncOff) {
    EXPECT_EQ(GameStats::FPS, 120);
    EXPECT_EQ(GameStats::ZuriJumpTimes + GameStats::ToastJumpTimes + GameStats::DisassembleTimes +
                  GameStats::UseHintTimes + GameStats::UseSkipTimes,
              0);
    EXPECT_FALSE(GameStats::IsMirrorX);
    EXPECT_TRUE(engine::Time::vSync());
    GameStats::UpdateFPS();
    EXPECT_EQ(engine::Time::targetFrameRate(), 120);
    EXPECT_FALSE(engine::Time::vSync());
    // Headless runs keep their fixed step whatever the target.
    const float before = engine::Time::time();
    StepFrames(64);
    // 64 steps of 1/64 s; that fraction is exact in binary, so plain equality works.
    EXPECT_EQ(engine::Time::time() - before, 1.0f);
}

} // namespace
