// The small W01 tutorials: the swap tutorial's once-flags, the unlock by scene event or by a skip,
// and the restart hint's key over controller changes.

#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/GameUtil.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayTrace.h"
#include "game/characters/ZuriInputManager.h"
#include "game/flow/dialog/DialogSource.h"
#include "game/services/GameProgress.h"
#include "game/services/GameProgressData.h"
#include "game/story/MobileHackRestartTutorial.h"
#include "game/story/PfTutorialZizeri.h"
#include "game/story/PfUnlockZizeri.h"
#include "support/EngineTest.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Creates each tutorial component alone in an otherwise bare scene and sends it the events a level
// would. Results are read from the dialog source it drives, from the play trace or from the saved
// progress. SetUp loads save slot 1 and opens the trace before any component exists, and TearDown
// closes the trace before the engine goes down.
class TutorialsTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        GameProgress::instance()->LoadSave(1);
        engine::PlayTrace::OpenMemory();
    }
    void TearDown() override {
        engine::PlayTrace::Close();
        EngineTest::TearDown();
    }
    // Counts over the whole trace of the test, so an expected 1 also rules out a repeat at any
    // earlier moment.
    int Count(const std::string& text) const {
        const auto lines = engine::PlayTrace::Lines();
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find(text) != std::string::npos;
        }));
    }
};

TEST_F(TutorialsTest, TheSwapTutorialSpeaksOnceOnEntryAndOnceOnRecovery) {
    auto* tutorial = engine::GameObject::Create("Tutorial")->AddComponent<PfTutorialZizeri>();
    auto* text = engine::GameObject::Create("Text")->AddComponent<DialogSource>();
    tutorial->swapTutorialDialogSource = text;
    tutorial->OnDialogTriggerEvent("show swap tutorial");
    // The text comes after a short delay: not yet there at 0.2 s, shown by 0.35 s.
    StepSeconds(0.2);
    EXPECT_FALSE(text->State());
    StepSeconds(0.15);
    EXPECT_TRUE(text->State());
    // Both events are sent twice. The second round must add nothing, which the counts of one below
    // confirm.
    for (int i = 0; i < 2; ++i) {
        GameUtil::Dispatch(nullptr, GameEvent::SwapAreaEnter);
        GameUtil::Dispatch(nullptr, GameEvent::SwapDroidRecover);
    }
    EXPECT_FALSE(text->State());
    EXPECT_EQ(Count("event GameEvent.TriggerDialogByKey \"W01_SW02\""), 1);
    EXPECT_EQ(Count("event GameEvent.TriggerDialogByKey \"W01_SW03\""), 1);
    // Another dialog event names nothing the tutorial knows.
    tutorial->OnDialogTriggerEvent("show something else");
}

TEST_F(TutorialsTest, SkippingTheLevelUnlocksTheDroidAsPlayingItDoes) {
    // One component serves both rounds, so it must react again after the progress has been
    // replaced under it.
    engine::GameObject::Create("Unlock")->AddComponent<PfUnlockZizeri>();
    for (const bool skip : {false, true}) {
        // Fresh progress takes away the feature the first round unlocked; without this the second
        // round would pass whether or not the skip did anything.
        GameProgressData fresh = GameProgressData::New();
        fresh.ReadSettings();
        *GameProgress::ProgressData() = fresh;
        // The file from the round before is removed, so finding it afterwards proves that this
        // round's unlock was saved.
        std::filesystem::remove(dataDir() / "Save V2" / "GameProgress1.es3");
        ASSERT_FALSE(GameProgress::HasFeature(PfUnlockZizeri::kFeature));
        if (skip)
            GameUtil::Dispatch(nullptr, GameEvent::SkipLevel);
        else
            GameUtil::Dispatch(nullptr, GameEvent::TriggerTargetEvent, std::string("unlock zizeri"),
                               static_cast<TriggerTarget*>(nullptr));
        EXPECT_TRUE(GameProgress::HasFeature(PfUnlockZizeri::kFeature)) << skip;
        EXPECT_TRUE(std::filesystem::exists(dataDir() / "Save V2" / "GameProgress1.es3")) << skip;
    }
}

TEST_F(TutorialsTest, TheRestartHintFollowsTheControllerForItsNextShowing) {
    auto* source = engine::GameObject::Create("Dialog")->AddComponent<DialogSource>();
    // The plain key is set before the hint exists, since the hint builds its touch key from it:
    // "restart" becomes "restart tap".
    source->key = "restart";
    // Set before the first frame, so the hint finds touch in use without any change event.
    ZuriInputManager::ActiveControllerType = ButtonPromptType::Touch;
    auto* hint = engine::GameObject::Create("Hint")->AddComponent<MobileHackRestartTutorial>();
    StepFrames(1);
    EXPECT_EQ(source->key, "restart tap");
    GameUtil::Dispatch(nullptr, GameEvent::ActiveControllerChanged, int(ButtonPromptType::Keyboard));
    EXPECT_EQ(source->key, "restart");
    // Going back to touch must give "restart tap" again: the ending is put on the plain key and
    // does not pile up.
    GameUtil::Dispatch(nullptr, GameEvent::ActiveControllerChanged, int(ButtonPromptType::Touch));
    EXPECT_EQ(source->key, "restart tap");
    EXPECT_TRUE(hint->enabled());
}

TEST_F(TutorialsTest, WithoutADialogSourceTheRestartHintSwitchesItselfOff) {
    // No dialog source is created here, so the hint finds nothing to steer and switches itself off
    // in its first frame.
    auto* hint = engine::GameObject::Create("Hint")->AddComponent<MobileHackRestartTutorial>();
    StepFrames(1);
    EXPECT_FALSE(hint->enabled());
    // The event comes after the hint is off and has no source to write to; the test passes if
    // sending it does not crash.
    GameUtil::Dispatch(nullptr, GameEvent::ActiveControllerChanged, int(ButtonPromptType::Touch));
}

} // namespace
