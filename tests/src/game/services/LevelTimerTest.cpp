/*
 * Drives the level timer through dispatched game events and counted frames, then checks its static
 * clocks and the play time held in the progress data. A test starts a level with PlayLevelOf,
 * steps frames, sends an event that leaves the level and reads the results. A frame lasts 1/64 s,
 * so 16 frames make 0.25 s and 32 make 0.5 s; a float holds these sums exactly, which is why the
 * checks can compare for equality. The clocks are static and carry over from one timer object to
 * the next within a test.
 */
#include "ProgressFixture.h"

#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/GameUtil.h"
#include "Vesk.LD.Runtime/model/TileThemeManager.h"
#include "engine/core/Time.h"
#include "game/services/GameSettings.h"
#include "game/services/IdleTimer.h"
#include "game/services/LevelTimer.h"

using namespace engine;
using namespace progresstest;

namespace {

class LevelTimerTest : public ProgressTest {
protected:
    void SetUp() override {
        ProgressTest::SetUp();
        InstallWorlds({});
    }
    // A level scene of the world with its timer, playing.
    LevelTimer* PlayLevelOf(const std::string& world) {
        // The old timer goes at once rather than at the end of a frame, so two timers of this
        // fixture never answer the same event.
        if (timer_.Get())
            Object::DestroyImmediate(timer_->gameObject());
        // The world is set before the timer exists, so it is in place when ContainerFlowInit
        // starts the clocks.
        TileThemeManager::ThemeKey = world;
        timer_ = GameObject::Create("Timer")->AddComponent<LevelTimer>();
        Send(GameEvent::ContainerFlowInit);
        return timer_.Get();
    }
    void Send(GameEvent event) { GameUtil::Dispatch(nullptr, event); }
    float total() { return GameProgress::ProgressData()->totalPlayTime; }

    Ref<LevelTimer> timer_;
};

TEST_F(LevelTimerTest, TwoLevelsOfOneWorldKeepTheWorldClockAndRestartTheLevelClock) {
    PlayLevelOf("W01");
    Time::SetTimeScale(0.1f);
    // At scale 0.1 these 32 frames are only 0.05 s of scaled time, so a reading of 0.5 can come
    // only from the unscaled clock.
    StepFrames(32);
    EXPECT_EQ(LevelTimer::LevelPastTime, 0.5f) << "unscaled time";
    EXPECT_EQ(LevelTimer::WorldPastTime, 0.5f);
    Send(GameEvent::PlayerEnterExitPortal);
    StepFrames(16);
    EXPECT_EQ(LevelTimer::LevelPastTime, 0.5f) << "stopped at the exit";

    PlayLevelOf("W01");
    EXPECT_EQ(LevelTimer::LevelPastTime, 0.0f);
    StepFrames(16);
    EXPECT_EQ(LevelTimer::LevelPastTime, 0.25f);
    EXPECT_EQ(LevelTimer::WorldPastTime, 0.75f);
    EXPECT_EQ(LevelTimer::SpeedRunPastTime, 0.75f) << "advances whenever the timer does";
    // Only the first level has been left, so its 0.5 is stored. The 0.25 of the level still in
    // play waits for a leaving event.
    EXPECT_EQ(total(), 0.5f);
}

TEST_F(LevelTimerTest, AfterTheHubTheSameWorldDoesNotRestartTheWorldClockAnotherWorldDoes) {
    PlayLevelOf("W01");
    StepFrames(32);
    Send(GameEvent::ExitLevelWithoutFinish);
    // With the world clock switched off, re-entering W01 must neither clear it nor switch it on.
    // The 0.5 of the first level stays: a restart would show 0, and counting on would show 1.0.
    LevelTimer::IsWorldTimeOn = false;
    PlayLevelOf("W01");
    StepFrames(32);
    EXPECT_EQ(LevelTimer::WorldPastTime, 0.5f);
    EXPECT_FALSE(LevelTimer::IsWorldTimeOn);
    PlayLevelOf("W02");
    EXPECT_EQ(LevelTimer::WorldPastTime, 0.0f);
    // A change of world also switches the clock back on, or these 16 frames would leave it at 0.
    StepFrames(16);
    EXPECT_EQ(LevelTimer::WorldPastTime, 0.25f);
    EXPECT_EQ(LevelTimer::WorldKey, "W02");
}

TEST_F(LevelTimerTest, EachWayOfLeavingAddsTheLevelsTimeOnceAndAResetAddsNothing) {
    const GameEvent ends[] = {GameEvent::PlayerEnterExitPortal,
                              GameEvent::PlayerEnterEntranceTube,
                              GameEvent::PlayerEnterExitArea,
                              GameEvent::RollerEndingLaunch,
                              GameEvent::SkipLevel,
                              GameEvent::ExitLevelWithoutFinish};
    float expected = 0;
    for (GameEvent end : ends) {
        PlayLevelOf("W01");
        StepFrames(16);
        Send(GameEvent::KillPlayer);
        Send(GameEvent::RespawnPlayer);
        EXPECT_EQ(total(), expected) << "before " << static_cast<int>(end);
        Send(end);
        // The level has already been left, so this second leaving event must not add its 0.25
        // again. In the SkipLevel round the same event simply arrives twice.
        Send(GameEvent::SkipLevel);
        expected += 0.25f;
        EXPECT_EQ(total(), expected) << static_cast<int>(end);
    }
    // A ride that starts by its intro counts again from where its level clock stands.
    PlayLevelOf("W01");
    // Skipping at a level clock of 0 adds nothing, and RollerIntroEnd then lets the timer count
    // and store once more: 1.5 from the six rounds plus 0.25 gives 1.75.
    Send(GameEvent::SkipLevel);
    Send(GameEvent::RollerIntroEnd);
    StepFrames(16);
    Send(GameEvent::RollerEndingLaunch);
    EXPECT_EQ(total(), expected + 0.25f);
}

TEST_F(LevelTimerTest, SpeedRunClocks) {
    PlayLevelOf("W01");
    StepFrames(16);
    // The run clock already stands at 0.25 from the ordinary level time, so starting a run has to
    // zero it.
    Send(GameEvent::SpeedRunTimerStart);
    EXPECT_TRUE(LevelTimer::IsSpeedRunOn);
    EXPECT_EQ(LevelTimer::SpeedRunPastTime, 0.0f);
    StepFrames(32);
    Send(GameEvent::SpeedRunTimerEnd);
    StepFrames(8);
    EXPECT_EQ(LevelTimer::SpeedRunPastTime, 0.5f) << "kept after the end";
    // 56 frames, or 0.875 s, have passed since the level began, but only the 32 between start and
    // end of the run reach the total.
    Send(GameEvent::PlayerEnterExitPortal);
    EXPECT_EQ(total(), 0.5f) << "the end of a run still leaves its level's time to add";

    PlayLevelOf("W02");
    Send(GameEvent::SpeedRunTimerStart);
    StepFrames(32);
    // Leaving the settings with the option on keeps the run going; leaving them with it off ends
    // the run and clears all three clocks.
    GameSettings::instance()->SpeedRunTimer = true;
    Send(GameEvent::ExitSettings);
    EXPECT_TRUE(LevelTimer::IsSpeedRunOn);
    GameSettings::instance()->SpeedRunTimer = false;
    Send(GameEvent::ExitSettings);
    EXPECT_FALSE(LevelTimer::IsSpeedRunOn);
    EXPECT_EQ(LevelTimer::LevelPastTime, 0.0f);
    EXPECT_EQ(LevelTimer::WorldPastTime, 0.0f);
    EXPECT_EQ(LevelTimer::SpeedRunPastTime, 0.0f);
    StepFrames(8);
    EXPECT_EQ(LevelTimer::LevelPastTime, 0.0f) << "the reset stops the timer";
}

TEST_F(LevelTimerTest, IdleTimerAddsItsLifeWhenDestroyedOnlyWhileProgressExists) {
    auto* idle = GameObject::Create("Idle")->AddComponent<IdleTimer>();
    // The scale stays 0 for the whole test, so the time added at the end must be unscaled.
    Time::SetTimeScale(0);
    StepFrames(32);
    EXPECT_FALSE(GameProgress::HasInstance());
    Object::DestroyImmediate(idle->gameObject());
    EXPECT_FALSE(GameProgress::HasInstance()) << "not made to receive the time";

    GameProgress::instance();
    idle = GameObject::Create("Idle")->AddComponent<IdleTimer>();
    StepFrames(32);
    // Destroy lets the object live through one more frame, so the idle time is 33 frames: 33/64 =
    // 0.515625.
    Object::Destroy(idle->gameObject());
    StepFrames(1);
    EXPECT_EQ(total(), 0.515625f);
}

} // namespace
