// The speed-run label: the times as the run shows them, the label kept after the end, emptied by a
// reset until the next start, and the exit's summary written only while the run is on.

#include "devtools/playtest/PlaytestOnScreenInfo.h"
#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/GameUtil.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayTrace.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/flow/level/LevelContainerFlow.h"
#include "game/services/LevelTimer.h"
#include "support/EngineTest.h"

#include <fmt/format.h>

#include <string>
#include <vector>

namespace {

// The timer values and level key are static and outlive a test, so they are reset on both sides.
// The fixed keys W01 and L02 are the names the expected label text contains.
class PlaytestOnScreenInfoTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        LevelTimer::ResetStatics();
        LevelTimer::WorldKey = "W01";
        LevelContainerFlow::LevelKey = "L02";
    }
    void TearDown() override {
        LevelTimer::ResetStatics();
        LevelContainerFlow::LevelKey.clear();
        EngineTest::TearDown();
    }
    PlaytestOnScreenInfo* Make() {
        engine::GameObject* canvas = engine::GameObject::Create("Canvas");
        canvas->AddComponent<engine::ui::Canvas>();
        PlaytestOnScreenInfo* info = PlaytestOnScreenInfo::Build(canvas);
        // Runs one frame before handing the component out, so a test sees the label after its
        // first update.
        StepFrames(1);
        return info;
    }
    std::string Output() {
        std::string text;
        PlaytestOnScreenInfo::FormatTimes(text, false);
        return text;
    }
};

TEST_F(PlaytestOnScreenInfoTest, TimesRoundToMillisecondsAndShowHundredthsAndTheHoursOfTheDay) {
    struct Case {
        float run;
        float level;
        const char* firstLine;
        const char* levelLine;
    };
    // 65.347 shows as 05.34 because the hundredths are cut, while 3599.9996 first rounds to
    // 3600.000 seconds and so reads one full hour. 90061.5 is 25 hours, 1 minute and 1.5 seconds;
    // the day is dropped and 1:01:01.50 remains. The level line rounds instead, so 59.999 becomes
    // 60.00s.
    for (Case c :
         {Case{65.347f, 3.14159f, "0:01:05.34", "3.14s"}, Case{0, 0, "0:00:00.00", "0.00s"},
          Case{90061.5f, 59.999f, "1:01:01.50", "60.00s"}, Case{3599.9996f, 1, "1:00:00.00", "1.00s"}}) {
        LevelTimer::SpeedRunPastTime = c.run;
        LevelTimer::WorldPastTime = 0;
        LevelTimer::LevelPastTime = c.level;
        EXPECT_EQ(Output(), fmt::format("SUM\n{}\nW01\n0:00:00.00\nL02\n{}", c.firstLine, c.levelLine))
            << c.run;
    }
}

TEST_F(PlaytestOnScreenInfoTest, TheLabelStaysAfterTheEndAndAResetEmptiesItUntilTheNextStart) {
    LevelTimer::IsSpeedRunOn = true;
    LevelTimer::SpeedRunPastTime = 12;
    PlaytestOnScreenInfo* info = Make();
    engine::ui::Text* label = info->mainLabel.Get();
    EXPECT_NE(label->text.find("0:00:12.00"), std::string::npos);

    // Opened only after the label was first shown, so the trace checked at the end starts with the
    // exit's summary.
    engine::PlayTrace::OpenMemory();
    GameUtil::Dispatch(nullptr, GameEvent::PlayerEnterExitPortal);
    EXPECT_EQ(CountLogs("SUM\n0:00:12.00"), 1) << "the exit's summary while the run is on";
    GameUtil::Dispatch(nullptr, GameEvent::SpeedRunTimerEnd);
    // Moves the timer on after the end; a label that still followed it would show 20 seconds.
    LevelTimer::SpeedRunPastTime = 20;
    StepFrames(1);
    EXPECT_NE(label->text.find("0:00:12.00"), std::string::npos) << "the final time stays";
    ClearLogs();
    GameUtil::Dispatch(nullptr, GameEvent::PlayerEnterExitArea);
    EXPECT_EQ(CountLogs("SUM"), 0) << "nothing after the end";

    GameUtil::Dispatch(nullptr, GameEvent::SpeedRunTimerStart);
    // The start fills the label at once, with no frame stepped in between.
    EXPECT_NE(label->text.find("0:00:20.00"), std::string::npos);
    GameUtil::Dispatch(nullptr, GameEvent::SpeedRunTimerReset);
    EXPECT_EQ(label->text, "");
    GameUtil::Dispatch(nullptr, GameEvent::PlayerEnterEntranceTube);
    StepFrames(1);
    EXPECT_EQ(label->text, "") << "empty until the next start, also at the exit";
    EXPECT_EQ(CountLogs("SUM"), 0);
    engine::PlayTrace::Close();
    std::vector<std::string> words;
    // The marker with its two spaces is 10 characters long, so the word starts at +10. If no space
    // follows, the length wraps to a huge value and substr stops at the end of the line.
    for (const std::string& line : engine::PlayTrace::Lines())
        if (auto at = line.find(" speedrun "); at != std::string::npos)
            words.push_back(line.substr(at + 10, line.find(' ', at + 10) - at - 10));
    EXPECT_EQ(words, (std::vector<std::string>{"summary", "stopped", "shown", "cleared"}));
}

// The run flag stays off here, so neither the frames nor the exit may produce a time.
TEST_F(PlaytestOnScreenInfoTest, AContinueWithoutARunShowsNothing) {
    PlaytestOnScreenInfo* info = Make();
    StepFrames(2);
    EXPECT_EQ(info->mainLabel.Get()->text, "");
    GameUtil::Dispatch(nullptr, GameEvent::PlayerEnterExitPortal);
    EXPECT_EQ(CountLogs("SUM"), 0);
}

} // namespace
