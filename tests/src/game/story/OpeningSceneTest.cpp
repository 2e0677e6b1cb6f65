// The opening scene's pieces in the shipped "Opening Scene" and the "Opening Video" scene: meows count
// only after the scene asks and the fourth gives the toast its jump back; the shaky floor drops once,
// in the first frame both stand on it; the video ends or times out into W01's first level.

#include "Drumel.Common/GameLauncher.h"
#include "Drumel.Common/LoadingManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputMapping.h"
#include "engine/platformer/CharacterFile.h"
#include "engine/services/VideoPlayer.h"
#include "engine/services/VideoSource.h"
#include "game/characters/ZuriCharacterClasses.h"
#include "game/characters/abilities/ToastCharacterFlipJump.h"
#include "game/flow/level/LevelSceneTable.h"
#include "game/services/GameProgress.h"
#include "game/story/PfSliceTwo00GameFlow.h"
#include "game/story/PfSliceTwo00KnockDownableObject.h"
#include "game/story/PfSliceTwo00ShakyFloor.h"
#include "game/story/PfSliceTwo00VideoTransition.h"
#include "game/story/StoryComponents.h"
#include "support/EngineTest.h"

#include <SDL.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using engine::services::ScriptedVideoSource;

namespace {

// Plays the opening scene and the video scene headless and drives their pieces by calling their
// methods, setting keys and stepping frames. SetUp registers the components and loads save slot 1
// before a scene exists; each test then calls either LoadOpening or LoadVideo, which load the
// scene and fill the pointers the test works through. Where a piece hands over to the next scene,
// the outcome is read from the static state of GameLauncher and LoadingManager, since the loading
// screen itself is not registered here.
class OpeningSceneTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        StoryComponents::Register();
        // The toast's abilities come from its character file.
        ZuriCharacterClasses::Register();
        engine::platformer::CharacterFile::RegisterAll();
        GameProgress::instance()->LoadSave(1);
    }

    // Being void lets it use the fatal ASSERT macros. Such a failure leaves only this helper, so
    // flow and floor keep whatever they held at that point.
    void LoadOpening() {
        std::string error;
        std::vector<std::string> warnings;
        auto source = LevelSceneTable::ReadSource(
            fs::path(ZURI_SOURCE_DIR) / "content/levels/Opening/Scene/main.zlv", error, warnings);
        ASSERT_TRUE(source) << error;
        LevelSceneTable::Register(*source);
        LoadSceneNow(source->name, engine::LoadSceneMode::Single);
        flow = engine::GameObject::FindObjectOfType<PfSliceTwo00GameFlow>();
        floor = engine::GameObject::FindObjectOfType<PfSliceTwo00ShakyFloor>();
        ASSERT_TRUE(flow && floor);
        // A few frames let the loaded objects start, and the cat's spawn reach the start area,
        // before a test changes any state.
        StepFrames(4);
    }
    void LoadVideo() {
        // The video scene is built by a function, not read from a level file, so it has to be
        // registered under its name before it can be loaded.
        RegisterScene(PfSliceTwo00VideoTransition::kSceneName, &PfSliceTwo00VideoTransition::BuildScene);
        LoadSceneNow(PfSliceTwo00VideoTransition::kSceneName, engine::LoadSceneMode::Single);
        video = engine::GameObject::FindObjectOfType<engine::services::VideoPlayer>();
        ASSERT_TRUE(video);
    }

    // Null until the matching load helper has run. The objects belong to the loaded scene and must
    // not be deleted here.
    PfSliceTwo00GameFlow* flow = nullptr;
    PfSliceTwo00ShakyFloor* floor = nullptr;
    engine::services::VideoPlayer* video = nullptr;
};

TEST_F(OpeningSceneTest, TheFourthCountedMeowGivesTheToastItsJumpBack) {
    LoadOpening();
    ToastCharacterFlipJump* jump = flow->flipJump.Get();
    ASSERT_TRUE(jump);
    EXPECT_FALSE(jump->AbilityPermitted);
    // The scene's start area asked for the count at the cat's spawn; start afresh to count by hand.
    flow->recordMeow = false;
    // Both the switch and the counter are reset, since meows left from the scene's own start would
    // make the count reach four too early.
    flow->meowTime = 0;
    for (int i = 0; i < 4; ++i)
        flow->OnKittyMeow();
    EXPECT_FALSE(jump->AbilityPermitted) << "meows before StartRecordMeow do not count";
    // From here the count runs 1, 2, 3 and the jump stays withheld; the next meow is the fourth
    // and permits it.
    flow->StartRecordMeow();
    for (int i = 0; i < 3; ++i)
        flow->OnKittyMeow();
    EXPECT_FALSE(jump->AbilityPermitted);
    EXPECT_EQ(flow->meowTime, 3);
    flow->OnKittyMeow();
    EXPECT_TRUE(jump->AbilityPermitted);
    // Reaching four also switches the counting off and sets the counter back to 0, so a later meow
    // starts nothing.
    EXPECT_FALSE(flow->recordMeow);
    EXPECT_EQ(flow->meowTime, 0);
    for (const auto& object : flow->enableOnActivates)
        EXPECT_TRUE(object->activeSelf());
}

TEST_F(OpeningSceneTest, TheFloorDropsOnceInTheFirstFrameBothStandOnIt) {
    LoadOpening();
    // Announced before the drop, because the drop starts loading and the loading screen is not
    // among the registered scenes.
    ExpectError("\"Zuri Loading Screen\" is not registered");
    // The two flags are set by hand, so the test does not depend on where the characters stand.
    // One flag alone, held for five frames, must not be enough.
    floor->SetToastStay(false);
    floor->SetKittyStay(true);
    StepFrames(5);
    EXPECT_FALSE(floor->dropped()) << "only the cat on it";
    floor->SetToastStay(true);
    StepFrames(1);
    EXPECT_TRUE(floor->dropped());
    EXPECT_TRUE(GameLauncher::InLoadingState);
    // Read after the frame of the drop, so the fall of 20 units is measured from here and must be
    // complete one second later.
    const float y = floor->transform()->position().y;
    StepSeconds(1);
    EXPECT_NEAR(floor->transform()->position().y, y - 20, 0.01);
    EXPECT_EQ(LoadingManager::LoadingScenePath, PfSliceTwo00GameFlow::kVideoScene);
    EXPECT_TRUE(LoadingManager::StartSequenceOnly);
    EXPECT_EQ(GameLauncher::GameMode, GameMode::OpenVideoScene);
}

TEST_F(OpeningSceneTest, TheFallingLampCatchesTheChainBelowItAndTheChainIsGoneLater) {
    LoadOpening();
    auto* lamp = engine::GameObject::FindObjectOfType<PfSliceTwo00KnockDownableObject>();
    ASSERT_TRUE(lamp);
    // Taken before the knock-down, so the same chain can still be examined after the lamp has let
    // go of it.
    engine::Transform* chain = lamp->chainTF.Get();
    ASSERT_TRUE(chain);
    lamp->BeingKnockDown();
    EXPECT_TRUE(lamp->checking);
    // The lamp first looks for the chain (checking), then drags it along (following). The step
    // limit makes the test fail instead of running forever if they never meet.
    ASSERT_TRUE(StepUntil([&] { return lamp->following; }, 120));
    EXPECT_FALSE(lamp->checking);
    const float caughtAt = chain->position().y;
    StepSeconds(0.3);
    EXPECT_LT(chain->position().y, caughtAt) << "the chain follows the falling lamp";
    // With the 0.3 s before it, 0.85 s have passed since the catch, by which time the chain is
    // switched off and the following has ended.
    StepSeconds(0.55);
    EXPECT_FALSE(chain->gameObject()->activeSelf());
    EXPECT_FALSE(lamp->following);
}

TEST_F(OpeningSceneTest, SelectHeldPlaysTheVideoFourTimesAsFastAndItsEndStartsTheFirstLevel) {
    LoadVideo();
    ExpectError("\"Zuri Loading Screen\" is not registered");
    StepFrames(2);
    ASSERT_TRUE(video->isPlaying());
    // The key is set down and not released, so the higher speed lasts until the clip ends.
    engine::input::InputMapping::Get().SetKey(SDL_SCANCODE_SPACE, true);
    StepFrames(1);
    EXPECT_EQ(video->playbackSpeed, 4);
    // The 4 s clip, at four times, ends within about a second.
    StepSeconds(1.05);
    EXPECT_FALSE(video->isPlaying());
    EXPECT_TRUE(HasLog("On Video End"));
    // Only the level's name is looked for, so whatever else the path holds does not matter.
    EXPECT_NE(LoadingManager::LoadingScenePath.find("Level W01-L01"), std::string::npos)
        << LoadingManager::LoadingScenePath;
}

TEST_F(OpeningSceneTest, AVideoThatNeverPreparesTimesOutAfterSixSeconds) {
    auto script = std::make_shared<ScriptedVideoSource::Script>();
    script->answer = ScriptedVideoSource::Answer::Never;
    // Installed before the scene is loaded, so the player finds this source, which never answers,
    // when it starts to prepare.
    ScriptedVideoSource::Install(script);
    LoadVideo();
    ExpectError("\"Zuri Loading Screen\" is not registered");
    // 5.9 s lies just short of the six-second limit; the 0.2 s that follow bring the total to 6.1
    // s, just past it.
    StepSeconds(5.9);
    EXPECT_FALSE(HasLog("On Video Time out"));
    StepSeconds(0.2);
    EXPECT_TRUE(HasLog("On Video Time out"));
    EXPECT_NE(LoadingManager::LoadingScenePath.find("Level W01-L01"), std::string::npos);
}

} // namespace
