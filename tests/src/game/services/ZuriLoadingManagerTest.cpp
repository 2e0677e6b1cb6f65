/*
 * Runs whole scene changes through the loading manager and checks them by their log lines, the
 * frames those lines fell on, the scenes left open and the low-pass values sent to the sound
 * engine. A change fades in, shows a picture, unloads the old scenes, writes a pending save, loads
 * one or two destinations, settles for five frames, then fades out and closes its own screen. A
 * start-only load stops before the fade-out and waits for ManualEndLoading or another load. The
 * failure cases check that the static flags are cleared, and that the title scenes are opened once
 * when a destination could not be loaded.
 */
#include "game/services/ZuriLoadingManager.h"

#include "Drumel.Common/GameLauncher.h"
#include "engine/audio/SoundEngine.h"
#include "game/services/GameProgress.h"
#include "game/services/GameSettings.h"
#include "game/services/SlowMotion.h"
#include "game/services/ZuriScenes.h"
#include "game/services/ZuriSoundManager.h"
#include "support/EngineTest.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

using namespace engine;
using engine::audio::SoundEngine;

namespace {

class ZuriLoadingManagerTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterScene(LoadingManager::LOADING_SCREEN, &ZuriScenes::BuildLoadingScreen);
        for (const char* name : {"A", "B", "C", "D"})
            RegisterScene(name, [](Scene& scene) { GameObject::Create(scene.name + " root"); });
        // A virtual call works here because SetUp runs after construction, so a derived fixture
        // can leave the title scenes unregistered.
        if (RegistersTitle())
            for (const char* name : {GameLauncher::LEVEL_OPEN_SCENE, GameLauncher::MAIN_MENU})
                RegisterScene(name, [](Scene&) {});
        GameObject::Create("Sound")->AddComponent<ZuriSoundManager>();
        StepFrames(1);
        // The sound manager gets one frame to start and the log is then emptied, so LowPass
        // returns only values sent by the loading sequence.
        SoundEngine::Get().ClearLog();
    }

    virtual bool RegistersTitle() const { return true; }

    // The first log line containing the text: its frame, or -1.
    int64_t FrameOf(const std::string& text) const {
        for (const auto& record : logs())
            if (record.message.find(text) != std::string::npos)
                return record.frame;
        // A missing line gives -1, which is lower than any real frame. Differences between two
        // results therefore mean something only when both lines were logged.
        return -1;
    }

    // Names come in the scene manager's order. The holder of persistent objects does not appear
    // among them.
    std::vector<std::string> LoadedScenes() const {
        std::vector<std::string> names;
        for (int i = 0; i < SceneManager::sceneCount(); ++i)
            names.push_back(SceneManager::GetSceneAt(i)->name);
        return names;
    }

    std::vector<float> LowPass() const {
        std::vector<float> values;
        // Keeps the low-pass parameter alone, in sending order: a complete sequence gives 30 and
        // then 100.
        for (const auto& record : SoundEngine::Get().Records("rtpc"))
            if (record.name == ZuriSoundManager::LOWER_PASS)
                values.push_back(record.value);
        return values;
    }

    // The sequence's own lines and the engine's scene lines, in order.
    std::vector<std::string> Steps() const {
        std::vector<std::string> steps;
        // Searching backwards from position 0 tests for a prefix, so lines such as
        // UnloadOriginScenes or the opening of the loading screen stay out of the list.
        for (const auto& record : logs())
            if (record.message.rfind("Loading: ", 0) == 0 || record.message.rfind("Scene \"", 0) == 0)
                steps.push_back(record.message);
        return steps;
    }

    bool SequenceOver() const {
        // All three are needed: between the request and the manager's creation the manager does
        // not exist yet, and the request flag alone tells that a sequence is on its way.
        return !GameLauncher::InLoadingState && !LoadingManager::Exists() &&
               !LoadingManager::LoadingScreenRequested;
    }
};

TEST_F(ZuriLoadingManagerTest, FadeCoverageGrowsHoldsAndShrinks) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float value;
        float coverage;
    };
    // Coverage rises over 0 to 0.2, holds until 0.7 and falls to zero at 1. For example 0.1 / 0.2
    // = 0.5 on the way in and (1 - 0.85) / 0.3 = 0.5 on the way out; values outside the range, and
    // NaN, cover nothing.
    const Case cases[] = {{0.0f, 0.0f},  {0.1f, 0.5f}, {0.2f, 1.0f},  {0.45f, 1.0f}, {0.7f, 1.0f},
                          {0.85f, 0.5f}, {1.0f, 0.0f}, {-0.5f, 0.0f}, {1.5f, 0.0f},  {nan, 0.0f}};
    for (const Case& c : cases)
        EXPECT_NEAR(ZuriLoadingManager::FadeCoverage(c.value), c.coverage, 1e-5f) << c.value;
}

TEST_F(ZuriLoadingManagerTest, TheWholeSequenceRunsItsStepsInOrderFrameByFrame) {
    // Single mode leaves A as the one open scene and B is added to it, so the sequence has two
    // scenes to unload.
    LoadSceneNow("A", LoadSceneMode::Single);
    LoadSceneNow("B");
    GameObject* kept = GameObject::Create("kept");
    // Moves the object into the holder, which must survive the unloading of every other scene.
    SceneManager::MarkPersistent(kept);
    ClearLogs();

    SlowMotion::InA11ySlowMotion = true;
    LoadingManager::LoadScenes("C", "D");
    StepFrames(1);
    EXPECT_FALSE(SlowMotion::InA11ySlowMotion);
    auto* manager = static_cast<ZuriLoadingManager*>(LoadingManager::Instance());
    ASSERT_NE(manager, nullptr);
    // Held locally because the manager is destroyed with the loading screen, while the material's
    // final value is still checked at the end.
    auto material = manager->fadeMaterial;
    ASSERT_NE(material, nullptr);
    // The reference turns false once its object is destroyed, which is how the end of the test
    // sees that the picture is gone.
    Ref<GameObject> picture = manager->loadingGO;
    EXPECT_TRUE(GameLauncher::InLoadingState);
    EXPECT_FALSE(picture->activeSelf());
    EXPECT_FLOAT_EQ(material->GetFloat(ZuriLoadingManager::FADE_CONTROL), 0.0f) << "the entry fade starts";
    EXPECT_EQ(LowPass(), std::vector<float>{30});

    // Checked every frame: the loading screen stays open through the first half, and the second
    // destination is asked for only once the first is loaded.
    bool screenAlwaysOpen = true;
    bool dRequestedEarly = false;
    // The frame limit ends the loop if the sequence stalls, and the assertions after it then
    // report the failure instead of the test hanging.
    while (FrameOf("Loading: hide the loading picture") < 0 && Time::frameCount() < 400) {
        screenAlwaysOpen = screenAlwaysOpen && SceneManager::GetSceneByName(LoadingManager::LOADING_SCREEN);
        // True if the request for D was ever logged while C was not open, which would mean the two
        // loads overlapped.
        dRequestedEarly = dRequestedEarly || (FrameOf("Loading: load \"D\"") >= 0 &&
                                              SceneManager::GetSceneByName("C") == nullptr);
        StepFrames(1);
    }
    EXPECT_TRUE(screenAlwaysOpen);
    EXPECT_FALSE(dRequestedEarly);
    ASSERT_TRUE(StepUntil([&] { return SequenceOver(); }, 200));

    const std::vector<std::string> expected = {
        "Loading: start, to \"C\" then \"D\"",
        "Loading: music low-pass",
        "Loading: accessibility slow motion off",
        "Loading: fade in",
        "Scene \"Zuri Loading Screen\" loaded",
        "Loading: show the loading picture",
        "Loading: unload \"A\"",
        "Scene \"A\" unloaded",
        "Loading: unload \"B\"",
        "Scene \"B\" unloaded",
        "Loading: check save",
        "Loading: clear haptics",
        "Loading: load \"C\"",
        "Scene \"C\" loaded",
        "Loading: load \"D\"",
        "Scene \"D\" loaded",
        "Loading: wait 5 frames",
        "Loading: hide the loading picture",
        "Loading: fade out",
        "Loading: unload \"Zuri Loading Screen\"",
        "Scene \"Zuri Loading Screen\" unloaded",
        "Loading: music low-pass off",
        "Loading: done",
    };
    EXPECT_EQ(Steps(), expected);

    // The fades take fadeTime (32 frames), each unload and load two frames, the settle five.
    const int64_t start = FrameOf("Loading: fade in");
    // The log converts frames to seconds by dividing by 64, so a fade of 32 frames lasts half a
    // second.
    EXPECT_EQ(FrameOf("Loading: show the loading picture") - start, 32);
    EXPECT_EQ(FrameOf("Loading: unload \"B\"") - FrameOf("Loading: unload \"A\""), 2);
    EXPECT_EQ(FrameOf("Loading: load \"D\"") - FrameOf("Loading: load \"C\""), 2);
    EXPECT_EQ(FrameOf("UnloadOriginScenes") - FrameOf("Loading: wait 5 frames"), 5);
    EXPECT_EQ(FrameOf("Loading: unload \"Zuri Loading Screen\"") - FrameOf("Loading: fade out"), 32);
    const int64_t covered = FrameOf("UnloadOriginScenes") - FrameOf("Loading: show the loading picture");
    // The covered time, from the picture showing to the end of the settle, is logged in seconds:
    // 16 frames, for instance, would be written as 0.25.
    EXPECT_TRUE(HasLog("UnloadOriginScenes " + fmt::format("{}", float(covered) / 64.0f)));

    EXPECT_EQ(LowPass(), (std::vector<float>{30, 100}));
    EXPECT_EQ(LoadedScenes(), (std::vector<std::string>{"C", "D"}));
    // The first path is left in place after the sequence, while the second is emptied so that it
    // cannot leak into the next change.
    EXPECT_EQ(LoadingManager::LoadingScenePath, "C");
    EXPECT_EQ(LoadingManager::LoadingScenePath2, "");
    EXPECT_FALSE(LoadingManager::StartSequenceOnly);
    EXPECT_FALSE(picture) << "the picture went with its scene";
    EXPECT_FLOAT_EQ(material->GetFloat(ZuriLoadingManager::FADE_CONTROL), 1.0f);
    EXPECT_EQ(kept->scene(), SceneManager::holder()) << "the holder is never unloaded";

    // The second path was emptied: the next change loads one scene.
    ClearLogs();
    LoadingManager::LoadScene("A", false);
    ASSERT_TRUE(StepUntil([&] { return SequenceOver(); }, 200));
    EXPECT_EQ(LoadedScenes(), std::vector<std::string>{"A"});
    EXPECT_EQ(CountLogs("Loading: load "), 1);
}

TEST_F(ZuriLoadingManagerTest, TheFadeValueFollowsTheTweenAndTheTweenIsBoundToItsHandle) {
    LoadingManager::LoadScene("A", false);
    StepFrames(1);
    auto* manager = static_cast<ZuriLoadingManager*>(LoadingManager::Instance());
    ASSERT_NE(manager, nullptr);
    auto material = manager->fadeMaterial;
    StepFrames(16);
    EXPECT_TRUE(manager->fadeTween.isTweening());
    // Half of the 32 frames have passed, so the value is halfway to 0.2, where coverage becomes
    // full. One frame moves it by 0.00625, so the tolerance of 0.01 allows for being a frame off.
    EXPECT_NEAR(material->GetFloat(ZuriLoadingManager::FADE_CONTROL), 0.1f, 0.01f);
    // A cancelled tween does not shorten the wait: the picture still shows 32 frames after the start.
    manager->fadeTween.Cancel();
    const int64_t start = FrameOf("Loading: fade in");
    ASSERT_TRUE(StepUntil([&] { return FrameOf("Loading: show the loading picture") >= 0; }, 100));
    EXPECT_EQ(FrameOf("Loading: show the loading picture") - start, 32);
    ASSERT_TRUE(StepUntil([&] { return SequenceOver(); }, 200));
}

TEST_F(ZuriLoadingManagerTest, APendingSaveIsWrittenBetweenTheUnloadingAndTheLoading) {
    LoadSceneNow("A", LoadSceneMode::Single);
    // Opens the progress so that there is data to write; the check below makes sure that opening
    // it created no file.
    ASSERT_NE(GameProgress::ProgressData(), nullptr);
    const auto file = dataDir() / GameProgress::GetDataPath(GameSettings::instance()->SaveSlotIndex);
    ASSERT_FALSE(std::filesystem::exists(file));
    GameProgress::ShouldSave = true;
    LoadingManager::LoadScene("B", false);
    int64_t writtenAt = -1;
    while (!SequenceOver() && Time::frameCount() < 300) {
        StepFrames(1);
        // Looks after every frame and keeps the first one on which the file exists.
        if (writtenAt < 0 && std::filesystem::exists(file))
            writtenAt = Time::frameCount();
    }
    ASSERT_GE(writtenAt, 0);
    EXPECT_GT(writtenAt, FrameOf("Scene \"A\" unloaded"));
    // Saving and asking for B happen in the same frame, so equality is allowed here, whereas the
    // unloading of A must lie strictly before.
    EXPECT_LE(writtenAt, FrameOf("Loading: load \"B\""));
    EXPECT_EQ(FrameOf("Loading: check save"), FrameOf("Loading: load \"B\""));
    EXPECT_FALSE(GameProgress::ShouldSave);
}

TEST_F(ZuriLoadingManagerTest, AStartOnlyLoadWaitsCoveredForManualEndLoading) {
    LoadSceneNow("A", LoadSceneMode::Single);
    LoadingManager::LoadScene("B", true);
    // Far longer than a whole sequence takes, so a manager that is still there is really waiting
    // and not just slow.
    StepFrames(300);
    ASSERT_TRUE(LoadingManager::Exists());
    auto* manager = static_cast<ZuriLoadingManager*>(LoadingManager::Instance());
    // The first half has run to its end: the old scene is gone, B is loaded, and picture, low-pass
    // and loading flag are still in place.
    EXPECT_TRUE(HasLog("UnloadOriginScenes"));
    EXPECT_FALSE(HasLog("Loading: hide the loading picture"));
    EXPECT_TRUE(GameLauncher::InLoadingState);
    EXPECT_TRUE(LoadingManager::StartSequenceOnly);
    EXPECT_TRUE(manager->loadingGO->activeSelf());
    EXPECT_EQ(LoadedScenes(), (std::vector<std::string>{LoadingManager::LOADING_SCREEN, "B"}));
    EXPECT_EQ(LowPass(), std::vector<float>{30});

    // Runs the second half alone, which hides the picture, restores the music and closes the
    // loading screen.
    LoadingManager::ManualEndLoading();
    ASSERT_TRUE(StepUntil([&] { return SequenceOver(); }, 200));
    EXPECT_FALSE(LoadingManager::StartSequenceOnly);
    EXPECT_EQ(LoadedScenes(), std::vector<std::string>{"B"});
    EXPECT_EQ(LowPass(), (std::vector<float>{30, 100}));
}

TEST_F(ZuriLoadingManagerTest, ALoadSceneWhileAStartOnlyLoadWaitsRunsANewSequenceOnTheSameManager) {
    LoadingManager::LoadScene("A", true);
    StepFrames(200);
    ASSERT_TRUE(LoadingManager::Exists());
    // Keeps hold of the waiting manager, to show that the next load reuses it and opens no second
    // screen.
    Ref<LoadingManager> manager(LoadingManager::Instance());
    ClearLogs();
    SoundEngine::Get().ClearLog();

    LoadingManager::LoadScene("B", false);
    // The new request replaces the flag at once, before a frame has run; otherwise the second
    // sequence would stop and wait as well.
    EXPECT_FALSE(LoadingManager::StartSequenceOnly);
    StepFrames(1);
    EXPECT_EQ(LoadingManager::Instance(), manager.Get()) << "no second loading screen";
    ASSERT_TRUE(StepUntil([&] { return SequenceOver(); }, 300));
    EXPECT_EQ(LoadedScenes(), std::vector<std::string>{"B"});
    // A was the destination of the waiting load and now counts as an old scene, so it is unloaded
    // like any other.
    EXPECT_TRUE(HasLog("Loading: unload \"A\""));
    EXPECT_EQ(CountLogs("Open the loading screen"), 0);
    EXPECT_EQ(LowPass(), (std::vector<float>{30, 100}));
}

// A failure anywhere gives the player a usable game back; before the destination was loaded that
// means the title scenes, once.
TEST_F(ZuriLoadingManagerTest, AFailedStepClearsTheFlagsAndFallsBackToTheTitleOnce) {
    struct Case {
        const char* name;
        std::string path;
        std::string path2;
        bool startOnly;
        const char* engineError;
    };
    const Case cases[] = {
        {"unregistered destination", "Nowhere", "", false, "Scene \"Nowhere\" is not registered"},
        {"second destination unregistered", "A", "Nowhere", false, "Scene \"Nowhere\" is not registered"},
        {"start-only, unregistered", "Nowhere", "", true, "Scene \"Nowhere\" is not registered"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Replaces the title scenes left by the previous case, so that each case starts from C
        // alone.
        LoadSceneNow("C", LoadSceneMode::Single);
        ClearLogs();
        SoundEngine::Get().ClearLog();
        ExpectError(c.engineError);
        ExpectError("Loading: the step \"load the destination\" failed");
        if (c.path2.empty())
            LoadingManager::LoadScene(c.path, c.startOnly);
        else
            LoadingManager::LoadScenes(c.path, c.path2);
        ASSERT_TRUE(StepUntil([&] { return HasLog("Loading: done"); }, 600));
        // The extra frames leave room for a second fallback to start, which the counts below would
        // then catch.
        StepFrames(200);
        EXPECT_TRUE(SequenceOver());
        EXPECT_FALSE(LoadingManager::StartSequenceOnly);
        EXPECT_EQ(LoadingManager::LoadingScenePath2, "");
        EXPECT_EQ(CountLogs("Loading: open the title scenes instead"), 1);
        // One opening for the failed change and one for the fallback. The low-pass goes down and
        // up once for each, which gives the four values checked below.
        EXPECT_EQ(CountLogs("Open the loading screen"), 2);
        // In the second case A had already been loaded when the next path failed; the fallback
        // unloads it too, so just the title scenes remain.
        EXPECT_EQ(LoadedScenes(),
                  (std::vector<std::string>{GameLauncher::LEVEL_OPEN_SCENE, GameLauncher::MAIN_MENU}));
        EXPECT_EQ(LowPass(), (std::vector<float>{30, 100, 30, 100}));
    }
}

// The progress is first opened by the pending save: its damaged file is one error, nothing is written
// over it, and the scene change goes on.
TEST_F(ZuriLoadingManagerTest, ADamagedSlotAtTheCheckSaveIsOneErrorAndTheSequenceGoesOn) {
    const auto file = dataDir() / GameProgress::GetDataPath(GameSettings::instance()->SaveSlotIndex);
    // An output stream does not create missing folders, so the folder has to be there before the
    // damaged file is written.
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << "not a save file";
    // With a save pending, the check-save step is what opens the progress for the first time, in
    // the middle of the sequence.
    GameProgress::ShouldSave = true;
    ExpectError("The progress file \"Save V2/GameProgress1.es3\" cannot be read");
    LoadingManager::LoadScene("B", false);
    StepFrames(400);
    EXPECT_TRUE(SequenceOver());
    EXPECT_EQ(CountLogs("Loading: open the title scenes instead"), 0);
    EXPECT_EQ(LoadedScenes(), std::vector<std::string>{"B"});
    // The text written above is 15 bytes long, so an unchanged size shows that no save replaced
    // it.
    EXPECT_EQ(std::filesystem::file_size(file), 15u) << "the damaged file is not written over";
}

// Leaves out the title scenes, so that the fallback itself runs into an unregistered scene.
class ZuriLoadingWithoutTitle : public ZuriLoadingManagerTest {
protected:
    bool RegistersTitle() const override { return false; }
};

TEST_F(ZuriLoadingWithoutTitle, AFallbackThatFailsTooIsLoggedAndGoesNoFurther) {
    ExpectError("Scene \"Nowhere\" is not registered");
    ExpectError("Scene \"Level Open Scene\" is not registered");
    ExpectError("Loading: the step \"load the destination\" failed");
    // Expected twice, once for the requested scene and once for the title scene the fallback
    // tries.
    ExpectError("Loading: the step \"load the destination\" failed");
    ExpectError("the title scenes could not be opened either");
    LoadSceneNow("C", LoadSceneMode::Single);
    LoadingManager::LoadScene("Nowhere", false);
    StepFrames(600);
    EXPECT_TRUE(SequenceOver());
    EXPECT_FALSE(LoadingManager::StartSequenceOnly);
    EXPECT_EQ(CountLogs("Loading: open the title scenes instead"), 1);
    // The failed change and its single fallback; a third opening would mean that the fallback
    // falls back on itself without end.
    EXPECT_EQ(CountLogs("Open the loading screen"), 2);
    EXPECT_TRUE(LoadedScenes().empty());
}

TEST_F(ZuriLoadingManagerTest, TheManagerGoingDuringTheSettleIsNoFailure) {
    LoadingManager::LoadScene("A", false);
    ASSERT_TRUE(StepUntil([&] { return HasLog("Loading: wait 5 frames"); }, 300));
    // Destroys the manager in the middle of its wait. The sequence must simply stop: no failed
    // step, no later steps and no trip to the title scenes.
    GameObject::DestroyImmediate(LoadingManager::Instance()->gameObject());
    StepFrames(100);
    EXPECT_FALSE(HasLog("failed"));
    EXPECT_FALSE(HasLog("UnloadOriginScenes"));
    EXPECT_EQ(CountLogs("Open the loading screen"), 1) << "no fallback";
}

TEST_F(ZuriLoadingManagerTest, AFailureInTheSecondHalfClearsTheFlagsWithoutAFallback) {
    LoadingManager::LoadScene("A", false);
    ASSERT_TRUE(StepUntil([&] { return HasLog("Loading: fade out"); }, 300));
    // Something else closes the loading screen under the exit fade.
    auto operation = SceneManager::UnloadSceneAsync(LoadingManager::LOADING_SCREEN);
    ExpectError("Scene \"Zuri Loading Screen\" is not loaded");
    ExpectError("Loading: the step \"unload the loading screen\" failed");
    // Well beyond the 32 frames of the fade, so the failing step has been reached.
    StepFrames(100);
    EXPECT_TRUE(operation->isDone());
    EXPECT_TRUE(SequenceOver());
    EXPECT_EQ(LowPass(), (std::vector<float>{30, 100}));
    // A is already loaded at this point, so the player has a scene to play and the failure just
    // clears the flags and restores the music.
    EXPECT_FALSE(HasLog("open the title scenes instead"));
    EXPECT_EQ(LoadedScenes(), std::vector<std::string>{"A"});
}

TEST_F(ZuriLoadingManagerTest, ADestinationWhoseBuildingThrowsStillEndsTheSequence) {
    // A builder that throws is logged by the engine, yet the scene still counts as loaded. The
    // sequence therefore finishes normally with that scene open and does not fall back to the
    // title.
    RegisterScene("Throws", [](Scene&) { throw std::runtime_error("broken builder"); });
    ExpectError("Building scene \"Throws\" failed: broken builder");
    LoadingManager::LoadScene("Throws", false);
    ASSERT_TRUE(StepUntil([&] { return SequenceOver(); }, 300));
    EXPECT_EQ(LoadedScenes(), std::vector<std::string>{"Throws"});
}

} // namespace
